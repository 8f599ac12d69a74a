#include "frontend/render/Shaders.h"

namespace dh::frontend::shaders {

// INSTANCED draws many copies of one mesh in one call (rain), each moved by its own offset.
const char* const kSceneVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
#if INSTANCED
layout(location = 2) in vec3 aOffset;
uniform vec3 uInstanceScale;
#endif
out vec3 vWorld;
out vec3 vNormal;
void main() {
#if INSTANCED
  vec4 world = uModel * vec4(aPosition * uInstanceScale + aOffset, 1.0);
  vNormal = uNormalMatrix * (aNormal / uInstanceScale);
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#endif
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// Lighting happens in world coordinates, where dot products do not care about handedness.
const char* const kSceneFragment = R"(
#define LIGHT_SLOTS (LIGHT_COUNT > 0 ? LIGHT_COUNT : 1)
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;  // a multiplier: 2 to the power of the stops
uniform float uVignette;
uniform vec2 uTargetSize;
uniform vec4 uLightPosition[LIGHT_SLOTS];   // xyz, w = kind (0 point, 1 spot, 2 directional)
uniform vec4 uLightDirection[LIGHT_SLOTS];  // xyz, w = range
uniform vec3 uLightColor[LIGHT_SLOTS];
uniform vec2 uLightCone[LIGHT_SLOTS];       // cos of the outer and inner half angles
out vec4 fragColor;

// One light's share at this pixel. Called with constant indices, one line per slot, so each
// call reads its slot directly: a software rasteriser pays dearly for an array indexed at run
// time. Each mesh is drawn with the program whose count is the lights that reach it, so no slot
// runs empty. Selects rather than branches: every pixel of a block runs both sides anyway.
vec3 lightFrom(int i, vec3 n) {
  vec4 at = uLightPosition[i], along = uLightDirection[i];
  vec3 d = at.xyz - vWorld;
  float dist2 = dot(d, d);
  vec3 toLight = d * inversesqrt(max(dist2, 1e-8));
  float x2 = dist2 / (along.w * along.w);
  // Falls off like a lamp in a room and reaches exactly nothing at the light's range.
  float edge = clamp(1.0 - x2 * x2, 0.0, 1.0);
  float reach = edge * edge / (1.0 + 9.0 * x2);
  float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-toLight, along.xyz));
  reach = at.w > 1.5 ? 1.0 : at.w > 0.5 ? reach * cone : reach;
  toLight = at.w > 1.5 ? -along.xyz : toLight;
  // A little wrap keeps faces turned just away from a lamp from going pitch black.
  float diffuse = clamp((dot(n, toLight) + 0.1) / 1.1, 0.0, 1.0);
  return uLightColor[i] * diffuse * reach;
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
#if LIGHT_COUNT > 0
  light += lightFrom(0, n);
#endif
#if LIGHT_COUNT > 1
  light += lightFrom(1, n);
#endif
#if LIGHT_COUNT > 2
  light += lightFrom(2, n);
#endif
#if LIGHT_COUNT > 3
  light += lightFrom(3, n);
#endif
#if LIGHT_COUNT > 4
  light += lightFrom(4, n);
#endif
#if LIGHT_COUNT > 5
  light += lightFrom(5, n);
#endif
#if LIGHT_COUNT > 6
  light += lightFrom(6, n);
#endif
#if LIGHT_COUNT > 7
  light += lightFrom(7, n);
#endif
#if LIGHT_COUNT > 8
  light += lightFrom(8, n);
#endif
#if LIGHT_COUNT > 9
  light += lightFrom(9, n);
#endif
#if LIGHT_COUNT > 10
  light += lightFrom(10, n);
#endif
#if LIGHT_COUNT > 11
  light += lightFrom(11, n);
#endif
#if LIGHT_COUNT > 12
  light += lightFrom(12, n);
#endif
#if LIGHT_COUNT > 13
  light += lightFrom(13, n);
#endif
#if LIGHT_COUNT > 14
  light += lightFrom(14, n);
#endif
#if LIGHT_COUNT > 15
  light += lightFrom(15, n);
#endif
  vec3 base = uColor.rgb;
  vec3 c = mix(base * light, base, clamp(uEmissive, 0.0, 1.0));
  float fog = exp(-uFogDensity * length(vWorld - uEye));
  c = mix(uFogColor, c, fog) * uExposure;
  vec2 centred = gl_FragCoord.xy / uTargetSize - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.25, 0.75, dot(centred, centred) * 2.0);
  fragColor = vec4(c, uColor.a);
}
)";

const char* const kPostVertex = R"(out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The depth helpers both full-screen programs share.
#define DH_DEPTH_HELPERS                                                 \
  "uniform sampler2D uDepth;\n"                                          \
  "uniform vec2 uProjectionScale;\n"                                     \
  "uniform float uNear;\n"                                               \
  "uniform float uFar;\n"                                                \
  "float linearDepth(float d) {\n"                                       \
  "  float z = d * 2.0 - 1.0;\n"                                         \
  "  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));\n" \
  "}\n"

// Ambient occlusion, drawn into a target half the scene's size each way: each of its pixels
// stands for the top-left scene pixel of its 2×2 block. Out: x the occlusion (0..1), y the
// distance it was found at, for the depth-aware upsample.
const char* const kOcclusionFragment = DH_DEPTH_HELPERS R"(
uniform float uAoRadius;       // metres
uniform vec2 uTexel;           // one texel of the scene target, in uv units
out vec4 fragColor;

// Eye-space position (GL convention, looking down -z) of the surface seen at `uv`.
vec3 eyePosition(vec2 uv) {
  float lin = linearDepth(texture(uDepth, uv).r);
  vec2 ndc = uv * 2.0 - 1.0;
  return vec3(ndc / uProjectionScale * lin, -lin);
}

void main() {
  vec2 uv = (floor(gl_FragCoord.xy) * 2.0 + 0.5) * uTexel;
  vec3 p = eyePosition(uv);
  if (-p.z >= uFar * 0.99) {
    fragColor = vec4(0.0, -p.z, 0.0, 1.0);
    return;
  }
  // The surface's slope from whichever neighbour lies on the same surface: across an outline
  // the other one is far behind, and its slope would darken a halo around every object.
  vec3 right = eyePosition(uv + vec2(uTexel.x, 0.0)) - p, left = p - eyePosition(uv - vec2(uTexel.x, 0.0));
  vec3 up = eyePosition(uv + vec2(0.0, uTexel.y)) - p, down = p - eyePosition(uv - vec2(0.0, uTexel.y));
  vec3 dx = abs(right.z) < abs(left.z) ? right : left;
  vec3 dy = abs(up.z) < abs(down.z) ? up : down;
  vec3 n = normalize(cross(dx, dy));
  // The radius in uv units shrinks with distance, so the darkening hugs corners at any range.
  vec2 r = uAoRadius * uProjectionScale * 0.5 / -p.z;
  float sum = 0.0;
  // A fixed spiral turned per pixel: the pattern breaks up into fine grain instead of bands,
  // and the upsample's blend of four neighbours softens the grain further.
  // (Interleaved gradient noise was tried: it hatches flat walls with a visible diagonal.)
  // The spiral's own angles are constants once the loop is unrolled; only the turn costs a
  // sine and a cosine, not every sample.
  float turn = fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.5453) * 6.2832;
  mat2 turned = mat2(cos(turn), sin(turn), -sin(turn), cos(turn));
  for (int i = 0; i < AO_SAMPLES; ++i) {
    float t = (float(i) + 0.5) / float(AO_SAMPLES);
    vec2 offset = turned * vec2(cos(t * 37.0), sin(t * 37.0)) * r * t;
    vec3 s = eyePosition(uv + offset) - p;
    float len = length(s);
    float facing = max(0.0, dot(n, s / max(len, 1e-4)) - 0.15);
    sum += facing * (1.0 - smoothstep(uAoRadius * 0.5, uAoRadius * 1.5, len));
  }
  fragColor = vec4(clamp(sum / float(AO_SAMPLES) * 3.0, 0.0, 1.0), -p.z, 0.0, 1.0);
}
)";

// The finish, at the window's size: the scene (scaled up when drawn smaller), motion blur, and
// the half-size occlusion brought up by weighing its four nearest texels by how near their
// depth is to this pixel's, so no darkening bleeds across an outline.
const char* const kPostFragment = DH_DEPTH_HELPERS R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uOcclusion;
uniform mat4 uInverseViewProjection;
uniform mat4 uPreviousViewProjection;
uniform vec2 uTexel;           // one texel of the scene target, in uv units
out vec4 fragColor;

#if AO_UPSAMPLE
float occlusion(vec2 uv) {
  float d = linearDepth(texture(uDepth, uv).r);
  vec2 h = (uv / uTexel - 0.5) * 0.5;
  ivec2 b = ivec2(floor(h));
  vec2 f = h - vec2(b);
  ivec2 last = textureSize(uOcclusion, 0) - 1;
  float sum = 0.0, weights = 0.0;
  for (int k = 0; k < 4; ++k) {
    ivec2 o = ivec2(k & 1, k >> 1);
    vec2 s = texelFetch(uOcclusion, clamp(b + o, ivec2(0), last), 0).rg;
    vec2 along = mix(1.0 - f, f, vec2(o));
    float gap = (s.g - d) / d;
    float w = (along.x * along.y + 0.01) / (1.0 + 400.0 * gap * gap);
    sum += s.r * w;
    weights += w;
  }
  return sum / weights;
}
#endif

#if BLUR_SAMPLES > 1
vec3 blurred(vec2 uv, vec3 base) {
  float d = texture(uDepth, uv).r;
  vec4 world = uInverseViewProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  world /= world.w;
  vec4 before = uPreviousViewProjection * world;
  vec2 previousUv = before.xy / before.w * 0.5 + 0.5;
  // Half a frame's travel, as a camera shutter open for half the frame would smear it.
  vec2 velocity = (uv - previousUv) * 0.5;
  float len = length(velocity);
  if (len > 0.06) velocity *= 0.06 / len;
  if (len < 0.0005) return base;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < BLUR_SAMPLES; ++i) {
    float t = float(i) / float(BLUR_SAMPLES - 1) - 0.5;
    sum += texture(uScene, clamp(uv + velocity * t, 0.0, 1.0)).rgb;
  }
  return sum / float(BLUR_SAMPLES);
}
#endif

// Each effect is compiled in or out rather than branched on, and its sample count is fixed.
void main() {
  vec3 c = texture(uScene, vUv).rgb;
#if BLUR_SAMPLES > 1
  c = blurred(vUv, c);
#endif
#if AO_UPSAMPLE
  c *= 1.0 - 0.85 * occlusion(vUv);
#endif
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

const char* const kShapeVertex = R"(layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;                    // x, y, width, height in window pixels
uniform vec2 uViewport;
out vec2 vLocal;
void main() {
  vLocal = aCorner * uRect.zw;
  vec2 p = uRect.xy + vLocal;
  gl_Position = vec4(p.x / uViewport.x * 2.0 - 1.0, 1.0 - p.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Rounded boxes, discs and rings from a distance function, so their edges stay smooth at any
// size; text samples a coverage texture.
const char* const kShapeFragment = R"(in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uColor;
uniform int uMode;        // 0 rounded box, 1 text, 2 ring
uniform float uRadius;    // corner radius (box) or ring thickness
uniform sampler2D uText;
out vec4 fragColor;
void main() {
  if (uMode == 1) {
    fragColor = vec4(uColor.rgb, uColor.a * texture(uText, vLocal / uRect.zw).r);
    return;
  }
  vec2 halfSize = uRect.zw * 0.5;
  vec2 p = vLocal - halfSize;
  float d;
  if (uMode == 2) {
    float r = min(halfSize.x, halfSize.y);
    d = abs(length(p) - (r - uRadius * 0.5)) - uRadius * 0.5;
  } else {
    float rr = min(uRadius, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + rr;
    d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rr;
  }
  float a = clamp(0.5 - d, 0.0, 1.0);
  fragColor = vec4(uColor.rgb, uColor.a * a);
}
)";

}  // namespace dh::frontend::shaders
