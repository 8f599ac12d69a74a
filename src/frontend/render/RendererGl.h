// Inside the renderer: the GL objects it owns. Only the renderer's own files include this.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/mat4x4.hpp>
#include <map>
#include <string>
#include <vector>

#include "frontend/render/Gl.h"
#include "frontend/render/LightBake.h"
#include "frontend/render/MeshKit.h"
#include "frontend/render/Renderer.h"
#include "frontend/render/SceneView.h"
#include "frontend/render/materials/MaterialCache.h"

namespace dh::frontend {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // A primitive's vertices again with a part of the unit box a copy, for baked pieces.
  GLuint pieceVao = 0;
  GLsizei indexCount = 0;
  bool twoSided = false;
};

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;
  long lastUsed = 0;
};

// A lit-scene program and where its uniforms are, found once when it is linked.
struct SceneProgram {
  GLuint id = 0;
  GLint viewProjection = -1, ambient = -1, eye = -1, fogColor = -1, fogDensity = -1;
  GLint exposure = -1, vignette = -1, targetSize = -1;
  GLint model = -1, normalMatrix = -1, color = -1, emissive = -1, instanceScale = -1;
  GLint lightPosition = -1, lightDirection = -1, lightColor = -1, lightCone = -1;
  GLint faceRect = -1, pieceLow = -1, pieceHigh = -1, lightmap = -1, occlusion = -1;
  GLint scale = -1, mapping = -1, gloss = -1;
  int lights = 0;         // its light slots, all set whenever its lights change
  long frame = -1;        // the frame its per-frame uniforms were last set for
  uint32_t lightSet = 0;  // the lights its slots hold this frame
};

// The full-screen finish: it smears motion and copies a scaled scene to the window.
struct PostProgram {
  GLuint id = 0;
  GLint scene = -1, depth = -1, inverseViewProjection = -1, previousViewProjection = -1;
};

// How a mesh is drawn: lit forward (a round or kit shape with its texture blended from three
// axes), many copies at once, a contact shade, or from the light map.
enum SceneVariant { kPlain, kPlainRound, kInstanced, kShade, kBaked, kBakedRound, kVariants };

struct Renderer::Impl {
  GLuint shapeProgram = 0;
  GLint shapeRect = -1, shapeViewport = -1, shapeColor = -1, shapeMode = -1, shapeRadius = -1;
  GLint shapeText = -1;
  // By variant, where the lights are worked out (0 each pixel, 1 each corner), nearness, and
  // light count: each runs exactly as many lights as its slots.
  SceneProgram scenePrograms[kVariants][2][kNearnesses][kMaxLightsHigh + 1];
  std::map<int, PostProgram> finishPrograms;    // by BLUR_SAMPLES
  std::string programError;                     // the first program that failed, reported once
  std::map<int, GpuMesh> meshes, coarseMeshes;  // by Primitive
  MeshKit kit;                                  // the kit's shapes, built as scenes show them
  MaterialCache materials;                      // textures by material name, made as shown
  GLuint boundAlbedo = 0, boundDetail = 0;      // on units 4 and 5
  GLuint nearestTexels = 0;                     // the sampler of QualitySettings::smoothTexels
  GLuint nearestScene = 0;                      // the same for the finish's reads of the scene
  // By kit shape, uploaded when first drawn; a shape without a coarse form has none (vao 0).
  // A deque, so a shape uploaded while a frame's draws are chosen leaves the ones chosen before
  // it where they were.
  std::deque<GpuMesh> kitMeshes, kitCoarse;
  GLuint instanceVao = 0, instanceVbo = 0;  // the box with a per-copy offset
  GLuint pieceVbo = 0;                      // this frame's baked pieces: low and high corners
  GLuint emptyVao = 0;                      // the full-screen triangle needs no vertices
  GLuint quadVao = 0, quadVbo = 0;

  // The off-screen target of the scene pass, at the render scale's size.
  GLuint fbo = 0, colorTex = 0, depthTex = 0;
  int targetW = 0, targetH = 0;
  // The light map of the still meshes and the bake behind it.
  LightBake bake;
  GLuint bakeTex = 0;

  int windowW = 1, windowH = 1;
  bool windowCleared = false;
  long frame = 0;
  bool hasPrevious = false;
  glm::mat4 previousViewProjection{1.0f};
  const void* previousCamera = nullptr;

  TextRaster text;
  bool fontOpen = false;
  std::map<std::string, TextTexture> textCache;

  ~Impl();
  SceneProgram* sceneProgram(int lights, SceneVariant variant, bool vertexLight, Nearness near);
  const PostProgram* finishProgram(int blurSamples);
  void ensureTarget(int w, int h);
  void uploadBake();
  void clearWindow();  // the window's first clear this frame, unless it had one
  const GpuMesh& kitMesh(int shape, bool coarse);
  const TextTexture* textTexture(const std::string& utf8, int px, int wrap, TextAlignment align);
  void shape(const UiBox& box, Vec4 color, int mode, float radius);
};

// Compiles with the version line and `defines` put in front of both sources.
GLuint buildProgram(const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error);

}  // namespace dh::frontend
