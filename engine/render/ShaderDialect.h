// The shaders are written once, in GLSL 3.30 core, and handed to the driver in the dialect of
// the platform's OpenGL: unchanged on the desktop, as GLSL ES 3.00 for WebGL 2.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Render {

// The first line every shader source starts with.
inline constexpr std::string_view GLSL_CORE_VERSION = "#version 330 core\n";

// `source` with its version line replaced by `header` (the platform's: see platform/GlApi.h).
// A source that does not start with the core version line is an error (std::invalid_argument).
std::string ShaderInDialect(std::string_view source, std::string_view header);

}  // namespace Engine::Render
