/*
 * Turns rows of raw pixels into PNG bytes in memory and puts such bytes on disk. The writer runs
 * the encoder first and turns its exceptions into an error string, so a bad image never touches
 * the disk; it then fills a .tmp file beside the target and renames it over the target as the last
 * step.
 */
#include "frontend/render/Png.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace dh::frontend {

std::vector<uint8_t> encodePng(int width, int height, int channels, const uint8_t* pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels)
    throw std::invalid_argument("encodePng: empty image or unsupported channel count");
  // A row's length is a 32-bit count of bytes for the encoder.
  if (width > std::numeric_limits<png_int_32>::max() / channels)
    throw std::invalid_argument("encodePng: image too wide");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The width check above keeps this product within 32 bits. Rows are packed without padding: 5
  // RGB pixels take 15 bytes.
  const png_int_32 stride = width * channels;
  // First the size the file will take, then the file itself.
  png_alloc_size_t size = 0;
  // Given no buffer, libpng only reports a byte count in `size`; the real call must repeat the
  // same pixels, stride and flags for that count to hold.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr))
    throw std::runtime_error(std::string("encodePng: ") + image.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr))
    throw std::runtime_error(std::string("encodePng: ") + image.message);
  out.resize(size);
  return out;
}

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::vector<uint8_t> png;
  try {
    png = encodePng(width, height, channels, pixels);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return fail("cannot write " + temp);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing brings out errors of buffered writes while the temporary can still be removed; the
    // block then closes the stream before the rename.
    f.flush();
    if (!f) {
      f.close();
      std::remove(temp.c_str());
      return fail("cannot write " + temp);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return fail("cannot rename " + temp + " to " + path + ": " + ec.message());
  }
  return true;
}

}  // namespace dh::frontend
