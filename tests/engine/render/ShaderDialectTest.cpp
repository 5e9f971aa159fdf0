/*
 * Checks how a shader's leading version line is swapped for a platform header. The core header
 * must give the source back unchanged, and another header must replace that prefix and leave the
 * rest as it was. A source that lacks the prefix must throw.
 */
#include "engine/render/ShaderDialect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/Shaders.h"

namespace R = Engine::Render;
namespace S = Engine::Render::Shaders;

namespace {

const char* const ES_HEADER = "#version 300 es\nprecision highp float;\n";

const char* const ALL_SHADERS[] = {
    S::MESH_VERTEX,        S::MESH_FRAGMENT,        S::SHADOW_VERTEX,   S::SHADOW_FRAGMENT, S::SKY_VERTEX,
    S::SKY_FRAGMENT,       S::PARTICLE_VERTEX,      S::PARTICLE_FRAGMENT, S::UI_VERTEX,     S::UI_FRAGMENT,
    S::EDGE_FILTER_VERTEX, S::EDGE_FILTER_FRAGMENT, S::PROBE_VERTEX,    S::PROBE_FRAGMENT,
};

}  // namespace

// Every shader the renderer builds must take the other platform's header: one written without
// the core version line would reach WebGL with a desktop dialect.
TEST(ShaderDialect, EveryShaderTakesEitherPlatformsHeader) {
  for (const char* source : ALL_SHADERS) {
    const std::string desktop = R::ShaderInDialect(source, R::GLSL_CORE_VERSION);
    EXPECT_EQ(desktop, source);
    const std::string es = R::ShaderInDialect(source, ES_HEADER);
    EXPECT_EQ(es.rfind(ES_HEADER, 0), 0u);
    // The search starts at index 1 to step over the header's own directive, so a second one left
    // further on is caught.
    EXPECT_EQ(es.find("#version", 1), std::string::npos) << es.substr(0, 80);
    EXPECT_EQ(es.substr(std::string(ES_HEADER).size()), std::string(source).substr(R::GLSL_CORE_VERSION.size()));
  }
}

TEST(ShaderDialect, RefusesASourceWithoutTheCoreVersionLine) {
  // The leading space in the last source shows that the match must begin at the very first
  // character.
  for (const char* bad : {"", "void main() {}", "#version 300 es\nvoid main() {}", " #version 330 core\n"})
    EXPECT_THROW(R::ShaderInDialect(bad, ES_HEADER), std::invalid_argument) << bad;
}
