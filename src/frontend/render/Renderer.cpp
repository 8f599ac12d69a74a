#include "frontend/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Builtins.h"
#include "frontend/render/Meshes.h"
#include "frontend/render/RendererGl.h"
#include "frontend/render/SceneView.h"
#include "frontend/render/Shaders.h"

namespace dh::frontend {

namespace {

constexpr engine::Primitive kPrimitives[] = {
    engine::Primitive::Box,      engine::Primitive::Plane,   engine::Primitive::Sphere,
    engine::Primitive::Cylinder, engine::Primitive::Capsule, engine::Primitive::Quad};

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

GpuMesh upload(const MeshData& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)),
               m.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  g.twoSided = m.twoSided;
  return g;
}

}  // namespace

QualitySettings QualitySettings::forLevel(int level) {
  QualitySettings q;
  if (level <= 0) {
    q.maxLights = kMaxLightsLow;
    q.aoSamples = 0;
    q.blurSamples = 5;
  }
  return q;
}

GLuint buildProgram(const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error) {
  const std::string head = "#version 330 core\n" + defines;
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

Renderer::Impl::~Impl() {
  for (auto& [k, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textCache) glDeleteTextures(1, &t.texture);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorTex) glDeleteTextures(1, &colorTex);
  if (depthTex) glDeleteTextures(1, &depthTex);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (quadVao) glDeleteVertexArrays(1, &quadVao);
  if (quadVbo) glDeleteBuffers(1, &quadVbo);
  for (auto* programs : {&scenePrograms, &postPrograms})
    for (auto& [k, p] : *programs)
      if (p) glDeleteProgram(p);
  if (shapeProgram) glDeleteProgram(shapeProgram);
}

namespace {
// Programs come in a few light counts; the unused slots of a bigger one shine with no colour.
int lightBucket(int n) {
  for (int b : {0, 1, 2, 4, 8})
    if (n <= b) return b;
  return kMaxLightsHigh;
}
}  // namespace

GLuint Renderer::Impl::sceneProgram(int lights) {
  const int n = lightBucket(lights);
  auto it = scenePrograms.find(n);
  if (it != scenePrograms.end()) return it->second;
  std::string error;
  const GLuint p = buildProgram(shaders::kSceneVertex, shaders::kSceneFragment,
                                "#define LIGHT_COUNT " + std::to_string(n) + "\n", &error);
  if (!p && programError.empty()) programError = error;
  return scenePrograms[n] = p;
}

GLuint Renderer::Impl::postProgram(int ao, int blur) {
  const int key = ao * 100 + blur;
  auto it = postPrograms.find(key);
  if (it != postPrograms.end()) return it->second;
  std::string error;
  const GLuint p = buildProgram(shaders::kPostVertex, shaders::kPostFragment,
                                "#define AO_SAMPLES " + std::to_string(ao) +
                                    "\n#define BLUR_SAMPLES " + std::to_string(blur) + "\n",
                                &error);
  if (!p && programError.empty()) programError = error;
  return postPrograms[key] = p;
}

GLint Renderer::Impl::uniform(GLuint program, const char* name) {
  const std::string key = std::to_string(program) + ':' + name;
  auto it = uniforms.find(key);
  if (it != uniforms.end()) return it->second;
  const GLint at = glGetUniformLocation(program, name);
  uniforms[key] = at;
  return at;
}

void Renderer::Impl::ensureTarget(int w, int h) {
  if (fbo && w == targetW && h == targetH) return;
  if (!fbo) glGenFramebuffers(1, &fbo);
  if (!colorTex) glGenTextures(1, &colorTex);
  if (!depthTex) glGenTextures(1, &depthTex);
  targetW = w;
  targetH = h;
  // Exposure is applied as the scene is shaded, so eight bits a channel are enough here.
  glBindTexture(GL_TEXTURE_2D, colorTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, depthTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
  Impl& r = *impl_;
  // The programs every frame may need are built now, so a broken driver shows at start-up.
  r.shapeProgram = buildProgram(shaders::kShapeVertex, shaders::kShapeFragment, "", error);
  if (!r.shapeProgram) return false;
  for (int lights : {0, 1, 2, 4, 8, kMaxLightsHigh}) r.sceneProgram(lights);
  r.postProgram(QualitySettings{}.aoSamples, QualitySettings{}.blurSamples);
  if (!r.programError.empty()) {
    if (error) *error = r.programError;
    return false;
  }
  for (auto p : kPrimitives) r.meshes[static_cast<int>(p)] = upload(makeMesh(p));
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

bool Renderer::openFont(const std::string& path, std::string* error) {
  impl_->fontOpen = impl_->text.open(path, error);
  return impl_->fontOpen;
}

void Renderer::beginFrame(int w, int h) {
  impl_->windowW = std::max(1, w);
  impl_->windowH = std::max(1, h);
  ++impl_->frame;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, impl_->windowW, impl_->windowH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::resetMotion() { impl_->hasPrevious = false; }

void Renderer::drawScene(const SceneView& v, const QualitySettings& q) {
  Impl& r = *impl_;
  if (!v.hasCamera) {
    r.hasPrevious = false;
    return;
  }
  const glm::mat4 viewProjection = v.projection * v.view;
  if (!r.hasPrevious || r.previousCamera != v.camera) r.previousViewProjection = viewProjection;
  // A camera standing still smears nothing; only effects with something to do cost a pass.
  const bool moved = r.previousViewProjection != viewProjection;
  const int blur = v.motionBlur && moved && q.blurSamples > 1 ? q.blurSamples : 0;
  const int ao = v.ambientOcclusion ? q.aoSamples : 0;
  const bool finish = blur > 0 || ao > 0;
  const int w = r.windowW, h = r.windowH;
  if (finish) {
    r.ensureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, w, h);
  const float exposure = std::exp2(std::clamp(v.exposure, -10.0f, 10.0f));
  const Vec3 clear = glm::clamp(v.clearColor * exposure, Vec3(0), Vec3(1));
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);

  const int lights =
      std::min<int>(static_cast<int>(v.lights.size()), std::min(q.maxLights, kMaxLightsHigh));
  const GLuint p = r.sceneProgram(lights);
  if (!p) return;
  glUseProgram(p);
  glUniformMatrix4fv(r.uniform(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(r.uniform(p, "uAmbient"), 1, glm::value_ptr(v.ambient));
  glUniform3fv(r.uniform(p, "uEye"), 1, glm::value_ptr(v.eye));
  glUniform3fv(r.uniform(p, "uFogColor"), 1, glm::value_ptr(v.fogColor));
  glUniform1f(r.uniform(p, "uFogDensity"), v.fogDensity);
  glUniform1f(r.uniform(p, "uExposure"), exposure);
  glUniform1f(r.uniform(p, "uVignette"), 0.35f);
  glUniform2f(r.uniform(p, "uTargetSize"), static_cast<float>(w), static_cast<float>(h));
  for (int i = 0; i < kMaxLightsHigh; ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    const GLint color = r.uniform(p, ("uLightColor" + at).c_str());
    if (color < 0) break;  // past the program's slots
    if (i >= lights) {
      glUniform3f(color, 0, 0, 0);
      continue;
    }
    const LightItem& l = v.lights[static_cast<size_t>(i)];
    glUniform4f(r.uniform(p, ("uLightPosition" + at).c_str()), l.position.x, l.position.y,
                l.position.z, static_cast<float>(l.kind));
    glUniform4f(r.uniform(p, ("uLightDirection" + at).c_str()), l.direction.x, l.direction.y,
                l.direction.z, l.range);
    glUniform3fv(color, 1, glm::value_ptr(l.color));
    glUniform2f(r.uniform(p, ("uLightCone" + at).c_str()), l.cosOuter, l.cosInner);
  }

  auto draw = [&](const DrawItem& d) {
    const GpuMesh& m = r.meshes[static_cast<int>(d.primitive)];
    const glm::mat3 linear(d.model);
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;  // scaled flat to nothing
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(r.uniform(p, "uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(r.uniform(p, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(r.uniform(p, "uColor"), 1, glm::value_ptr(d.color));
    glUniform1f(r.uniform(p, "uEmissive"), d.emissive);
    if (m.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // The view's z flip mirrors every triangle; a mirrored object mirrors it back.
      glFrontFace(det > 0 ? GL_CW : GL_CCW);
    }
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
  };
  glDisable(GL_BLEND);
  for (const auto& d : v.opaque) draw(d);
  if (!v.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& d : v.transparent) draw(d);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);

  if (finish) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    const GLuint pp = r.postProgram(ao, blur);
    if (pp) {
      glUseProgram(pp);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, r.colorTex);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, r.depthTex);
      glUniform1i(r.uniform(pp, "uScene"), 0);
      glUniform1i(r.uniform(pp, "uDepth"), 1);
      glUniform1f(r.uniform(pp, "uAoRadius"), 0.7f);
      const glm::mat4 inverse = glm::inverse(viewProjection);
      glUniformMatrix4fv(r.uniform(pp, "uInverseViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(inverse));
      glUniformMatrix4fv(r.uniform(pp, "uPreviousViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(r.previousViewProjection));
      glUniform2f(r.uniform(pp, "uProjectionScale"), v.projection[0][0], v.projection[1][1]);
      glUniform1f(r.uniform(pp, "uNear"), v.nearPlane);
      glUniform1f(r.uniform(pp, "uFar"), v.farPlane);
      glUniform2f(r.uniform(pp, "uTexel"), 1.0f / w, 1.0f / h);
      glBindVertexArray(r.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glActiveTexture(GL_TEXTURE0);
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
}

std::vector<uint8_t> Renderer::readPixels(int& w, int& h) {
  w = impl_->windowW;
  h = impl_->windowH;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 3);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
