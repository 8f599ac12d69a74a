// GLSL 3.30 sources of the renderer's three programs: the lit scene, the full-screen finish
// (exposure, ambient occlusion, motion blur, vignette), and flat 2D shapes and text.
#pragma once

namespace dh::frontend::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;

}  // namespace dh::frontend::shaders
