// The OpenGL 3.3 renderer: the lit scene in one pass (still meshes from the light map, with
// their occlusion, fog, post-exposure and vignette), through an off-screen buffer and a
// full-screen finish only when motion blur has something to smear or the scene is drawn smaller
// than the window, then flat 2D shapes and text on top. Needs a current GL 3.3 core context; no
// GL type leaves this class.
#pragma once

#include <cstdint>
#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "frontend/render/TextRaster.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/UiLayout.h"

namespace dh::frontend {

struct SceneView;
class LightBake;
class MeshKit;

// Quality 0 has fewer lights, each at the meshes' corners, no relief, no ambient occlusion, a
// cheaper blur and the view drawn at half the render scale. The occlusion is baked
// with the still lamps' light; `aoSamples` 0 leaves it out.
// Light to the screen: the scene's colours (0..1 after exposure) are raised to this power, which
// lifts the darks more than the lights (25/32: the shader makes it of square roots).
inline constexpr float kDisplayPower = 0.78125f;
inline Vec3 toDisplay(Vec3 c) {
  return glm::pow(glm::clamp(c, Vec3(0), Vec3(1)), Vec3(kDisplayPower));
}

inline constexpr float kLowRenderScale = 0.5f;

struct QualitySettings {
  int maxLights = 16;
  int aoSamples = 8;
  int blurSamples = 8;
  // Lamps that light what moves and the furniture are worked out at each pixel only on a mesh
  // whose radius covers more pixels than this, elsewhere at its corners.
  float pixelLightsAbove = 160.0f;
  bool detail = true;  // the relief of walls, floors and wood
  // Texels blended with their neighbours; without, each pixel takes the nearest texel of the
  // nearest mip level: a quarter of the reads, and a harder, blockier surface up close. A view
  // drawn smaller is then scaled up texel by texel as well.
  bool smoothTexels = true;
  // The share of the window's pixels (each way) the 3D view is drawn at and scaled up from;
  // text and shapes are always drawn at the window's own. The quality's own share, which the
  // player's render scale multiplies: the lowest draws the view at half each way, a quarter of
  // the pixels, since a slow machine spends most of a frame on them.
  float renderScale = 1.0f;
  static QualitySettings forLevel(int level);
};

// How near a mesh is decides what its pixels pay for. Up close it is shaded in full: its fog
// at each pixel, and its relief, which fades out from kReliefFadesFrom metres and is gone at
// kReliefGoneAt, where its texels grow smaller than a pixel. A mesh wholly further off than that
// has its fog found at its corners, where a surface the size of a floor's piece (radius up to
// kCornerFogRadius) strays by a few hundredths at most; a bigger one keeps its fog at each
// pixel. Far meshes never show relief, so the fade has ended wherever a far piece meets a near.
enum Nearness { kFar, kNear, kNearRelief, kNearnesses };
inline constexpr float kReliefFadesFrom = 2.5f, kReliefGoneAt = 4.5f, kCornerFogRadius = 4.0f;
// For a mesh whose bounding sphere has this radius and centre this far from the eye, and
// whether its material has relief at this quality.
inline Nearness nearness(float distance, float radius, bool relief) {
  if (distance - radius >= kReliefGoneAt && radius <= kCornerFogRadius) return kFar;
  return relief ? kNearRelief : kNear;
}

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the programs and builds the meshes; false with `error` set on failure.
  bool init(std::string* error);
  // The material library meshes name; without one (or for a name it lacks) a mesh is drawn in
  // its colour.
  bool loadMaterials(const std::string& path, std::string* error);
  // The folder the materials' textures and the light maps are kept in between runs; empty:
  // none (each run makes them afresh).
  void setCacheFolder(const std::string& folder);
  // Begins making the textures of these materials (the loaded scene's) while the rest of the
  // program starts: its first frame then finds them made.
  void prefetchMaterials(const std::vector<std::string>& names);
  // The font for text; without one, text is simply not drawn.
  bool openFont(const std::string& path, std::string* error);

  // Starts a frame for a drawable of this many pixels.
  void beginFrame(int widthPx, int heightPx);
  // The scene and its finish.
  void drawScene(const SceneView& view, const QualitySettings& quality);
  // Forgets the last frame's camera, so a cut does not smear as motion.
  void resetMotion();
  // The light map's bake, for the view to be gathered with (buildSceneView).
  LightBake& bake();
  // The kit's shapes, for the view to be gathered with (buildSceneView); labels use the font.
  MeshKit& kit();

  // ---- 2D, in window pixels, origin top-left ----
  void drawBox(const UiBox& box, Vec4 color, float cornerRadius = 0.0f);
  void drawDisc(Vec2 center, float radius, Vec4 color);
  void drawRing(Vec2 center, float radius, float thickness, Vec4 color);
  // Draws `utf8` inside `box`, wrapped to its width, centred vertically; returns the box the
  // text itself took (empty if nothing was drawn). `backing` > 0 draws a box of that alpha
  // behind the text first.
  UiBox drawText(const std::string& utf8, const UiBox& box, float pixelSize, TextAlignment align,
                 Vec4 color, float backing = 0.0f);
  // The size text would take when wrapped to `wrapWidth` (0: no wrapping).
  Vec2 measureText(const std::string& utf8, float pixelSize, float wrapWidth);

  // Drops text textures not drawn for a while and sends the frame's last draws on.
  void endFrame();
  // The window's pixels as RGB rows, top row first.
  std::vector<uint8_t> readPixels(int& widthPx, int& heightPx);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::frontend
