/*
 * Holds the GLSL for drawing shapes, their shadow depth, the sky, particles and the interface, for
 * smoothing edges in a finished image, and for a small probe triangle. Each source opens with the
 * version line directly after the raw string begins, because ShaderInDialect compares from the
 * first character. Attribute locations and uniform names are a contract with the C++ side: a
 * renamed uniform raises no error, its writes are just ignored. Shape shading works in linear
 * light and takes a square root at the end, while sky, particles and interface write their colours
 * as they receive them.
 */
#include "engine/render/Shaders.h"

namespace Engine::Render::Shaders {

// Locations 3 to 10 follow the field order of MeshInstance, the matrix arriving as four columns.
// Dividing the normal by the squared column lengths before multiplying by the model matrix leaves
// a division by the scale: for a scale of 2, 1/4 times 2 is 1/2. This holds only while the columns
// are perpendicular, so not for sheared matrices; the lower limit avoids dividing by zero on a
// flattened axis. The gradient is mixed before squaring, so it blends the colours as authored.
const char* const MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aGradient;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTopColor;
layout(location = 9) in vec4 iEmissive;  // rgb; a: shininess
layout(location = 10) in vec4 iFlags;    // x: receives shadows, y: gradient

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;     // linear rgb
out vec4 vEmissive;  // linear rgb; a: shininess
out vec4 vLight;
out float vReceive;

// A gamma of 2: squares and square roots cost the software rasteriser far less than pow().
vec3 ToLinear(vec3 c) { return c * c; }

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse transpose of rotation x scale, without a matrix inverse per vertex.
  vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-10)));
  vWorld = world.xyz;
  vec4 color = mix(iColor, iTopColor, iFlags.y * aGradient);
  vColor = vec4(ToLinear(color.rgb), color.a);
  vEmissive = vec4(ToLinear(iEmissive.rgb), iEmissive.a);
  vLight = uLightViewProjection * world;
  vReceive = iFlags.x;
  gl_Position = uViewProjection * world;
}
)";

// Points outside the shadow map count as lit, and the depth bias grows from 0.0006 facing the
// light to 0.0031 edge-on, against surfaces shadowing themselves. With a strength of 0.75, full
// shadow still leaves a quarter of the direct light. Shoulder passes values up to 0.8 and bends
// the rest towards 1, so 1.0 becomes 0.9. Fog is mixed after the square root, so its colour is a
// display colour, not a linear one; with a range of 60 to 220, a distance of 100 gives 0.25,
// smoothed to about 0.16. Back faces flip their normal so that they are lit too.
const char* const MESH_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vLight;
in float vReceive;

uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;      // linear, intensity applied
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uAmbientSky;      // linear, intensity applied
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uSilhouette;       // 1: the shape seen through what hides it

out vec4 oColor;

// Authored colours come out as authored under ordinary light; only what goes past them is
// rolled off instead of clipping.
vec3 Shoulder(vec3 x) {
  vec3 over = max(x - 0.8, vec3(0.0));
  return min(x, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

float Shadow(vec3 n) {
  if (uShadows == 0 || vReceive < 0.5) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float facing = clamp(dot(n, uToLight), 0.0, 1.0);
  float bias = 0.0006 + 0.0025 * (1.0 - facing);
  // Four filtered taps half a texel apart: each compares 2 x 2 texels, 3 x 3 in all.
  float sum = 0.0;
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 albedo = vColor.rgb;
  if (uSilhouette != 0) {
    // Its own colours, lit flat from the lens with a bright rim: the figure reads through the cover.
    float facing = max(dot(n, v), 0.0);
    vec3 shade = albedo * (0.75 + 0.35 * facing) + vec3(0.25) * pow(1.0 - facing, 3.0);
    oColor = vec4(sqrt(min(shade, vec3(1.0))), vColor.a);
    return;
  }
  float ndl = max(dot(n, uToLight), 0.0);
  float shadow = ndl > 0.0 ? Shadow(n) : 1.0;
  float direct = ndl * (1.0 - uShadowStrength * (1.0 - shadow));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float shininess = clamp(vEmissive.a, 0.0, 1.0);
  vec3 h = normalize(uToLight + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 140.0, shininess)) * (0.02 + 0.78 * shininess * shininess) * direct;
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.3;
  vec3 color = albedo * (ambient + uLightColor * direct) + uLightColor * highlight + uRimColor * rim * (0.35 + 0.65 * albedo);
  color = Shoulder(color + vEmissive.rgb);
  vec3 display = sqrt(max(color, vec3(0.0)));
  if (uFog != 0) {
    float d = length(uCameraPosition - vWorld);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    display = mix(display, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  oColor = vec4(display, vColor.a);
}
)";

// Uses the same locations for position and matrix columns as MESH_VERTEX, so one vertex layout can
// serve both. The transform must stay equal to the one behind vLight there, or the stored depths
// no longer match the depths compared with them.
const char* const SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Writes no colour: the depth that rasterising leaves behind is the whole result.
const char* const SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

// Vertex numbers 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// view without a vertex buffer. Its depth is exactly 1, so over a depth buffer cleared to 1 the
// test must accept equal values, or no sky appears.
const char* const SKY_VERTEX = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// Each pixel is taken back to a point on the far plane, and the direction to it from the camera
// picks the colour. The square root makes the change quickest near the horizon: y = 0.25 is
// already halfway to the top colour, y = -0.05 halfway to the ground, and from -0.2 down it is all
// ground. uToSun must have length 1, since the 512th power magnifies any error. The glow stops
// just below the horizon, at y = -0.02.
const char* const SKY_FRAGMENT = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uSunGlow;
out vec4 oColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, sqrt(min(-y * 5.0, 1.0)));
  if (uSunGlow != 0) {
    // s^16 for the halo and s^512 for the disc, by squaring.
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += uSunColor * (s512 * 0.8 + s16 * 0.16) * step(-0.02, y);
  }
  oColor = vec4(c, 1.0);
}
)";

// Four vertex numbers make a quad in triangle strip order, turned to the camera by its right and
// up vectors; iPositionSize.w is the full width. Style 0 squashes the height by the flip: at size
// 1 and flip 0.5 the half height is 0.16 and the shade 0.81. The floor of 0.12 keeps a slip seen
// edge-on from vanishing.
const char* const PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iParams;  // rotation (degrees), style, phase
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
flat out float vStyle;
void main() {
  vec2 corner = vec2((gl_VertexID == 1 || gl_VertexID == 3) ? 0.5 : -0.5, gl_VertexID >= 2 ? 0.5 : -0.5);
  float a = radians(iParams.x);
  vec2 halfSize = vec2(0.5);
  float shade = 1.0;
  if (iParams.y < 0.5) {
    // A slip of paper tipping over as it turns: one side foreshortens and catches the light.
    float flip = cos(a * 1.7 + iParams.z);
    halfSize = vec2(0.5, 0.32 * max(abs(flip), 0.12));
    shade = 0.62 + 0.38 * abs(flip);
  }
  vec2 c = corner * 2.0 * halfSize * iPositionSize.w;
  vec2 r = vec2(c.x * cos(a) - c.y * sin(a), c.x * sin(a) + c.y * cos(a));
  vec3 world = iPositionSize.xyz + uCameraRight * r.x + uCameraUp * r.y;
  vUv = corner + 0.5;
  vColor = vec4(iColor.rgb * shade, iColor.a);
  vStyle = iParams.y;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const PARTICLE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vStyle;
out vec4 oColor;
void main() {
  float alpha = vColor.a;
  if (vStyle > 1.5) {
    float d = length(vUv - 0.5) * 2.0;
    alpha *= 1.0 - smoothstep(0.55, 1.0, d);
  }
  if (alpha <= 0.003) discard;
  oColor = vec4(vColor.rgb, alpha);
}
)";

// aUv runs across the shape itself and drives outline and fill, while aTexUv picks the texture
// area. The flat outputs are taken from one vertex per triangle, so all vertices of a quad must
// carry the same size, shape and fill.
const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aTexUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aSize;
layout(location = 5) in vec4 aShape;  // shape, corner radius, ring thickness, mode
layout(location = 6) in vec4 aFill;   // method, amount, origin, clockwise
uniform mat4 uProjection;
out vec2 vUv;
out vec2 vTexUv;
out vec4 vColor;
flat out vec2 vSize;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vTexUv = aTexUv;
  vColor = aColor;
  vSize = aSize;
  vShape = aShape;
  vFill = aFill;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Mode 2 takes only coverage from the atlas's red channel and skips outline and fill; mode 1 also
// multiplies by the sprite. The outline fades over about one screen pixel, with half opacity where
// the distance is 0. Shape 3 is a ring: with thickness 4, a distance of -2 stays inside, while -6
// becomes +2 and is cut away. Radial fills measure the angle from the origin side, and mod wraps
// negative angles into one full turn, so an amount of 0.25 keeps the first quarter.
const char* const UI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec2 vTexUv;
in vec4 vColor;
flat in vec2 vSize;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
uniform float uDiscardBelow;
out vec4 oColor;

const float TAU = 6.28318530718;

// Signed distance in pixels to the shape's edge (negative inside).
float ShapeDistance(int shape) {
  vec2 halfSize = vSize * 0.5;
  vec2 q = vUv * vSize - halfSize;
  if (shape == 1) {
    float r = min(vShape.y, min(halfSize.x, halfSize.y));
    vec2 b = abs(q) - (halfSize - vec2(r));
    return length(max(b, vec2(0.0))) + min(max(b.x, b.y), 0.0) - r;
  }
  vec2 e = max(halfSize, vec2(1e-3));
  float k = length(q / e);
  float g = length(q / (e * e));
  float d = g > 1e-6 ? (k - 1.0) * k / g : -min(e.x, e.y);
  if (shape == 3) d = max(d, -(d + max(vShape.z, 0.0)));
  return d;
}

bool Filled() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 0 || amount >= 1.0) return true;
  if (method == 1) return origin == 1 ? vUv.x >= 1.0 - amount : vUv.x <= amount;
  if (method == 2) return origin == 3 ? vUv.y <= amount : 1.0 - vUv.y <= amount;
  vec2 v = (vUv - 0.5) * vec2(1.0, -1.0);
  float theta = atan(v.y, v.x);
  float start = origin == 0 ? 3.14159265 : origin == 1 ? 0.0 : origin == 2 ? -1.5707963 : 1.5707963;
  float rel = vFill.w > 0.5 ? start - theta : theta - start;
  rel = mod(rel, TAU);
  return rel <= amount * TAU;
}

void main() {
  int mode = int(vShape.w + 0.5);
  vec4 color = vColor;
  if (mode == 2) {
    color.a *= texture(uAtlas, vTexUv).r;
  } else {
    int shape = int(vShape.x + 0.5);
    if (shape != 0) {
      float d = ShapeDistance(shape);
      float w = max(fwidth(d), 1e-3);
      color.a *= clamp(0.5 - d / w, 0.0, 1.0);
    }
    if (!Filled()) color.a = 0.0;
    if (mode == 1) color *= texture(uSprite, vTexUv);
  }
  if (color.a < uDiscardBelow) discard;
  oColor = color;
}
)";

// The same oversized triangle as in SKY_VERTEX; vUv runs from 0 to 2 over it, which leaves exactly
// 0 to 1 in the visible part.
const char* const EDGE_FILTER_VERTEX = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Finds where brightness changes sharply, works out which way the edge runs from the four diagonal
// neighbours, and averages taps along it: a stair-stepped edge turns into a ramp, flat areas and
// texture inside a face stay untouched. Brightness, not colour, decides: the eye sees stairs in
// brightness most. The averaged result is dropped for a shorter one when it overshoots the local
// range (a thin line crossed by the taps).
const char* const EDGE_FILTER_FRAGMENT = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 oColor;

// Contrast below which nothing is touched: relative to the brightest neighbour, and at least.
const float EDGE_RELATIVE = 0.125;
const float EDGE_ABSOLUTE = 0.03125;
// How far along an edge the taps may reach (texels), and how a weak gradient is kept from
// stretching them that far.
const float SPAN_MAX = 8.0;
const float REDUCE_MUL = 0.125;
const float REDUCE_MIN = 0.0078125;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(uScene, uv).rgb; }
// Whole texels, unfiltered: most pixels stop after these five, and the software rasteriser reads
// them far faster than filtered ones.
vec3 Texel(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }

void main() {
  ivec2 last = textureSize(uScene, 0) - 1;
  ivec2 p = ivec2(vUv / uTexel);
  vec3 centre = Texel(p, last);
  float lM = Luma(centre);
  float lNW = Luma(Texel(p + ivec2(-1, 1), last));
  float lNE = Luma(Texel(p + ivec2(1, 1), last));
  float lSW = Luma(Texel(p + ivec2(-1, -1), last));
  float lSE = Luma(Texel(p + ivec2(1, -1), last));
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(EDGE_ABSOLUTE, lMax * EDGE_RELATIVE)) {
    oColor = vec4(centre, 1.0);
    return;
  }
  // Across the gradient, i.e. along the edge.
  vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * REDUCE_MUL, REDUCE_MIN);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-SPAN_MAX), vec2(SPAN_MAX)) * uTexel;
  vec3 near = 0.5 * (At(vUv - dir * (1.0 / 6.0)) + At(vUv + dir * (1.0 / 6.0)));
  vec3 wide = 0.5 * near + 0.25 * (At(vUv - dir * 0.5) + At(vUv + dir * 0.5));
  float lWide = Luma(wide);
  oColor = vec4((lWide < lMin || lWide > lMax) ? near : wide, 1.0);
}
)";

// A fixed triangle that needs no vertex buffer. Its left side lies on the border of the view; the
// other two slant, rising by 0.7 and falling by 1.3 across the full width, so they cut through
// pixels instead of following a row or column.
const char* const PROBE_VERTEX = R"(#version 330 core
void main() {
  vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -0.3), vec2(-1.0, 1.0));
  gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";

// Plain opaque white, so nothing in the shading varies the colour across the triangle.
const char* const PROBE_FRAGMENT = R"(#version 330 core
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

}  // namespace Engine::Render::Shaders
