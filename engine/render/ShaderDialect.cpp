/*
 * Swaps a shader's version line for another header; the cut takes its newline too, so the header
 * must end with one.
 */
#include "engine/render/ShaderDialect.h"

#include <stdexcept>

namespace Engine::Render {

std::string ShaderInDialect(std::string_view source, std::string_view header) {
  if (source.substr(0, GLSL_CORE_VERSION.size()) != GLSL_CORE_VERSION)
    throw std::invalid_argument("a shader source must start with \"#version 330 core\"");
  std::string out(header);
  out += source.substr(GLSL_CORE_VERSION.size());
  return out;
}

}  // namespace Engine::Render
