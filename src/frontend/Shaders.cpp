/*
 * Holds the GLSL sources for three vertex and fragment pairs: lit scene geometry, a full-screen
 * finishing pass, and flat shapes and text. The finishing pass takes a colour image and its depth
 * as textures and rebuilds positions from the depth, so its matrices, uNear and uFar must match
 * the ones that depth was drawn with. Within a pair the stages are tied by name: an `out` of the
 * vertex source must have the same name and type as the `in` of its fragment source. The light
 * arrays hold 16 entries, so uLightCount must not go above that.
 */
#include "frontend/Shaders.h"

namespace dh::frontend::shaders {

// Normals get their own matrix because uModel would tilt them off the surface under uneven
// scaling. The result is not unit length, and interpolation shortens it further, so the fragment
// stage normalizes it. The world position is passed on for light distances and fog, which are both
// measured in world space.
const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Lighting happens in world coordinates, where dot products do not care about handedness.
const char* const kSceneFragment = R"(#version 330 core
#define MAX_LIGHTS 16
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];   // xyz, w = kind (0 point, 1 spot, 2 directional)
uniform vec4 uLightDirection[MAX_LIGHTS];  // xyz, w = range
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];       // cos of the outer and inner half angles
out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    int kind = int(uLightPosition[i].w + 0.5);
    vec3 toLight;
    float reach = 1.0;
    if (kind == 2) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      toLight = d / max(dist, 1e-4);
      float x = dist / uLightDirection[i].w;
      // Falls off like a lamp in a room and reaches exactly nothing at the light's range.
      float edge = clamp(1.0 - x * x * x * x, 0.0, 1.0);
      reach = edge * edge / (1.0 + 25.0 * x * x);
      if (kind == 1)
        reach *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-toLight, uLightDirection[i].xyz));
    }
    // A little wrap keeps faces turned just away from a lamp from going pitch black.
    float diffuse = clamp((dot(n, toLight) + 0.1) / 1.1, 0.0, 1.0);
    light += uLightColor[i] * diffuse * reach;
  }
  vec3 base = uColor.rgb;
  vec3 c = mix(base * light, base, clamp(uEmissive, 0.0, 1.0));
  float fog = exp(-uFogDensity * length(vWorld - uEye));
  fragColor = vec4(mix(uFogColor, c, fog), uColor.a);
}
)";

// Needs no vertex attributes, just a draw of three vertices. IDs 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3). Clipping cuts that to the screen,
// where vUv runs from 0 to 1.
const char* const kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform float uExposure;       // a multiplier: 2 to the power of the stops
uniform int uAoSamples;        // 0 switches ambient occlusion off
uniform float uAoRadius;       // metres
uniform int uBlurSamples;      // 0 switches motion blur off
uniform mat4 uInverseViewProjection;
uniform mat4 uPreviousViewProjection;
uniform vec2 uProjectionScale; // projection[0][0], projection[1][1]
uniform float uNear;
uniform float uFar;
uniform float uVignette;
out vec4 fragColor;

float linearDepth(float d) {
  float z = d * 2.0 - 1.0;
  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}

// Eye-space position (GL convention, looking down -z) of the surface seen at `uv`.
vec3 eyePosition(vec2 uv) {
  float lin = linearDepth(texture(uDepth, uv).r);
  vec2 ndc = uv * 2.0 - 1.0;
  return vec3(ndc / uProjectionScale * lin, -lin);
}

float occlusion(vec2 uv) {
  vec3 p = eyePosition(uv);
  if (-p.z >= uFar * 0.99) return 0.0;
  vec3 n = normalize(cross(dFdx(p), dFdy(p)));
  // The radius in uv units shrinks with distance, so the darkening hugs corners at any range.
  vec2 r = uAoRadius * uProjectionScale * 0.5 / -p.z;
  float sum = 0.0;
  // A fixed spiral turned per pixel: the pattern breaks up into fine grain instead of bands.
  float turn = fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.5453) * 6.2832;
  for (int i = 0; i < uAoSamples; ++i) {
    float t = (float(i) + 0.5) / float(uAoSamples);
    float a = turn + t * 37.0;
    vec2 offset = vec2(cos(a), sin(a)) * r * t;
    vec3 s = eyePosition(uv + offset) - p;
    float len = length(s);
    float facing = max(0.0, dot(n, s / max(len, 1e-4)) - 0.15);
    sum += facing * (1.0 - smoothstep(uAoRadius * 0.5, uAoRadius * 1.5, len));
  }
  return clamp(sum / float(max(uAoSamples, 1)) * 2.2, 0.0, 1.0);
}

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
  for (int i = 0; i < uBlurSamples; ++i) {
    float t = float(i) / float(uBlurSamples - 1) - 0.5;
    sum += texture(uScene, clamp(uv + velocity * t, 0.0, 1.0)).rgb;
  }
  return sum / float(uBlurSamples);
}

void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uBlurSamples > 1) c = blurred(vUv, c);
  if (uAoSamples > 0) c *= 1.0 - 0.75 * occlusion(vUv);
  c *= uExposure;
  vec2 centred = vUv - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.25, 0.75, dot(centred, centred) * 2.0);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Window pixels count down from the top while clip space points up, hence the flipped y: in a
// 600-pixel-high viewport, y = 0 maps to 1 and y = 600 to -1. vLocal stays in pixels from the
// rectangle's top-left corner, so the fragment stage measures distances in pixels and its edge
// fades over exactly one, from d = -0.5 to 0.5. A corner radius is capped at half the shorter
// side: 50 on a 100 by 20 box becomes 10.
const char* const kShapeVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // 0..1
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
const char* const kShapeFragment = R"(#version 330 core
in vec2 vLocal;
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
  vec2 half = uRect.zw * 0.5;
  vec2 p = vLocal - half;
  float d;
  if (uMode == 2) {
    float r = min(half.x, half.y);
    d = abs(length(p) - (r - uRadius * 0.5)) - uRadius * 0.5;
  } else {
    float rr = min(uRadius, min(half.x, half.y));
    vec2 q = abs(p) - half + rr;
    d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rr;
  }
  float a = clamp(0.5 - d, 0.0, 1.0);
  fragColor = vec4(uColor.rgb, uColor.a * a);
}
)";

}  // namespace dh::frontend::shaders
