// What it takes to draw a level's crash again exactly, frame by frame: the poses of every shape,
// the particles, the camera, the light and the sky as they were drawn, sampled at the picture's
// frame rate. Poses rather than a re-simulation: in the window frame times vary and the random
// streams carry over from level to level, so a seed and the input could not bring the crash back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshShape.h"

namespace Game::Replay {

struct CrashShape {
  Engine::ShapeDescription shape;  // resolved: what was drawn, never "fit the collider"
  Engine::Vector3 position{0, 0, 0};
  Engine::Quaternion rotation{1, 0, 0, 0};
  Engine::Vector3 scale{1, 1, 1};
  Engine::Material material;
  float nearFade = 0;
  bool castShadows = true;
  bool receiveShadows = true;
};

struct CrashParticle {
  Engine::Vector3 position{0, 0, 0};
  float size = 1;
  Engine::Color color;
  Engine::Color startColor;
  float rotation = 0;
  float lifetime = 1;
};

struct CrashParticleGroup {
  int style = 0;  // Engine::ParticleStyle
  bool additive = false;
  bool hasLook = false;
  std::vector<CrashParticle> particles;
};

struct CrashCamera {
  Engine::Vector3 position{0, 0, 0};
  Engine::Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  Engine::Color clearColor{0, 0, 0, 1};
};

struct CrashLight {
  Engine::Vector3 direction{0, -1, 0};
  Engine::Color color{1, 1, 1, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.75f;
  float shadowDistance = 45;
};

struct CrashSky {
  Engine::Color skyTop, skyHorizon, ground, ambientSky, ambientGround, fogColor;
  float ambientIntensity = 0.55f;
  bool sunGlow = true;
  bool fog = false;
  float fogStart = 60, fogEnd = 220;
};

struct CrashFrame {
  CrashCamera camera;
  std::optional<CrashLight> light;
  std::optional<CrashSky> sky;
  std::vector<CrashShape> shapes;
  std::vector<CrashParticleGroup> particles;
};

struct CrashRecording {
  int fps = 30;
  int level = 0;  // 1 for the first level played on the folder
  int money = 0;  // the level's money
  std::vector<CrashFrame> frames;
};

// Compact binary (CBOR), versioned; a file that is not one answers nullopt and says why.
std::vector<std::uint8_t> EncodeRecording(const CrashRecording& recording);
std::optional<CrashRecording> DecodeRecording(const std::vector<std::uint8_t>& bytes, std::string* error);

// Whole or not at all: written beside `path` and renamed over it.
bool SaveRecording(const CrashRecording& recording, const std::filesystem::path& path, std::string* error);
std::optional<CrashRecording> LoadRecording(const std::filesystem::path& path, std::string* error);

}  // namespace Game::Replay
