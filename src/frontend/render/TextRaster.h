// Text turned into coverage bitmaps with SDL_ttf and the DejaVu font: UTF-8 throughout, so
// "I’ll" and "…" come out as written, wrapped to a width for multi-line subtitles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dh::frontend {

inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlignment { Left, Center, Right };

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // one byte a pixel, top row first
};

class TextRaster {
 public:
  TextRaster();
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // Starts SDL_ttf and checks the font opens; false with `error` set if not.
  bool open(const std::string& fontPath, std::string* error);
  // `wrapWidth` 0 breaks lines only at newlines. An empty text gives an empty bitmap.
  TextBitmap render(std::string_view utf8, int pixelSize, int wrapWidth, TextAlignment align);
  // The height of a line at this size, for laying out boxes before rendering.
  int lineHeight(int pixelSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh::frontend
