#include "frontend/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "engine/Builtins.h"
#include "frontend/render/Meshes.h"
#include "frontend/render/RendererGl.h"
#include "frontend/render/SceneView.h"
#include "frontend/render/Shaders.h"

namespace dh::frontend {

namespace {

// The shapes init uploads. drawWith looks a mesh up by its primitive's number without checking, so
// a shape that is drawn must be listed here.
constexpr engine::Primitive kPrimitives[] = {
    engine::Primitive::Box,      engine::Primitive::Plane,   engine::Primitive::Sphere,
    engine::Primitive::Cylinder, engine::Primitive::Capsule, engine::Primitive::Quad};

// The scene's draws are handed on in batches of this many, so the GPU (or a software
// rasteriser's threads) works on the first while the rest are still being sent, rather than
// waiting for the swap: the first night's opening view is some two hundred draws.
constexpr int kDrawsPerFlush = 80;
// Vertex-lit programs come in light counts of this step (see `choose` in drawScene).
constexpr int kVertexLightStep = 4;

// Returns 0 on failure, with the stage and the driver's log in `error` when the caller gave one;
// the failed shader is deleted here, so the caller has nothing to release.
GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error)
      *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A new vertex array reading a mesh's buffers (position and normal, interleaved), left bound
// so a caller can add what each copy reads.
GLuint vertexArrayOf(const GpuMesh& g) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  return vao;
}

GpuMesh upload(const MeshData& m) {
  GpuMesh g;
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)),
               m.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The indices go in once the mesh's own vertex array holds their buffer, so no other array
  // that happens to be bound takes it.
  g.vao = vertexArrayOf(g);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  g.twoSided = m.twoSided;
  return g;
}

// The mesh's vertices with the pieces' corners beside them, one pair a copy; where in the
// pieces' buffer a draw's copies start is set at the draw.
void addPieceVao(GpuMesh& g, GLuint pieceVbo) {
  g.pieceVao = vertexArrayOf(g);
  glBindBuffer(GL_ARRAY_BUFFER, pieceVbo);
  for (GLuint a : {3u, 4u}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

}  // namespace

QualitySettings QualitySettings::forLevel(int level) {
  QualitySettings q;
  if (level <= 0) {
    q.maxLights = kMaxLightsLow;
    q.aoSamples = 0;
    q.blurSamples = 5;
    q.pixelLightsAbove = std::numeric_limits<float>::infinity();
    q.detail = false;
    q.smoothTexels = false;
    q.renderScale = kLowRenderScale;
  }
  return q;
}

GLuint buildProgram(const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error) {
  const std::string head = kShaderHeader + defines;
  GLuint vs = compile(GL_VERTEX_SHADER, (head + vertex).c_str(), error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, (head + fragment).c_str(), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

const GpuMesh& Renderer::Impl::kitMesh(int shape, bool coarse) {
  while (static_cast<int>(kitMeshes.size()) <= shape) {
    const KitShape& k = kit.shape(static_cast<int>(kitMeshes.size()));
    kitMeshes.push_back(upload(k.mesh));
    kitCoarse.push_back(k.coarse.indices.empty() ? GpuMesh{} : upload(k.coarse));
  }
  const GpuMesh& c = kitCoarse[static_cast<size_t>(shape)];
  return coarse && c.vao ? c : kitMeshes[static_cast<size_t>(shape)];
}

Renderer::Impl::~Impl() {
  auto release = [](GpuMesh& m) {
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    if (m.pieceVao) glDeleteVertexArrays(1, &m.pieceVao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  };
  for (auto* byShape : {&meshes, &coarseMeshes})
    for (auto& [k, m] : *byShape) release(m);
  for (auto* list : {&kitMeshes, &kitCoarse})
    for (auto& m : *list) release(m);
  for (auto& [k, t] : textCache) glDeleteTextures(1, &t.texture);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorTex) glDeleteTextures(1, &colorTex);
  if (depthTex) glDeleteTextures(1, &depthTex);
  if (bakeTex) glDeleteTextures(1, &bakeTex);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (quadVao) glDeleteVertexArrays(1, &quadVao);
  if (quadVbo) glDeleteBuffers(1, &quadVbo);
  if (instanceVao) glDeleteVertexArrays(1, &instanceVao);
  if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
  if (pieceVbo) glDeleteBuffers(1, &pieceVbo);
  for (auto& byVariant : scenePrograms)
    for (auto& byLight : byVariant)
      for (auto& byNearness : byLight)
        for (auto& p : byNearness)
          if (p.id) glDeleteProgram(p.id);
  for (auto& [k, p] : finishPrograms)
    if (p.id) glDeleteProgram(p.id);
  if (shapeProgram) glDeleteProgram(shapeProgram);
  if (nearestTexels) glDeleteSamplers(1, &nearestTexels);
  if (nearestScene) glDeleteSamplers(1, &nearestScene);
}

SceneProgram* Renderer::Impl::sceneProgram(int lights, SceneVariant variant, bool vertexLight,
                                           Nearness near) {
  lights = std::clamp(lights, 0, kMaxLightsHigh);
  SceneProgram& p = scenePrograms[variant][vertexLight][near][lights];
  if (p.id) return &p;
  p.lights = lights;
  std::string error;
  p.id = buildProgram(
      shaders::kSceneVertex, shaders::kSceneFragment,
      "#define LIGHT_COUNT " + std::to_string(lights) + "\n#define INSTANCED " +
          (variant == kInstanced ? "1" : "0") + "\n#define BAKED " +
          (variant >= kBaked ? "1" : "0") + "\n#define ROUND " +
          (variant == kBakedRound ? "1" : "0") + "\n#define BLEND " +
          (variant == kBakedRound || variant == kPlainRound ? "1" : "0") + "\n#define SHADE " +
          (variant == kShade ? "1" : "0") + "\n#define VERTEX_LIGHT " + (vertexLight ? "1" : "0") +
          "\n#define DETAIL " + (near == kNearRelief ? "1" : "0") + "\n#define PIXEL_FOG " +
          (near != kFar ? "1" : "0") + "\n#define RELIEF_FADES_FROM " +
          std::to_string(kReliefFadesFrom) + "\n#define RELIEF_GONE_AT " +
          std::to_string(kReliefGoneAt) + "\n" + shaders::kSceneMapping,
      &error);
  if (!p.id) {
    if (programError.empty()) programError = error;
    return nullptr;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProjection = at("uViewProjection");
  p.ambient = at("uAmbient");
  p.eye = at("uEye");
  p.fogColor = at("uFogColor");
  p.fogDensity = at("uFogDensity");
  p.exposure = at("uExposure");
  p.vignette = at("uVignette");
  p.targetSize = at("uTargetSize");
  p.model = at("uModel");
  p.normalMatrix = at("uNormalMatrix");
  p.color = at("uColor");
  p.emissive = at("uEmissive");
  p.instanceScale = at("uInstanceScale");
  p.lightPosition = at("uLightPosition");
  p.lightDirection = at("uLightDirection");
  p.lightColor = at("uLightColor");
  p.lightCone = at("uLightCone");
  p.faceRect = at("uFaceRect");
  p.pieceLow = at("uPieceLow");
  p.pieceHigh = at("uPieceHigh");
  p.lightmap = at("uLightmap");
  p.occlusion = at("uOcclusion");
  p.scale = at("uScale");
  p.mapping = at("uMapping");
  p.gloss = at("uGloss");
  glUseProgram(p.id);
  if (p.lightmap >= 0) glUniform1i(p.lightmap, 3);  // the light map keeps unit 3 to itself
  glUniform1i(at("uAlbedo"), 4);                    // and a material's textures 4 and 5
  glUniform1i(at("uDetail"), 5);
  glUseProgram(0);
  return &p;
}

namespace {

PostProgram linkPost(const char* fragment, const std::string& defines, std::string* error) {
  PostProgram p;
  p.id = buildProgram(shaders::kPostVertex, fragment, defines, error);
  if (!p.id) return p;
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.scene = at("uScene");
  p.depth = at("uDepth");
  p.inverseViewProjection = at("uInverseViewProjection");
  p.previousViewProjection = at("uPreviousViewProjection");
  return p;
}

}  // namespace

// Finds or links the finishing pass for a number of blur samples; 0 is the pass that only
// rescales. A failed link stays in the map with id 0, so it gives null again without another
// attempt.
const PostProgram* Renderer::Impl::finishProgram(int blur) {
  const int key = blur;
  auto it = finishPrograms.find(key);
  if (it == finishPrograms.end()) {
    std::string error;
    it = finishPrograms
             .emplace(key, linkPost(shaders::kPostFragment,
                                    "#define BLUR_SAMPLES " + std::to_string(blur) + "\n", &error))
             .first;
    if (!it->second.id && programError.empty()) programError = error;
  }
  return it->second.id ? &it->second : nullptr;
}

namespace {

// A sampler that takes each pixel's nearest texel (of the nearest mip level, if `minify` reads
// mip levels), wrapping as `wrap` says.
GLuint nearestSampler(GLenum minify, GLenum wrap) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minify));
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  return s;
}

// Acts on the texture bound to the active unit. The filter must be one without mipmaps, since the
// textures here have level 0 alone and would otherwise be incomplete.
void textureParameters(GLenum filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void Renderer::Impl::ensureTarget(int w, int h) {
  if (!fbo || w != targetW || h != targetH) {
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!colorTex) glGenTextures(1, &colorTex);
    if (!depthTex) glGenTextures(1, &depthTex);
    targetW = w;
    targetH = h;
    // Exposure is applied as the scene is shaded, so eight bits a channel are enough here.
    // Linear filtering scales a scene drawn smaller up to the window.
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    textureParameters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, depthTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    textureParameters(GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
  Impl& r = *impl_;
  // Dithering a window of fewer than 8 bits a colour is what a player sees as grain.
  glDisable(GL_DITHER);
  // The programs every frame may need are built now, so a broken driver shows at start-up.
  r.shapeProgram = buildProgram(shaders::kShapeVertex, shaders::kShapeFragment, "", error);
  if (!r.shapeProgram) return false;
  r.shapeRect = glGetUniformLocation(r.shapeProgram, "uRect");
  r.shapeViewport = glGetUniformLocation(r.shapeProgram, "uViewport");
  r.shapeColor = glGetUniformLocation(r.shapeProgram, "uColor");
  r.shapeMode = glGetUniformLocation(r.shapeProgram, "uMode");
  r.shapeRadius = glGetUniformLocation(r.shapeProgram, "uRadius");
  r.shapeText = glGetUniformLocation(r.shapeProgram, "uText");
  for (int lights = 0; lights <= kMaxLightsHigh; ++lights)
    r.sceneProgram(lights, kPlain, false, kNearRelief);
  r.sceneProgram(kMaxLightsHigh, kPlainRound, true, kNearRelief);
  r.sceneProgram(0, kBaked, false, kNearRelief);
  r.sceneProgram(0, kBaked, false, kFar);
  r.sceneProgram(0, kBakedRound, false, kNearRelief);
  r.sceneProgram(0, kShade, false, kNear);
  r.finishProgram(QualitySettings{}.blurSamples);
  r.nearestTexels = nearestSampler(GL_NEAREST_MIPMAP_NEAREST, GL_REPEAT);
  r.nearestScene = nearestSampler(GL_NEAREST, GL_CLAMP_TO_EDGE);
  if (!r.programError.empty()) {
    if (error) *error = r.programError;
    return false;
  }
  glGenBuffers(1, &r.pieceVbo);
  for (auto p : kPrimitives) {
    r.meshes[static_cast<int>(p)] = upload(makeMesh(p));
    r.coarseMeshes[static_cast<int>(p)] = upload(makeMesh(p, true));
    addPieceVao(r.meshes[static_cast<int>(p)], r.pieceVbo);
    addPieceVao(r.coarseMeshes[static_cast<int>(p)], r.pieceVbo);
  }
  // The box again, with an offset a copy for drawing many in one call.
  r.instanceVao = vertexArrayOf(r.meshes[static_cast<int>(engine::Primitive::Box)]);
  glGenBuffers(1, &r.instanceVbo);
  glBindBuffer(GL_ARRAY_BUFFER, r.instanceVbo);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  glGenVertexArrays(1, &r.emptyVao);
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &r.quadVao);
  glBindVertexArray(r.quadVao);
  glGenBuffers(1, &r.quadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, r.quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

bool Renderer::loadMaterials(const std::string& path, std::string* error) {
  return impl_->materials.load(path, error);
}

void Renderer::prefetchMaterials(const std::vector<std::string>& names) {
  impl_->materials.prefetch(names);
}

void Renderer::setCacheFolder(const std::string& folder) {
  impl_->materials.setDiskCache(DiskCache(folder));
  impl_->bake.setDiskCache(DiskCache(folder));
}

bool Renderer::openFont(const std::string& path, std::string* error) {
  Impl& r = *impl_;
  r.fontOpen = r.text.open(path, error);
  // A label's letters are cut from the text drawn this many pixels a line: enough for a room
  // number read across a corridor, few enough rectangles for the letters.
  constexpr int kLabelPixels = 40;
  if (r.fontOpen)
    r.kit.setRasteriser([&r](const std::string& utf8) {
      return r.text.render(utf8, kLabelPixels, 0, TextAlignment::Center);
    });
  return r.fontOpen;
}

// Starts a frame. A window of size 0 counts as 1 pixel, so later sizes and divisions never meet
// zero. The new frame number makes each scene program's shared uniforms stale and ages the cached
// texts.
void Renderer::beginFrame(int w, int h) {
  impl_->windowW = std::max(1, w);
  impl_->windowH = std::max(1, h);
  ++impl_->frame;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, impl_->windowW, impl_->windowH);
  // The window is cleared once: by the scene drawn straight into it, else before what is drawn
  // first (a full-screen finish covers it all).
  impl_->windowCleared = false;
}

// Does nothing after the first clear of a frame, so it can be called before any drawing into the
// window. When it does clear, it also leaves the window's framebuffer and full viewport bound.
void Renderer::Impl::clearWindow() {
  if (windowCleared) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  windowCleared = true;
}

// The next drawScene then takes its own matrix as the previous one, so a jump of the camera is not
// smeared across the picture.
void Renderer::resetMotion() { impl_->hasPrevious = false; }

LightBake& Renderer::bake() { return impl_->bake; }
MeshKit& Renderer::kit() { return impl_->kit; }

void Renderer::Impl::uploadBake() {
  const bool rebuilt = bake.takeRebuilt();
  int first = 0, last = bake.height() - 1;
  const bool rows = bake.takeDirtyRows(first, last);
  if (!rebuilt && !rows) return;
  if (rebuilt) {
    first = 0;
    last = bake.height() - 1;
  }
  // Eight bits a channel read fastest. The light is kept as the square root of a quarter of
  // it, so the dark end, where the eye tells steps apart, gets the finer ones; light past 4
  // (nearer a bulb than anything stands) is cut there.
  const size_t width = static_cast<size_t>(bake.width());
  std::vector<uint8_t> bytes(width * static_cast<size_t>(last - first + 1) * 4);
  const glm::vec4* from = bake.texels().data() + width * static_cast<size_t>(first);
  // Each channel alike, the light's square root worked out for the occlusion too and left
  // unused there, so a compiler makes vector instructions of the loop: a light map of up to a
  // million texels is made in a fraction of a frame's time.
  const float* values = &from->x;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const float v = values[i];
    const float lit = std::sqrt(std::max(0.0f, v) * 0.25f);
    bytes[i] = static_cast<uint8_t>(std::clamp((i & 3) == 3 ? v : lit, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  if (!bakeTex) glGenTextures(1, &bakeTex);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, bakeTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (rebuilt) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bake.width(), bake.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bytes.data());
    textureParameters(GL_LINEAR);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, bake.width(), last - first + 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, bytes.data());
  }
  glActiveTexture(GL_TEXTURE0);
}

namespace {

// The lights of a mask, packed into a program's slots in the shader's layout.
struct LightSlots {
  glm::vec4 position[kMaxLightsHigh], direction[kMaxLightsHigh];
  glm::vec3 color[kMaxLightsHigh];
  glm::vec2 cone[kMaxLightsHigh];
  int count = 0;
  // The lights of `mask` first; slots past them, up to `slots`, hold a dark lamp that adds
  // exactly nothing.
  LightSlots(const std::vector<LightItem>& lights, uint32_t mask, int slots) {
    for (size_t i = 0; i < lights.size() && count < kMaxLightsHigh; ++i) {
      if (!(mask & (1u << i))) continue;
      const LightItem& l = lights[i];
      position[count] = glm::vec4(l.position, static_cast<float>(l.kind));
      direction[count] = glm::vec4(l.direction, l.range);
      color[count] = l.color;
      cone[count] = glm::vec2(l.cosOuter, l.cosInner);
      ++count;
    }
    for (; count < std::min(slots, kMaxLightsHigh); ++count) {
      position[count] = glm::vec4(0.0f);
      direction[count] = glm::vec4(0.0f, -1.0f, 0.0f, 1.0f);
      color[count] = glm::vec3(0.0f);
      cone[count] = glm::vec2(0.0f, 1.0f);
    }
  }
};

// What GL state the last draw left, so a draw changes only what differs.
struct DrawState {
  const SceneProgram* program = nullptr;
  GLuint vao = 0;
  int cull = -1;  // 0 off, 1 clockwise fronts, 2 counter-clockwise fronts
};

}  // namespace

void Renderer::drawScene(const SceneView& v, const QualitySettings& q) {
  Impl& r = *impl_;
  if (!v.hasCamera) {
    r.hasPrevious = false;
    r.clearWindow();
    return;
  }
  const glm::mat4 viewProjection = v.projection * v.view;
  if (!r.hasPrevious || r.previousCamera != v.camera) r.previousViewProjection = viewProjection;
  // A camera standing still smears nothing; only effects with something to do cost a pass.
  const bool moved = r.previousViewProjection != viewProjection;
  const int blur = v.motionBlur && moved && q.blurSamples > 1 ? q.blurSamples : 0;
  const float occlusion = v.ambientOcclusion && q.aoSamples > 0 ? 0.85f : 0.0f;
  const float scale = std::clamp(q.renderScale, kMinRenderScale * kLowRenderScale, kMaxRenderScale);
  const int w = r.windowW, h = r.windowH;
  const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
  const bool finish = blur > 0 || sw != w || sh != h;
  r.uploadBake();
  {
    // A scene's materials are made before its first frame is drawn (after a load, all at once).
    std::vector<const std::string*> names;
    for (const auto* list : {&v.opaque, &v.transparent})
      for (const DrawItem& d : *list)
        if (d.material) names.push_back(d.material);
    r.materials.prepare(names);
  }
  if (r.bakeTex) {
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, r.bakeTex);
    glActiveTexture(GL_TEXTURE0);
  }
  if (finish) {
    r.ensureTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sw, sh);
  const float exposure = std::exp2(std::clamp(v.exposure, -10.0f, 10.0f));
  const Vec3 clear = toDisplay(v.clearColor * exposure);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!finish) r.windowCleared = true;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // A material's textures (units 4 and 5) are read through the quality's sampler.
  glBindSampler(4, q.smoothTexels ? 0 : r.nearestTexels);
  glBindSampler(5, q.smoothTexels ? 0 : r.nearestTexels);

  // Lights past the quality's count are not drawn, whatever the view gathered.
  const int most = std::min(q.maxLights, kMaxLightsHigh);
  const uint32_t usable =
      most >= 32 ? ~0u : (1u << std::min(most, static_cast<int>(v.lights.size()))) - 1u;
  DrawState state;
  bool failed = false;
  int issued = 0;  // draws sent since the frame began
  // Pixels across a unit of the view's tangent, to tell how big a thing is on screen.
  const float pixelsPerRadian = v.projection[1][1] * 0.5f * static_cast<float>(sh);
  // What a draw takes: its program, mesh and material, worked out for every item before any is
  // drawn, so the pieces of a baked mesh can be gathered into one call.
  struct Choice {
    SceneProgram* program = nullptr;
    const GpuMesh* mesh = nullptr;
    const GpuMaterial* material = nullptr;
    glm::mat3 linear{1.0f};
    float det = 0.0f;
    uint32_t mask = 0;
    bool baked = false;
    int cull = 0;
    int run = -1;  // baked: its run of pieces in this frame's buffer
  };
  auto choose = [&](const DrawItem& d, Choice& c) {  // false: nothing to draw
    c.linear = glm::mat3(d.model);
    c.det = glm::determinant(c.linear);
    if (std::abs(c.det) < 1e-12f) return false;  // scaled flat to nothing
    // Fully self-lit, a mesh shows its own colour whatever lights it.
    c.mask = d.emissive >= 1.0f ? 0u : d.lights & usable;
    const bool instanced = d.instances >= 0;
    c.baked = d.baked >= 0 && r.bakeTex;
    c.material = &r.materials.get(d.material);
    const GpuMaterial& material = *c.material;
    // Turned and curved shapes blend the textures of three axes; flat-faced ones (boxes, and
    // the kit's rounded boxes, outlines and labels, whose narrow bevels hide the change of
    // axis) read theirs along the axis each face looks along, found at its corners.
    const engine::Primitive shape = d.primitive;
    const bool round = shape == engine::Primitive::Sphere || shape == engine::Primitive::Capsule ||
                       shape == engine::Primitive::Cylinder || shape == engine::Primitive::Lathe ||
                       shape == engine::Primitive::Tube;
    const SceneVariant variant = d.shade     ? kShade
                                 : instanced ? kInstanced
                                 : !c.baked  ? round && material.albedo ? kPlainRound : kPlain
                                 : d.primitive == engine::Primitive::Cylinder ? kBakedRound
                                                                              : kBaked;
    // How many pixels across its radius the mesh covers. Small on screen, a shape is drawn in
    // fewer facets, and lit at its corners rather than at every pixel: a software rasteriser
    // shades a block of pixels for each triangle that touches it, so tiny triangles cost many
    // times their area, and each lamp at each pixel costs it dearly.
    const float pixels = d.radius * pixelsPerRadian / std::max(d.distance, 1e-3f);
    const bool coarse = !instanced && pixels < kCoarseBelowPixels;
    c.mesh = d.kit >= 0 ? &r.kitMesh(d.kit, coarse)
             : coarse   ? &r.coarseMeshes[static_cast<int>(d.primitive)]
                        : &r.meshes[static_cast<int>(d.primitive)];
    // A flat mesh seen from its back is lit from its back: told at each pixel. One lit by no
    // lamp at all looks the same either way.
    const bool vertexLight = (variant == kPlain || variant == kPlainRound) &&
                             (!c.mask || (!c.mesh->twoSided && pixels < q.pixelLightsAbove));
    const bool relief = q.detail && material.detail && material.mapping.w > 0.0f;
    const Nearness near = nearness(d.distance, d.radius, relief);
    // Lit at its corners, a mesh takes the program for its lamps rounded up to a step, the
    // slots past them dark. A software rasteriser makes machine code of each program the
    // first time it draws with it, some milliseconds each, all in a night's first frame;
    // a dark slot costs a few sums at each corner.
    const int lights = std::popcount(c.mask);
    const int slots = vertexLight
                          ? std::max(kVertexLightStep, (lights + kVertexLightStep - 1) /
                                                           kVertexLightStep * kVertexLightStep)
                          : lights;
    c.program = r.sceneProgram(slots, variant, vertexLight, near);
    if (!c.program) {
      failed = true;
      return false;
    }
    // The view's z flip mirrors every triangle; a mirrored object mirrors it back.
    c.cull = c.mesh->twoSided && !instanced ? 0 : c.det > 0 ? 1 : 2;
    return true;
  };

  // The baked pieces, gathered into runs: every piece of one mesh that one program draws the
  // same way, in one list, is a copy in one call, made where its first piece falls in the
  // list's order (near to far for the solid meshes, whose pieces hardly hide one another; what
  // is see-through is never baked).
  struct Run {
    GLintptr offset = 0;  // in floats, into the pieces' buffer
    GLsizei count = 0;
    bool drawn = false;
  };
  std::vector<Run> runs;
  std::vector<Vec3> corners;  // low and high, run after run
  std::vector<Choice> choices[3];
  const std::vector<DrawItem>* lists[3] = {&v.opaque, &v.shades, &v.transparent};
  {
    std::map<std::tuple<int, int, const SceneProgram*, const GpuMesh*, uint32_t, int>, int> runOf;
    std::vector<std::vector<const DrawItem*>> members;  // each run's pieces
    for (int l = 0; l < 3; ++l) {
      const auto& list = *lists[l];
      choices[l].resize(list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        Choice& c = choices[l][i];
        if (!choose(list[i], c) || !c.baked) continue;
        const int next = static_cast<int>(members.size());
        c.run = runOf.try_emplace({l, list[i].baked, c.program, c.mesh, c.mask, c.cull}, next)
                    .first->second;
        if (c.run == next) members.emplace_back();
        members[static_cast<size_t>(c.run)].push_back(&list[i]);
      }
    }
    runs.resize(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
      runs[k].offset = static_cast<GLintptr>(corners.size() * 3);
      runs[k].count = static_cast<GLsizei>(members[k].size());
      for (const DrawItem* d : members[k]) {
        corners.push_back(d->pieceLow);
        corners.push_back(d->pieceHigh);
      }
    }
    if (!corners.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, r.pieceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec3)),
                   corners.data(), GL_STREAM_DRAW);
    }
  }

  auto draw = [&](const DrawItem& d, const Choice& c) {
    if (!c.program) return;
    const bool instanced = d.instances >= 0;
    const bool baked = c.baked;
    const uint32_t mask = c.mask;
    const GpuMaterial& material = *c.material;
    const GpuMesh& m = *c.mesh;
    Run* run = c.run >= 0 ? &runs[static_cast<size_t>(c.run)] : nullptr;
    if (run && run->drawn) return;  // went with the run's first piece
    SceneProgram* p = c.program;
    if (state.program != p) {
      glUseProgram(p->id);
      state.program = p;
    }
    if (p->frame != r.frame) {  // first use this frame
      p->frame = r.frame;
      p->lightSet = ~mask;  // forces the lights below
      glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(p->ambient, 1, glm::value_ptr(v.ambient));
      glUniform3fv(p->eye, 1, glm::value_ptr(v.eye));
      glUniform3fv(p->fogColor, 1, glm::value_ptr(v.fogColor));
      glUniform1f(p->fogDensity, v.fogDensity);
      glUniform1f(p->exposure, exposure);
      glUniform1f(p->vignette, v.vignette);
      glUniform2f(p->targetSize, static_cast<float>(sw), static_cast<float>(sh));
      if (p->occlusion >= 0) glUniform1f(p->occlusion, occlusion);
    }
    if (p->lightSet != mask && p->lights > 0) {
      const LightSlots slots(v.lights, mask, p->lights);
      glUniform4fv(p->lightPosition, slots.count, glm::value_ptr(slots.position[0]));
      glUniform4fv(p->lightDirection, slots.count, glm::value_ptr(slots.direction[0]));
      glUniform3fv(p->lightColor, slots.count, glm::value_ptr(slots.color[0]));
      glUniform2fv(p->lightCone, slots.count, glm::value_ptr(slots.cone[0]));
    }
    p->lightSet = mask;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(c.linear));
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(baked ? d.whole : d.model));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // A material gives the colour unless it takes the mesh's; the mesh's alpha always counts.
    const Vec4 color =
        material.meshColor ? d.color * Vec4(material.tint, 1.0f) : Vec4(material.tint, d.color.a);
    glUniform4fv(p->color, 1, glm::value_ptr(color));
    glUniform1f(p->emissive, std::max(d.emissive, material.emissive));
    const Vec3 scale(glm::length(Vec3(d.whole[0])), glm::length(Vec3(d.whole[1])),
                     glm::length(Vec3(d.whole[2])));
    glUniform3fv(p->scale, 1, glm::value_ptr(glm::max(scale, Vec3(1e-6f))));
    glUniform4fv(p->mapping, 1, glm::value_ptr(material.mapping));
    glUniform1f(p->gloss, material.gloss);
    if (!baked) {
      glUniform3fv(p->pieceLow, 1, glm::value_ptr(d.pieceLow));
      glUniform3fv(p->pieceHigh, 1, glm::value_ptr(d.pieceHigh));
    }
    const GLuint albedo = material.albedo ? material.albedo : r.materials.whiteTexture();
    const GLuint detail = material.detail ? material.detail : r.materials.flatTexture();
    if (albedo != r.boundAlbedo || detail != r.boundDetail) {
      glActiveTexture(GL_TEXTURE4);
      glBindTexture(GL_TEXTURE_2D, r.boundAlbedo = albedo);
      glActiveTexture(GL_TEXTURE5);
      glBindTexture(GL_TEXTURE_2D, r.boundDetail = detail);
      glActiveTexture(GL_TEXTURE0);
    }
    if (baked) glUniform4fv(p->faceRect, 6, glm::value_ptr(r.bake.faces(d.baked).rect[0]));
    if (c.cull != state.cull) {
      if (c.cull == 0) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(c.cull == 1 ? GL_CW : GL_CCW);
      }
      state.cull = c.cull;
    }
    if (run) {
      run->drawn = true;
      if (state.vao != m.pieceVao) glBindVertexArray(state.vao = m.pieceVao);
      glBindBuffer(GL_ARRAY_BUFFER, r.pieceVbo);
      const auto at = [&](int k) {
        return reinterpret_cast<const void*>((run->offset + k * 3) * sizeof(float));
      };
      glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), at(0));
      glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), at(1));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, run->count);
    } else if (instanced) {
      const auto& offsets = v.instances[static_cast<size_t>(d.instances)];
      glUniform3fv(p->instanceScale, 1, glm::value_ptr(d.instanceScale));
      glBindBuffer(GL_ARRAY_BUFFER, r.instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(Vec3)),
                   offsets.data(), GL_STREAM_DRAW);
      if (state.vao != r.instanceVao) glBindVertexArray(state.vao = r.instanceVao);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(offsets.size()));
    } else {
      if (state.vao != m.vao) glBindVertexArray(state.vao = m.vao);
      glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (++issued % kDrawsPerFlush == 0) glFlush();
  };
  auto drawList = [&](int l) {
    for (size_t i = 0; i < lists[l]->size(); ++i) draw((*lists[l])[i], choices[l][i]);
  };
  glDisable(GL_BLEND);
  drawList(0);
  if (!v.shades.empty()) {
    // Shade darkens what is under it: black, its strength as alpha, depth kept as it was.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawList(1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  if (!v.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawList(2);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindSampler(4, 0);
  glBindSampler(5, 0);
  glBindVertexArray(0);
  if (failed) {
    r.clearWindow();
    return;
  }

  if (finish) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    const PostProgram* pp = r.finishProgram(blur);
    if (!pp) r.clearWindow();
    if (pp) {
      r.windowCleared = true;
      glUseProgram(pp->id);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, r.depthTex);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, r.colorTex);
      glUniform1i(pp->scene, 0);
      glUniform1i(pp->depth, 1);
      const glm::mat4 inverse = glm::inverse(viewProjection);
      glUniformMatrix4fv(pp->inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
      glUniformMatrix4fv(pp->previousViewProjection, 1, GL_FALSE,
                         glm::value_ptr(r.previousViewProjection));
      // Without smoothed texels the scene is scaled up texel by texel too: square, sharp
      // pixels, and a quarter of the reads of the pass that covers the whole window.
      if (!q.smoothTexels) glBindSampler(0, r.nearestScene);
      glBindVertexArray(r.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      glBindSampler(0, 0);
    }
  }

  r.previousViewProjection = viewProjection;
  r.previousCamera = v.camera;
  r.hasPrevious = true;
}

void Renderer::endFrame() {
  Impl& r = *impl_;
  // Subtitles change line by line; a texture unused for a few seconds is not coming back soon.
  for (auto it = r.textCache.begin(); it != r.textCache.end();) {
    if (r.frame - it->second.lastUsed > 180) {
      glDeleteTextures(1, &it->second.texture);
      it = r.textCache.erase(it);
    } else {
      ++it;
    }
  }
  // The rest of the frame goes on now, to be drawn while the next one's view is gathered.
  glFlush();
}

// Returns the window as packed RGB with the top row first, the order encodePng takes.
std::vector<uint8_t> Renderer::readPixels(int& w, int& h) {
  w = impl_->windowW;
  h = impl_->windowH;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 3);
  // If nothing was drawn this frame, this gives a black picture instead of undefined pixels.
  impl_->clearWindow();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL pads rows to 4 bytes by default: a row 5 pixels wide would take 16 bytes instead of 15 and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // GL counts rows from the bottom.
  std::vector<uint8_t> flipped(rows.size());
  const size_t stride = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.begin() + static_cast<long>(stride * (h - 1 - y)), stride,
                flipped.begin() + static_cast<long>(stride * y));
  return flipped;
}

}  // namespace dh::frontend
