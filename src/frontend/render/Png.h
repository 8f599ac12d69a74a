// A small PNG writer for screenshots: 8-bit RGB or RGBA, filter none, stored (uncompressed)
// deflate blocks. Bigger files than a real compressor makes, but no library is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dh::frontend {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// `pixels` holds `height` rows of `width` × `channels` bytes, top row first. Channels: 3 or 4.
// Throws std::invalid_argument for an empty or impossible image.
std::vector<uint8_t> encodePng(int width, int height, int channels, const uint8_t* pixels);

// Writes through a temporary file renamed into place, so a failed write leaves no half image.
// Returns false with `error` set when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error);

}  // namespace dh::frontend
