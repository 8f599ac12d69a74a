// GLSL 3.30 sources of the renderer's programs: the lit scene (with exposure and vignette), the
// full-screen finish (ambient occlusion, motion blur), and flat 2D shapes and text. The
// renderer puts the version line and the defines in front (LIGHT_COUNT for the scene,
// AO_SAMPLES and BLUR_SAMPLES for the finish, 0 leaving the effect out).
#pragma once

namespace dh::frontend::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;

}  // namespace dh::frontend::shaders
