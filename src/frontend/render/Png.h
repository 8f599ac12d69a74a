// Screenshots as PNG files: 8-bit RGB or RGBA, compressed by libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dh::frontend {

// `pixels` holds `height` rows of `width` × `channels` bytes, top row first. Channels: 3 or 4.
// Throws std::invalid_argument for an empty or impossible image, std::runtime_error when the
// encoder fails.
std::vector<uint8_t> encodePng(int width, int height, int channels, const uint8_t* pixels);

// Writes through a temporary file renamed into place, so a failed write leaves no half image.
// Returns false with `error` set when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error);

}  // namespace dh::frontend
