/*
 * Draws text with SDL_ttf and keeps just the alpha of the result as one coverage byte a pixel,
 * leaving colour to whoever draws it. Fonts are opened on first use of a size and kept until the
 * object goes. A successful open() must come before the other calls, since it starts the library
 * and sets the path they load from.
 */
#include "frontend/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

namespace dh::frontend {

struct TextRaster::Impl {
  std::string path;
  bool started = false;
  std::map<int, TTF_Font*> fonts;

  TTF_Font* font(int size) {
    // Clamped before the lookup, so sizes 1 and 4 share one entry.
    size = std::clamp(size, 4, 400);
    auto it = fonts.find(size);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    // A failed open is stored as null too, so this size is not tried again.
    fonts[size] = f;
    return f;
  }
  ~Impl() {
    for (auto& [size, f] : fonts)
      if (f) TTF_CloseFont(f);
    // Comes after the fonts are closed, as they need the library running, and is skipped if it
    // never started.
    if (started) TTF_Quit();
  }
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {}
TextRaster::~TextRaster() = default;

bool TextRaster::open(const std::string& fontPath, std::string* error) {
  if (!impl_->started) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    impl_->started = true;
  }
  impl_->path = fontPath;
  // Loading one size proves the file is usable; the font stays cached.
  if (!impl_->font(24)) {
    if (error) *error = "cannot open the font " + fontPath + ": " + TTF_GetError();
    return false;
  }
  return true;
}

int TextRaster::lineHeight(int pixelSize) {
  TTF_Font* f = impl_->font(pixelSize);
  // Without a font the pixel size stands in, so layout still gets a height.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

TextBitmap TextRaster::render(std::string_view utf8, int pixelSize, int wrapWidth,
                              TextAlignment align) {
  TextBitmap out;
  TTF_Font* f = impl_->font(pixelSize);
  if (!f || utf8.empty()) return out;
  TTF_SetFontWrappedAlign(f, align == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER);
  // SDL_ttf wants a terminated string, which a view does not promise.
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  // The UTF8 variants: the plain Text ones read Latin-1 and would garble ’ and …
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                  static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!s) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 on any machine. Rows are stepped
    // by pitch, which may exceed width times 4.
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<size_t>(y) * out.width + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace dh::frontend
