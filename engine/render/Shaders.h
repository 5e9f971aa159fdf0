// The GLSL sources of the renderer (OpenGL 3.3 core).
#pragma once

namespace Engine::Render::Shaders {

// Lit, shadowed shapes, one instance per object (model matrix and material per instance).
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Depth only, from the light.
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// The sky gradient behind everything, from a single triangle over the view.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// Camera-facing particle quads, one instance per particle.
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
// UI quads: procedural shapes, partial fills, sprites and glyphs.
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;
// The anti-aliasing fallback: the scene's texture over the viewport, blurred along its edges.
extern const char* const EDGE_FILTER_VERTEX;
extern const char* const EDGE_FILTER_FRAGMENT;
// A white triangle with a shallow edge, to see whether multisampling smooths it.
extern const char* const PROBE_VERTEX;
extern const char* const PROBE_FRAGMENT;

}  // namespace Engine::Render::Shaders
