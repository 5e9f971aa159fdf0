// A linked GLSL program with its uniform locations looked up once by name.
#pragma once

#include <map>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

namespace Engine::Render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message under `name` and answers false.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool Valid() const { return _program != 0; }
  void Use() const;

  int Location(const char* uniform);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const Vector2& value);
  void Set(const char* uniform, const Vector3& value);
  void Set(const char* uniform, const Vector4& value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  unsigned _program = 0;
  std::map<std::string, int, std::less<>> _locations;
};

}  // namespace Engine::Render
