// GLSL 3.30 sources of the renderer's programs: the lit scene (with exposure and vignette), the
// half-size ambient occlusion, the full-screen finish (its upsample, motion blur, scaling up),
// and flat 2D shapes and text. The renderer puts the version line and the defines in front
// (LIGHT_COUNT and INSTANCED for the scene, AO_SAMPLES for the occlusion, AO_UPSAMPLE and
// BLUR_SAMPLES for the finish, 0 leaving the effect out).
#pragma once

namespace dh::frontend::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kPostVertex;
extern const char* const kOcclusionFragment;
extern const char* const kPostFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;

}  // namespace dh::frontend::shaders
