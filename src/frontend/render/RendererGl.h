// Inside the renderer: the GL objects it owns. Only the renderer's own files include this.
#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <map>
#include <string>

#include "frontend/render/Renderer.h"

namespace dh::frontend {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool twoSided = false;
};

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;
  long lastUsed = 0;
};

struct Renderer::Impl {
  GLuint shapeProgram = 0;
  std::map<int, GLuint> scenePrograms;  // by light count
  std::map<int, GLuint> postPrograms;   // by AO_SAMPLES × 100 + BLUR_SAMPLES
  std::string programError;             // the first program that failed, reported once
  std::map<int, GpuMesh> meshes;        // by Primitive
  GLuint emptyVao = 0;                  // the full-screen triangle needs no vertices
  GLuint quadVao = 0, quadVbo = 0;

  // The off-screen target of the scene pass.
  GLuint fbo = 0, colorTex = 0, depthTex = 0;
  int targetW = 0, targetH = 0;

  int windowW = 1, windowH = 1;
  long frame = 0;
  bool hasPrevious = false;
  glm::mat4 previousViewProjection{1.0f};
  const void* previousCamera = nullptr;

  TextRaster text;
  bool fontOpen = false;
  std::map<std::string, TextTexture> textCache;

  ~Impl();
  GLuint sceneProgram(int lights);
  GLuint postProgram(int aoSamples, int blurSamples);
  void ensureTarget(int w, int h);
  std::map<std::string, GLint> uniforms;
  GLint uniform(GLuint program, const char* name);
  const TextTexture* textTexture(const std::string& utf8, int px, int wrap, TextAlignment align);
  void shape(const UiBox& box, Vec4 color, int mode, float radius);
};

// Compiles with the version line and `defines` put in front of both sources.
GLuint buildProgram(const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error);

}  // namespace dh::frontend
