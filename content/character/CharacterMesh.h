// Puts an authored mesh (a shape and a colour) on a scene object of the character or a helmet.
#pragma once

#include "content/character/CharacterTuning.h"
#include "engine/graphics/MeshRenderer.h"

namespace Content::Character {

inline Engine::MeshRenderer& AddMeshRenderer(Engine::SceneObject& object, const MeshTuning& m) {
  auto& look = object.AddComponent<Engine::MeshRenderer>();
  switch (m.shape) {
    case Engine::MeshShape::Sphere: look.Sphere(m.size.x * 2); break;
    case Engine::MeshShape::Capsule: look.Capsule(m.size.x * 2, m.size.y); break;
    default: look.Box(m.size); break;
  }
  look.Colored(m.colour, m.shininess);
  look.silhouette = CharacterTuning::Get().silhouette;
  return look;
}

}  // namespace Content::Character
