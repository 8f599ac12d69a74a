/*
 * Holds the GLSL text of three programs: the lit scene, the full-screen finish and the flat 2D
 * shapes. Neither scene stage compiles alone: the mapping text goes in front of both and supplies
 * uEye, the texture mapping and allLights. Light is worked out in one stage only: with
 * VERTEX_LIGHT the corners call allLights and pass on vLight and vSpecular, otherwise each pixel
 * calls it. Both stages declare their varyings under the same conditions, so one program needs the
 * same defines in both, and DETAIL needs PIXEL_FOG, which declares the distance it fades by. The
 * scene writes colours already through toDisplay, so the finish applies no curve.
 */
#include "frontend/render/Shaders.h"

namespace dh::frontend::shaders {

// Tile sizes in uMapping.xy must not be zero. A fit of 0 maps in metres: on a wall 4 m wide with 2
// m tiles, m.x runs -2..2 and u -1..1, two tiles. A fit of 1 spans the narrower side once, and 2
// spans the face once. LIGHT_SLOTS stays at 1 without lights because GLSL forbids empty arrays.
// The strongest lamp must sit in slot 0, the one slot that sets gSpecular. For a point light of
// range 10 at 5 m, x2 is 0.25, edge 0.9375 and reach 0.879 / 3.25, about 0.27. Callers pass n
// normalised, as the dot products assume unit length.
const char* const kSceneMapping = R"(
uniform vec3 uScale;    // the whole mesh's size along its own axes, metres
uniform vec4 uMapping;  // metres a tile covers along u and v, the fit, the relief's strength

// Where a face looking along `axis` of the mesh's own space reads the texture at `p` (the unit
// shape's coordinates). The mesh is mapped in metres (its scale applied), so texels are the
// same size on every wall and floor; rows run down walls. A fitted material spans the mesh once
// instead: across its narrower floor-wise side (a runner's border) or over each face (a
// painting). Linear across a flat face, so a box's is found at its corners.
vec2 faceUv(int axis, vec3 p) {
  vec3 m = p * uScale;
  vec2 uv = axis == 0 ? vec2(m.z, -m.y) : axis == 1 ? vec2(m.x, m.z) : vec2(m.x, -m.y);
  vec2 unit = axis == 0 ? vec2(p.z, -p.y) : axis == 1 ? vec2(p.x, p.z) : vec2(p.x, -p.y);
  uv /= uMapping.xy;
  if (uMapping.z > 1.5) return unit + 0.5;
  if (uMapping.z > 0.5) {
    bool acrossX = uScale.x <= uScale.z;
    float across = (acrossX ? p.x : p.z) + 0.5;
    float along = (acrossX ? m.z : m.x) / uMapping.y;
    return axis == 1 ? vec2(across, along) : vec2(across, uv.y);
  }
  return uv;
}

// The axis of the mesh's own space a surface faces along most (its scale applied, which turns
// a normal by the inverse), and the directions the face's u and v run along there.
int faceAxis(vec3 unitNormal, out vec3 facing) {
  facing = abs(normalize(unitNormal / uScale));
  return facing.x >= facing.y && facing.x >= facing.z ? 0 : facing.y >= facing.z ? 1 : 2;
}
void faceAxes(int axis, out vec3 tu, out vec3 tv) {
  tu = axis == 0 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
  tv = axis == 1 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, -1.0, 0.0);
}

// The lights that reach a mesh, in either stage: a mesh big on screen is lit at each pixel,
// one small on screen (or every one at the lowest quality) at its corners, which the eye
// cannot tell apart there and which costs a software rasteriser a fraction.
#define LIGHT_SLOTS (LIGHT_COUNT > 0 ? LIGHT_COUNT : 1)
uniform vec3 uEye;
uniform vec4 uLightPosition[LIGHT_SLOTS];   // xyz, w = kind (0 point, 1 spot, 2 directional)
uniform vec4 uLightDirection[LIGHT_SLOTS];  // xyz, w = range
uniform vec3 uLightColor[LIGHT_SLOTS];
uniform vec2 uLightCone[LIGHT_SLOTS];       // cos of the outer and inner half angles
uniform float uGloss;  // 0 matte, 1 a sharp highlight from the strongest forward lamp

vec3 gSpecular = vec3(0.0);  // the highlights, added over the albedo rather than tinted by it

// One light's share at a point. Called with constant indices, one line per slot, so each call
// reads its slot directly: a software rasteriser pays dearly for an array indexed at run time.
// Each mesh is drawn with the program whose count is the lights that reach it, so no slot runs
// empty. Selects rather than branches: every pixel of a block runs both sides anyway.
vec3 lightFrom(int i, vec3 world, vec3 n) {
  vec4 at = uLightPosition[i], along = uLightDirection[i];
  vec3 d = at.xyz - world;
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
#if LIGHT_COUNT > 0
  // The highlight of a glossy surface, from the strongest lamp only (slot 0): one is what the
  // eye picks out, and each costs a software rasteriser dearly.
  if (i == 0) {
    vec3 halfway = normalize(toLight + normalize(uEye - world));
    float shine = pow(max(dot(n, halfway), 0.0), 8.0 + 56.0 * uGloss) * uGloss * diffuse;
    gSpecular = uLightColor[i] * shine * reach;
  }
#endif
  return uLightColor[i] * diffuse * reach;
}

vec3 allLights(vec3 world, vec3 n) {
  vec3 light = vec3(0.0);
#if LIGHT_COUNT > 0
  light += lightFrom(0, world, n);
#endif
#if LIGHT_COUNT > 1
  light += lightFrom(1, world, n);
#endif
#if LIGHT_COUNT > 2
  light += lightFrom(2, world, n);
#endif
#if LIGHT_COUNT > 3
  light += lightFrom(3, world, n);
#endif
#if LIGHT_COUNT > 4
  light += lightFrom(4, world, n);
#endif
#if LIGHT_COUNT > 5
  light += lightFrom(5, world, n);
#endif
#if LIGHT_COUNT > 6
  light += lightFrom(6, world, n);
#endif
#if LIGHT_COUNT > 7
  light += lightFrom(7, world, n);
#endif
#if LIGHT_COUNT > 8
  light += lightFrom(8, world, n);
#endif
#if LIGHT_COUNT > 9
  light += lightFrom(9, world, n);
#endif
#if LIGHT_COUNT > 10
  light += lightFrom(10, world, n);
#endif
#if LIGHT_COUNT > 11
  light += lightFrom(11, world, n);
#endif
#if LIGHT_COUNT > 12
  light += lightFrom(12, world, n);
#endif
#if LIGHT_COUNT > 13
  light += lightFrom(13, world, n);
#endif
#if LIGHT_COUNT > 14
  light += lightFrom(14, world, n);
#endif
#if LIGHT_COUNT > 15
  light += lightFrom(15, world, n);
#endif
  return light;
}
)";

// BLEND (round shapes and the kit's) lays the texture from the three axes of the mesh's own
// space, weighted by how squarely the surface faces each; boxes take the one they face.
// INSTANCED draws many copies of one mesh in one call (rain), each moved by its own offset.
// BAKED draws pieces of a still mesh placed from the whole (the piece's corners are picked
// exactly, so neighbouring pieces share their edges to the bit and no crack shows between
// them), drops the piece's sides that lie inside the whole, and finds where the pixel lies in
// the light map: the face is told by the unit normal, the place on it by the position in the
// whole's unit box; both sides are carried for planes and quads, which are seen from either.
const char* const kSceneVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
#if INSTANCED
layout(location = 2) in vec3 aOffset;
uniform vec3 uInstanceScale;
#endif
#if BAKED
// Each copy a baked draw makes is one piece of the whole: its part of the unit box. The pieces
// of one mesh that one program draws go in a single call.
layout(location = 3) in vec3 aPieceLow;
layout(location = 4) in vec3 aPieceHigh;
#else
uniform vec3 uPieceLow;
uniform vec3 uPieceHigh;
#endif
#if !PIXEL_FOG
uniform float uFogDensity;
out float vFog;  // the share of the colour the fog leaves, found at the corners
#endif
#if VERTEX_LIGHT
out vec3 vLight;
out vec3 vSpecular;
#endif
#if BAKED
uniform vec4 uFaceRect[6];
out vec2 vUv;
#if ROUND
out vec4 vRound;  // the unit cylinder's x, z, height from 0 at the bottom, and 1 on a cap
#endif
#endif
#if SHADE
out vec2 vShade;  // -1..1 across the patch
#endif
out vec3 vWorld;
out vec3 vNormal;
// Where the pixel lies in the whole mesh's own space (before its scale) and which way the
// shape faces there: the texture is laid from these, so pieces of a floor meet without a seam
// and a door leaf keeps its grain as it swings.
out vec3 vLocal;
out vec3 vLocalNormal;
#if !BLEND
out vec2 vTexUv;
out vec3 vTangentU;
out vec3 vTangentV;
#endif
void main() {
  vLocalNormal = aNormal;
#if SHADE
  vShade = aPosition.xy * 2.0;
#endif
#if BAKED
#if ROUND
  vec3 w = aPosition;
  vRound = vec4(aPosition.x, aPosition.z, aPosition.y + 0.5, abs(aNormal.y) > 0.5 ? 1.0 : 0.0);
#else
  vec3 w = mix(mix(aPieceLow, aPieceHigh, greaterThan(aPosition, vec3(0.0))),
               (aPieceLow + aPieceHigh) * 0.5, equal(aPosition, vec3(0.0)));
#endif
  vec3 an = abs(aNormal);
  int axis = an.x > 0.5 ? 0 : an.y > 0.5 ? 1 : 2;
  bool up = aNormal[axis] > 0.0;
  int face = axis * 2 + (up ? 1 : 0);
  vec3 s = w + 0.5;
  vec2 st = axis == 0 ? s.yz : axis == 1 ? s.zx : s.xy;
  vec4 placed = uModel * vec4(w, 1.0);
  vLocal = w;
  vNormal = uNormalMatrix * aNormal;
  vWorld = placed.xyz;
  // A flat face is seen from one side all over, so the side is told here, once a corner.
  vec4 rect = uFaceRect[dot(vNormal, uEye - placed.xyz) >= 0.0 ? face : face ^ 1];
  vUv = rect.xy + rect.zw * st;
  bool inside = up ? aPieceHigh[axis] < 0.5 : aPieceLow[axis] > -0.5;
  gl_Position = inside ? vec4(0.0, 0.0, -2.0, 1.0) : uViewProjection * placed;
#elif INSTANCED
  vec4 world = uModel * vec4(aPosition * uInstanceScale + aOffset, 1.0);
  vNormal = uNormalMatrix * (aNormal / uInstanceScale);
  vLocal = aPosition;
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vLocal = mix(uPieceLow, uPieceHigh, aPosition + 0.5);
#endif
#if !BAKED
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
#endif
#if !BLEND
  // A flat face reads its texture along one axis: found here, once a corner.
  vec3 facing;
  int texAxis = faceAxis(aNormal, facing);
  vTexUv = faceUv(texAxis, vLocal);
  vec3 tu, tv;
  faceAxes(texAxis, tu, tv);
  vTangentU = normalize(mat3(uModel) * tu);
  vTangentV = normalize(mat3(uModel) * tv);
#endif
#if VERTEX_LIGHT
  vLight = allLights(vWorld, normalize(vNormal));
  vSpecular = gSpecular;
#endif
#if !PIXEL_FOG
  // Far off and small, a mesh's distance from the eye is near enough linear across it.
  vFog = exp(-uFogDensity * length(vWorld - uEye));
#endif
}
)";

// Lighting happens in world coordinates, where dot products do not care about handedness.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform mat4 uModel;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;  // a multiplier: 2 to the power of the stops
uniform float uVignette;
uniform vec2 uTargetSize;
uniform sampler2D uAlbedo;  // sRGB: filtered and mipmapped in linear light
uniform sampler2D uDetail;  // the relief's slope along u and v (0.5 flat)
#if !BLEND
in vec2 vTexUv;
in vec3 vTangentU;
in vec3 vTangentV;
#endif
#if SHADE
in vec2 vShade;
#endif
#if VERTEX_LIGHT
in vec3 vLight;
in vec3 vSpecular;
#endif
#if !PIXEL_FOG
in float vFog;
#endif
#if BAKED
in vec2 vUv;
#if ROUND
in vec4 vRound;
uniform vec4 uFaceRect[6];
#endif
uniform sampler2D uLightmap;  // rgb the square root of a quarter of the still lamps' light, a the occlusion
uniform float uOcclusion;     // how much the occlusion darkens (0: off)
#endif
out vec4 fragColor;

// Light to the screen: the darks lifted more than the lights, so a dim room still shows its
// walls and doors while a lamp's pool keeps its edge (the clear colour is lifted the same way).
// The power is 25/32, made of square roots: a general power costs a software rasteriser many
// times as much.
vec3 toDisplay(vec3 c) {
  vec3 half1 = sqrt(clamp(c, 0.0, 1.0)), quarter = sqrt(half1);
  return half1 * quarter * sqrt(sqrt(sqrt(quarter)));
}

void main() {
#if PIXEL_FOG
  float dist = length(vWorld - uEye);
  float fog = exp(-uFogDensity * dist);
#else
  float fog = vFog;
#endif
#if SHADE
  // A contact shade: darkest under the middle, fading smoothly to nothing at the rim, and
  // lost in the fog as the floor under it is.
  float r = length(vShade);
  float shade = 1.0 - smoothstep(0.0, 1.0, r);
  fragColor = vec4(0.0, 0.0, 0.0, uColor.a * shade * fog);
  return;
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 geometric = n;
#if BLEND
  // A round shape blends the textures of the three axes, the one it faces most the most.
  vec3 facing;
  int axis = faceAxis(vLocalNormal, facing);
  vec3 weight = facing * facing;
  weight *= weight;
  weight /= weight.x + weight.y + weight.z;
  vec4 texel = texture(uAlbedo, faceUv(0, vLocal)) * weight.x +
               texture(uAlbedo, faceUv(1, vLocal)) * weight.y +
               texture(uAlbedo, faceUv(2, vLocal)) * weight.z;
  vec2 uv = faceUv(axis, vLocal);
  vec3 tangentU, tangentV;
  faceAxes(axis, tangentU, tangentV);
  tangentU = normalize(mat3(uModel) * tangentU);
  tangentV = normalize(mat3(uModel) * tangentV);
#else
  vec2 uv = vTexUv;
  vec4 texel = texture(uAlbedo, uv);
  vec3 tangentU = vTangentU, tangentV = vTangentV;
#endif
  // The tile is stored as the square of the colour (in sRGB, so it is filtered and mipmapped
  // in near-linear light); the square root gives the display value back, exactly and cheaply.
  vec3 albedo = sqrt(texel.rgb);
#if DETAIL
  // The relief fades out with distance: further off, its texels are smaller than a pixel and
  // would only crawl over the surface as grain.
  float strength = uMapping.w * (1.0 - smoothstep(RELIEF_FADES_FROM, RELIEF_GONE_AT, dist));
  vec4 detail = texture(uDetail, uv);
  vec2 slope = (detail.xy * 2.0 - 1.0) * strength;
  n = normalize(n - slope.x * tangentU - slope.y * tangentV);
#endif
  // Light worked out for the flat face is given the relief as if lit from above, where the
  // hotel's lamps hang, so the surface still shows.
#if DETAIL
  float relief = clamp(1.0 + 2.0 * (n.y - geometric.y), 0.3, 1.7);
#else
  const float relief = 1.0;
#endif
  vec3 light = uAmbient;
#if BAKED
#if ROUND
  // Round the side by the angle about the axis, found here: across a facet it is not linear.
  vec2 side = vec2(atan(vRound.y, vRound.x) * 0.15915494 + 0.5, vRound.z);
  vec4 baked = texture(uLightmap, vRound.w > 0.5 ? vUv : uFaceRect[0].xy + uFaceRect[0].zw * side);
#else
  vec4 baked = texture(uLightmap, vUv);
#endif
  // The map holds the light on the flat face.
  light += baked.rgb * baked.rgb * 4.0 * relief;
#endif
#if VERTEX_LIGHT
  light += vLight * relief;
  gSpecular = vSpecular;
#else
  light += allLights(vWorld, n);
#endif
  vec3 base = uColor.rgb * albedo;
  vec3 c = mix(base * light + gSpecular, base, clamp(uEmissive, 0.0, 1.0));
  c = mix(uFogColor, c, fog) * uExposure;
  vec2 centred = gl_FragCoord.xy / uTargetSize - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.25, 0.75, dot(centred, centred) * 2.0);
#if BAKED
  c = min(c, 1.0) * (1.0 - uOcclusion * baked.a);
#endif
  fragColor = vec4(toDisplay(c), uColor.a);
}
)";

// Needs no vertex attributes, just a draw of three vertices starting at index 0, since the corners
// come from the bits of gl_VertexID: 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which land at
// (-1,-1), (3,-1) and (-1,3) in clip space. The part beyond the screen is clipped, leaving vUv at
// exactly 0..1 across the picture, with no diagonal edge as two triangles would have. The blur
// turns vUv back into clip coordinates with the same times two minus one, so changing this mapping
// alone would make it rebuild the wrong world positions from the depth.
const char* const kPostVertex = R"(out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The finish, at the window's size: the scene (scaled up when drawn smaller) and motion blur.
const char* const kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform mat4 uInverseViewProjection;
uniform mat4 uPreviousViewProjection;
out vec4 fragColor;

#if BLUR_SAMPLES > 1
vec3 blurred(vec2 uv, vec3 base) {
  float d = texture(uDepth, uv).r;
  vec4 world = uInverseViewProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  world /= world.w;
  vec4 before = uPreviousViewProjection * world;
  vec2 previousUv = before.xy / before.w * 0.5 + 0.5;
  // A third of a frame's travel, as a shutter open for a third of the frame would smear it, and
  // never more than about a hundredth of the picture: a quick turn softens edges, it does not
  // smear the screen.
  vec2 velocity = (uv - previousUv) * 0.35;
  float len = length(velocity);
  if (len > 0.012) velocity *= 0.012 / len;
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
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Places a unit quad by window pixels counted from the top left; y is flipped because clip space
// points up. In an 800 by 600 viewport, the rectangle (100, 50, 200, 100) puts corner (1,1) at
// pixel (300,150), which is (-0.25, 0.5) in clip space. vLocal stays in pixels from the
// rectangle's own top left, so the fragment stage measures distances in pixels and its 0.5 - d
// ramp softens an edge over one pixel at any size. Text divides vLocal by the size again, so v = 0
// is the top of the box. Both stages read the same uRect, and uViewport must not be zero.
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
