/*
 * Supplies the GLSL ES 3.00 text for lit meshes, shadow casters and billboards. Both mesh vertex
 * shaders start with one shared head, which multiplies the instance matrix by a part matrix read
 * from a float texture, so a mesh and its shadow are posed alike. Instance base plus vertex part
 * gives the matrix index: 300 lies in row 1, texels 176 to 179. The literals for that layout and
 * for the input locations must equal the header's constants.
 */
#include "desktop/render/WorldShaders.h"

#include <string>

namespace rb::shaders {

namespace {

// Shared by both mesh programs: where a vertex lands in the world. The instance matrix
// carries the object; the part matrix (from the part table) carries the node of a posed
// model, and is identity for primitives.
const char* const kMeshInputs = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 5) in vec2 a_part;
layout(location = 6) in vec4 i_model0;
layout(location = 7) in vec4 i_model1;
layout(location = 8) in vec4 i_model2;
layout(location = 9) in vec4 i_model3;
layout(location = 10) in vec4 i_params;
uniform highp sampler2D u_parts;
mat4 PartMatrix() {
  int index = int(i_params.x + a_part.x + 0.5);
  ivec2 at = ivec2((index % 256) * 4, index / 256);
  return mat4(texelFetch(u_parts, at, 0), texelFetch(u_parts, at + ivec2(1, 0), 0),
              texelFetch(u_parts, at + ivec2(2, 0), 0), texelFetch(u_parts, at + ivec2(3, 0), 0));
}
mat4 ModelMatrix() { return mat4(i_model0, i_model1, i_model2, i_model3) * PartMatrix(); }
)";

// The weight in i_params.z picks the material: 0 keeps the vertex's colour, surface and metallic,
// 1 takes the instance's colour, emission and shininess with metallic 0. For a mesh stretched by 2
// along x, the cofactor matrix turns the normal (1, 1, 0) into (1, 2, 0) before normalising,
// leaning away from the stretch as the surface does. A normal of zero length becomes straight up
// instead of dividing by zero.
const char* const kWorldVertexBody = R"(

layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_surface;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_emissive;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform float u_normalOffset;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_surface;
out float v_metallic;
out float v_receive;
out vec4 v_shadow;

void main() {
  mat4 model = ModelMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  // Normals go through the cofactor matrix (the inverse transpose up to scale), so stretched
  // primitives keep their faces lit right; a mirrored matrix flips it back with the sign.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vec3 n = cofactor * a_normal * handed;
  float len = length(n);
  n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);

  float weight = i_params.z;
  v_world = world.xyz;
  v_normal = n;
  v_uv = a_uv;
  v_color = mix(a_color, i_color, weight);
  v_surface = mix(a_surface, vec4(i_emissive.rgb, i_params.w), weight);
  v_metallic = a_part.y * (1.0 - weight);
  v_receive = i_params.y;
  // Looked up a little off the surface along its normal: no self-shadowing stripes on
  // surfaces the sun grazes.
  v_shadow = u_shadowMatrix * vec4(world.xyz + n * u_normalOffset, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

// Goes through the same ModelMatrix as the world pass, so posed parts cast shadows in their
// current pose.
const char* const kShadowVertexBody = R"(
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * (ModelMatrix() * vec4(a_position, 1.0)); }
)";

}  // namespace

// The head goes first because GLSL ES accepts #version only on the first line, so a body must not
// repeat it.
std::string WorldVertex() { return std::string(kMeshInputs) + kWorldVertexBody; }
std::string ShadowVertex() { return std::string(kMeshInputs) + kShadowVertexBody; }

// Light is summed in linear values and encoded to sRGB after fog, so light and fog colours must
// arrive linear. The sun direction must have unit length, as it is not normalised here. Shininess
// 1 gives exponent 1024; 0 gives 2, but the last factor then removes the highlight. Surfaces
// turned from the sun skip the shadow lookups, since their sun term is zero anyway. With fog from
// 10 to 50, a point 30 away is half fogged; an end not beyond the start turns fog off.
const char* const kWorldFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

uniform sampler2D u_albedo;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform float u_shadowsOn;
uniform vec3 u_sunDirection;
uniform vec3 u_sunLight;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
uniform vec3 u_cameraPosition;

in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_surface;
in float v_metallic;
in float v_receive;
in vec4 v_shadow;

out vec4 o_colour;

// Nine hardware-filtered lookups a texel apart: each is itself a 2x2 bilinear comparison,
// so the edge fades over about three texels.
float SunVisibility() {
  vec3 c = v_shadow.xyz / v_shadow.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadowMap, vec3(c.xy + vec2(float(x), float(y)) * u_shadowTexel, c.z));
  return sum / 9.0;
}

vec3 LinearToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

void main() {
  vec3 n = normalize(v_normal);
  vec4 base = v_color * texture(u_albedo, v_uv);
  vec3 toSun = -u_sunDirection;
  float facing = max(dot(n, toSun), 0.0);
  float visible = 1.0;
  if (u_shadowsOn > 0.5 && v_receive > 0.5 && facing > 0.0) visible = SunVisibility();

  float shininess = v_surface.w;
  vec3 diffuse = base.rgb * (1.0 - v_metallic);
  vec3 specularColour = mix(vec3(0.04), base.rgb, v_metallic);
  vec3 toEye = normalize(u_cameraPosition - v_world);
  vec3 halfway = normalize(toSun + toEye);
  // Glossier: a smaller, brighter highlight (normalised Blinn-Phong).
  float exponent = exp2(1.0 + shininess * 9.0);
  float highlight = pow(max(dot(n, halfway), 0.0), exponent) * (exponent + 8.0) / 25.1327;
  vec3 specular = specularColour * highlight * shininess;

  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
  // Metal has almost no diffuse colour: without the sky and ground it mirrors, it would only
  // ever show the sun's highlight and read as black.
  vec3 mirrored = reflect(-toEye, n);
  vec3 reflection = mix(u_groundAmbient, u_skyAmbient, mirrored.y * 0.5 + 0.5) * specularColour * v_metallic;
  vec3 lit = diffuse * ambient + reflection + (diffuse + specular) * u_sunLight * (facing * visible) + v_surface.rgb;

  float fog = 0.0;
  if (u_fogRange.y > u_fogRange.x)
    fog = clamp((distance(u_cameraPosition, v_world) - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
  o_colour = vec4(LinearToSrgb(mix(lit, u_fogColour, fog)), 1.0);
}
)";

// Depth comes from the rasteriser, so there is nothing to compute or output here.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Corners arrive in world space, so quads must be turned to the camera before upload.
const char* const kBillboardVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_round;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
out float v_round;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_round = a_round;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Round quads are solid to half their radius, then fade: uv (0.875, 0.5) is 0.75 from the centre
// and keeps half its alpha.
const char* const kBillboardFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
in float v_round;
out vec4 o_colour;
void main() {
  float alpha = v_colour.a;
  if (v_round > 0.5) alpha *= 1.0 - smoothstep(0.5, 1.0, length(v_uv * 2.0 - 1.0));
  o_colour = vec4(v_colour.rgb * alpha, alpha);
}
)";

}  // namespace rb::shaders
