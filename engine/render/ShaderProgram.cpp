/*
 * Turns a pair of GLSL sources into a linked program and feeds its uniforms. Build translates,
 * compiles and links, and replaces the held program only at the end. Each Set finds its location
 * through a name cache and writes to whichever program is bound, so Use must come before it.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderDialect.h"

namespace Engine::Render {

namespace {

GLuint Compile(GLenum type, const char* written, const std::string& name) {
  // Must stay alive until glShaderSource has copied the characters that `source` points at.
  const std::string text = ShaderInDialect(written, Platform::GLSL_HEADER);
  const char* source = text.c_str();
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still prints as an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error("Shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  // Checked only after both stages have compiled, so errors in both reach the log in one attempt.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error("Shader '" + name + "' does not link: " + log.data());
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed rebuild leaves it usable.
  // Cached locations belong to the old program and must go with it.
  if (_program) glDeleteProgram(_program);
  _program = program;
  _locations.clear();
  return true;
}

void ShaderProgram::Use() const { glUseProgram(_program); }

int ShaderProgram::Location(const char* uniform) {
  auto it = _locations.find(uniform);
  if (it != _locations.end()) return it->second;
  // A name the program lacks, or one the linker dropped as unused, gives -1. That is cached too,
  // and glUniform silently ignores writes to it.
  const int location = glGetUniformLocation(_program, uniform);
  _locations.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void ShaderProgram::Set(const char* uniform, const Vector2& value) { glUniform2f(Location(uniform), value.x, value.y); }
void ShaderProgram::Set(const char* uniform, const Vector3& value) {
  glUniform3f(Location(uniform), value.x, value.y, value.z);
}
void ShaderProgram::Set(const char* uniform, const Vector4& value) {
  glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}
void ShaderProgram::Set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace Engine::Render
