/*
 * Draws the flat 2D layer in window pixels: boxes, discs, rings and text all end in one quad drawn
 * by Impl::shape, with a mode number choosing how it is filled. Text is first turned into a
 * coverage texture by textTexture, which caches it by size, wrap, alignment and string, so
 * measuring and drawing share the work. Both need the GL context current, and text yields nothing
 * until a font is open.
 */
#include <algorithm>
#include <cmath>

#include "frontend/render/RendererGl.h"

namespace dh::frontend {

// Mode 0 is a box or disc, 1 is text and 2 is a ring, for which `radius` carries the thickness.
// Blending is on and depth testing off, so later calls paint over earlier ones.
void Renderer::Impl::shape(const UiBox& box, Vec4 color, int mode, float radius) {
  clearWindow();
  const GLuint p = shapeProgram;
  glUseProgram(p);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glUniform4f(shapeRect, box.x, box.y, box.w, box.h);
  glUniform2f(shapeViewport, static_cast<float>(windowW), static_cast<float>(windowH));
  glUniform4f(shapeColor, color.r, color.g, color.b, color.a);
  glUniform1i(shapeMode, mode);
  glUniform1f(shapeRadius, radius);
  glUniform1i(shapeText, 0);
  glBindVertexArray(quadVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

const TextTexture* Renderer::Impl::textTexture(const std::string& utf8, int px, int wrap,
                                               TextAlignment align) {
  if (!fontOpen || utf8.empty()) return nullptr;
  // The string goes last, after the numbers, so a '/' inside it cannot make two keys collide.
  const std::string key = std::to_string(px) + '/' + std::to_string(wrap) + '/' +
                          std::to_string(static_cast<int>(align)) + '/' + utf8;
  auto it = textCache.find(key);
  if (it != textCache.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TextBitmap b = text.render(utf8, px, wrap, align);
  if (b.width <= 0 || b.height <= 0) return nullptr;
  TextTexture t;
  t.width = b.width;
  t.height = b.height;
  t.lastUsed = frame;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Rows are packed one byte per pixel; with GL's default alignment of 4, a 5-pixel row would be
  // read as 8 bytes and the text would skew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, b.width, b.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               b.coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Map nodes do not move, so the pointer survives later insertions and lasts until its entry is
  // erased.
  return &(textCache[key] = t);
}

void Renderer::drawBox(const UiBox& box, Vec4 color, float cornerRadius) {
  if (color.a <= 0.0f || box.w <= 0 || box.h <= 0) return;
  impl_->shape(box, color, 0, cornerRadius);
}

void Renderer::drawDisc(Vec2 c, float radius, Vec4 color) {
  impl_->shape({c.x - radius, c.y - radius, radius * 2, radius * 2}, color, 0, radius);
}

void Renderer::drawRing(Vec2 c, float radius, float thickness, Vec4 color) {
  impl_->shape({c.x - radius, c.y - radius, radius * 2, radius * 2}, color, 2, thickness);
}

namespace {
int pixels(float size) { return std::max(4, static_cast<int>(std::lround(size))); }
int wrapOf(float w) { return std::max(0, static_cast<int>(std::floor(w))); }
}  // namespace

Vec2 Renderer::measureText(const std::string& utf8, float pixelSize, float wrapWidth) {
  const TextTexture* t =
      impl_->textTexture(utf8, pixels(pixelSize), wrapOf(wrapWidth), TextAlignment::Center);
  return t ? Vec2(t->width, t->height) : Vec2(0, 0);
}

UiBox Renderer::drawText(const std::string& utf8, const UiBox& box, float pixelSize,
                         TextAlignment align, Vec4 color, float backing) {
  if (color.a <= 0.0f) return {};
  const TextTexture* t = impl_->textTexture(utf8, pixels(pixelSize), wrapOf(box.w), align);
  if (!t) return {};
  // Whole pixels keep the glyphs sharp.
  float x = box.x;
  if (align == TextAlignment::Center) x = box.x + (box.w - t->width) * 0.5f;
  if (align == TextAlignment::Right) x = box.x + box.w - t->width;
  const float y = box.y + (box.h - t->height) * 0.5f;
  // A 41-pixel text centred in a box at x 10, 100 wide, starts at 39.5 and is moved to 40.
  const UiBox at{std::round(x), std::round(y), static_cast<float>(t->width),
                 static_cast<float>(t->height)};
  if (backing > 0.0f) {
    // At size 20 the pad is 7: 7 pixels left and right, 3.5 above and below.
    const float pad = pixelSize * 0.35f;
    impl_->shape({at.x - pad, at.y - pad * 0.5f, at.w + pad * 2, at.h + pad},
                 {0, 0, 0, backing * color.a}, 0, pad * 0.8f);
  }
  // Unit 0 is the one shape() points its sampler at; a cache hit binds nothing, so the texture is
  // bound here.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t->texture);
  impl_->shape(at, color, 1, 0);
  return at;
}

}  // namespace dh::frontend
