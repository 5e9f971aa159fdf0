// The three obstacle tiers of the stack as templates: a plank, a glass slab and a crate, each
// an intact block over a set of loose pieces, with the blast's force and radius. Sizes, pieces,
// masses, colours, force and radius come from content/data/world.json ("obstacles.tierN").
#pragma once

#include <array>

namespace Content::Levels {

// Addresses of the templates of tiers 0, 1 and 2.
inline constexpr std::array<const char*, 3> OBSTACLE_TEMPLATES = {"Obstacles/Tier0", "Obstacles/Tier1", "Obstacles/Tier2"};

// Registers the three templates with the asset system (idempotent).
void RegisterObstacleTemplates();

}  // namespace Content::Levels
