// GLSL 3.30 sources of the renderer's programs: the lit scene (with fog, exposure, vignette and,
// from the light map, the still lamps and the occlusion), the full-screen finish (motion blur,
// scaling up), and flat 2D shapes and text. The renderer puts the version line and the defines
// in front (LIGHT_COUNT, INSTANCED, BAKED, ROUND and BLEND for the scene, BLUR_SAMPLES for the
// finish, 0 leaving the effect out).
#pragma once

namespace dh::frontend::shaders {

// How a material's texture is laid on a mesh; put in front of both scene stages.
extern const char* const kSceneMapping;
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;

}  // namespace dh::frontend::shaders
