#include "picture/PictureChecks.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace dh::picture {

bool loadPng(const std::string& path, Picture& p, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = image.message;
    return false;
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = p.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  p.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
    why = image.message;
    return false;
  }
  return true;
}

Spread spreadOverPixels(const Picture& p) {
  // Welford's running mean and variance over positions, for luminance and each channel.
  double mean[4] = {}, m2[4] = {};
  long n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.at(x, y);
      const double v[4] = {double(px[0]), double(px[1]), double(px[2]), p.luma(x, y)};
      ++n;
      for (int c = 0; c < 4; ++c) {
        const double d = v[c] - mean[c];
        mean[c] += d / n;
        m2[c] += d * (v[c] - mean[c]);
      }
    }
  Spread s;
  if (n < 2) return s;
  s.luma = std::sqrt(m2[3] / n);
  for (int c = 0; c < 3; ++c) s.channel = std::max(s.channel, std::sqrt(m2[c] / n));
  return s;
}

bool isBlank(const Picture& p) {
  const Spread s = spreadOverPixels(p);
  return s.channel < 4.0 && s.luma < 4.0;
}

namespace {

struct Mark {
  int x0, y0, x1, y1;  // inclusive bounds
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
  double cy() const { return 0.5 * (y0 + y1); }
};

// Marks of one polarity: pixels at least `contrast` brighter (sign +1) or darker (-1) than the
// mean of the square around them, gathered into 8-connected marks.
std::vector<Mark> marks(const std::vector<double>& luma, int w, int h, int radius, int sign) {
  std::vector<double> sum(size_t(w + 1) * (h + 1), 0.0);
  auto S = [&](int x, int y) -> double& { return sum[size_t(y) * (w + 1) + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      S(x + 1, y + 1) = luma[size_t(y) * w + x] + S(x, y + 1) + S(x + 1, y) - S(x, y);
  constexpr double kContrast = 50.0;
  std::vector<uint8_t> ink(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int ax = std::max(0, x - radius), bx = std::min(w, x + radius + 1);
      const int ay = std::max(0, y - radius), by = std::min(h, y + radius + 1);
      const double mean = (S(bx, by) - S(ax, by) - S(bx, ay) + S(ax, ay)) / ((bx - ax) * (by - ay));
      ink[size_t(y) * w + x] = sign * (luma[size_t(y) * w + x] - mean) >= kContrast;
    }
  std::vector<Mark> out;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!ink[start]) continue;
    Mark m{start % w, start / w, start % w, start / w};
    ink[start] = 0;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      m.x0 = std::min(m.x0, x), m.x1 = std::max(m.x1, x);
      m.y0 = std::min(m.y0, y), m.y1 = std::max(m.y1, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int j = ny * w + nx;
          if (ink[j]) ink[j] = 0, stack.push_back(j);
        }
    }
    out.push_back(m);
  }
  return out;
}

// Rows of glyph-like marks, read left to right: a mark joins the row whose last mark it stands
// beside (centres level within half a glyph, heights alike, a gap no wider than a glyph and a
// half).
// A row of text found: its glyphs and the box around them.
struct TextRow {
  int glyphs;
  Mark box;
};

std::vector<TextRow> rows(std::vector<Mark> found, int regionHeight, int minGlyphs) {
  // Only marks of glyph size and shape count: the outline of a box or a bar is not one.
  std::vector<Mark> glyphs;
  for (const Mark& m : found) {
    const bool sized = m.h() >= 6 && m.h() <= std::max(8, regionHeight * 9 / 10) && m.h() <= 240;
    if (sized && m.w() <= 3 * m.h()) glyphs.push_back(m);
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const Mark& a, const Mark& b) { return a.x0 < b.x0; });
  struct Row {
    std::vector<Mark> marks;
    int right = 0;
    double cy = 0, height = 0;
  };
  std::vector<Row> open;
  for (const Mark& g : glyphs) {
    Row* best = nullptr;
    for (Row& r : open) {
      const double hi = std::max<double>(r.height, g.h()), lo = std::min<double>(r.height, g.h());
      const int gap = g.x0 - r.right;
      if (std::abs(g.cy() - r.cy) <= 0.5 * hi && hi <= 3.0 * lo && gap >= -1 && gap <= 1.5 * hi &&
          (!best || r.right > best->right))
        best = &r;
    }
    if (!best) {
      open.push_back({{g}, g.x1, g.cy(), double(g.h())});
      continue;
    }
    best->marks.push_back(g);
    best->right = std::max(best->right, g.x1);
    best->height = std::max<double>(best->height, g.h());
  }
  std::vector<TextRow> out;
  for (const Row& r : open) {
    if (static_cast<int>(r.marks.size()) < minGlyphs) continue;
    // Letters of a line vary in width and are not all hairlines: a row of regular thin
    // stripes is a pattern, not text.
    std::vector<double> aspect;
    for (const Mark& m : r.marks) aspect.push_back(double(m.w()) / m.h());
    std::nth_element(aspect.begin(), aspect.begin() + aspect.size() / 2, aspect.end());
    if (aspect[aspect.size() / 2] < 0.2) continue;
    Mark box = r.marks.front();
    for (const Mark& m : r.marks)
      box = {std::min(box.x0, m.x0), std::min(box.y0, m.y0), std::max(box.x1, m.x1),
             std::max(box.y1, m.y1)};
    out.push_back({static_cast<int>(r.marks.size()), box});
  }
  return out;
}

}  // namespace

TextFound findText(const Picture& p, const Region& r, int minGlyphs) {
  const int x0 = std::clamp(int(r.left * p.width), 0, p.width);
  const int x1 = std::clamp(int(r.right * p.width), 0, p.width);
  const int y0 = std::clamp(int(r.top * p.height), 0, p.height);
  const int y1 = std::clamp(int(r.bottom * p.height), 0, p.height);
  const int w = x1 - x0, h = y1 - y0;
  if (w < 2 || h < 2) return {};
  std::vector<double> luma(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) luma[size_t(y) * w + x] = p.luma(x0 + x, y0 + y);
  const int radius = std::clamp(h / 12, 6, 16);
  // Light text on dark and dark on light (a button's label) are both read. The gaps inside
  // light letters read as dark marks too: where rows of the two readings overlap, the one with
  // more glyphs is the text.
  std::vector<TextRow> all;
  for (int sign : {+1, -1}) {
    std::vector<TextRow> found = rows(marks(luma, w, h, radius, sign), h, minGlyphs);
    all.insert(all.end(), found.begin(), found.end());
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const TextRow& a, const TextRow& b) { return a.glyphs > b.glyphs; });
  std::vector<Mark> taken;
  TextFound t;
  for (const TextRow& r : all) {
    const Mark& b = r.box;
    bool overlaps = false;
    for (const Mark& o : taken)
      overlaps = overlaps || (b.x0 <= o.x1 && o.x0 <= b.x1 && b.y0 <= o.y1 && o.y0 <= b.y1);
    if (overlaps) continue;
    taken.push_back(b);
    t.glyphs += r.glyphs;
    t.longest = std::max(t.longest, r.glyphs);
    ++t.lines;
  }
  return t;
}

double lumaPercentile(const Picture& p, double fraction) {
  std::vector<double> luma;
  luma.reserve(size_t(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) luma.push_back(p.luma(x, y));
  if (luma.empty()) return 0;
  const size_t k = std::min(luma.size() - 1, size_t(std::clamp(fraction, 0.0, 1.0) * luma.size()));
  std::nth_element(luma.begin(), luma.begin() + k, luma.end());
  return luma[k];
}

double textContrast(const Picture& p, const Region& r) {
  auto linear = [](double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  std::vector<double> lum;
  const int x0 = int(r.left * p.width), x1 = int(r.right * p.width);
  const int y0 = int(r.top * p.height), y1 = int(r.bottom * p.height);
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const uint8_t* px = p.at(x, y);
      lum.push_back(0.2126 * linear(px[0]) + 0.7152 * linear(px[1]) + 0.0722 * linear(px[2]));
    }
  if (lum.empty()) return 0;
  std::sort(lum.begin(), lum.end());
  const double text = lum[size_t(0.98 * (lum.size() - 1))];
  const double ground = lum[size_t(0.3 * (lum.size() - 1))];
  return (text + 0.05) / (ground + 0.05);
}

}  // namespace dh::picture
