/*
 * Turns the JSON text of a material library into checked MaterialDefs, and a def into the bytes of
 * its albedo and detail textures. Reading goes from load to parse to material and its helpers,
 * which throw a Fault at the first bad value; parse catches it, so one bad entry refuses the whole
 * text. Making goes from makeImage to makeTexels, which runs the generator at the size textureSize
 * gives and lays the wear on top, after which makeImage packs colour and relief into RGBA bytes.
 * That half touches no library state, only the def it is handed.
 */
#include "frontend/render/materials/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Printable.h"
#include "engine/prefs/StoredJson.h"

namespace dh::frontend {

using nlohmann::json;

namespace {

// A fault in a material, thrown up to parse() with the place it was found.
struct Fault {
  // Starts with the path of keys down to the value, then the reason, as in "brick.wear[0].amount:
  // expected a number from ...".
  std::string what;
};

// Both ends of the range are allowed. The test is made on the double, before narrowing, so the
// casts to int or uint32_t in the callers get a value already known to fit.
float number(const json& j, const std::string& where, float lo, float hi) {
  if (!j.is_number()) throw Fault{where + ": expected a number"};
  const double d = j.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    throw Fault{where + ": expected a number from " + std::to_string(lo) + " to " +
                std::to_string(hi)};
  return static_cast<float>(d);
}

// Channels may go up to 16, so a tint can brighten; a tile's own colours are clamped to 1 when
// makeImage turns them into bytes.
Vec3 color(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw Fault{where + ": expected a colour [r, g, b]"};
  return {number(j[0], where, 0, 16), number(j[1], where, 0, 16), number(j[2], where, 0, 16)};
}

WearLayer wearLayer(const json& j, const std::string& where) {
  if (!j.is_object()) throw Fault{where + ": expected an object"};
  WearLayer w;
  for (const auto& [key, value] : j.items()) {
    const std::string at = where + "." + key;
    if (key == "kind") {
      if (!value.is_string()) throw Fault{at + ": expected \"stains\", \"grime\" or \"path\""};
      w.kind = value.get<std::string>();
      if (w.kind != "stains" && w.kind != "grime" && w.kind != "path")
        throw Fault{at + ": \"" + w.kind + "\" is not stains, grime or path"};
    } else if (key == "color") {
      w.color = color(value, at);
    } else if (key == "amount") {
      w.amount = number(value, at, 0, 1);
    } else if (key == "scale") {
      w.scale = number(value, at, 1, 64);
    } else if (key == "seed") {
      w.seed = static_cast<uint32_t>(number(value, at, 0, 1e9f));
    } else {
      throw Fault{at + ": not a key of a wear layer (kind, color, amount, scale, seed)"};
    }
  }
  // The kind is the one key a layer must have; the others keep the defaults of WearLayer when left
  // out.
  if (w.kind.empty()) throw Fault{where + ".kind: missing"};
  return w;
}

MaterialDef material(const std::string& name, const json& j) {
  if (!j.is_object()) throw Fault{name + ": expected an object"};
  MaterialDef m;
  m.name = name;
  for (const auto& [key, value] : j.items()) {
    const std::string at = name + "." + key;
    if (key == "generator") {
      if (!value.is_string()) throw Fault{at + ": expected a generator's name"};
      m.generator = value.get<std::string>();
    } else if (key == "colors") {
      if (!value.is_array()) throw Fault{at + ": expected a list of colours"};
      for (size_t i = 0; i < value.size(); ++i)
        m.input.colors.push_back(color(value[i], at + "[" + std::to_string(i) + "]"));
    } else if (key == "seed") {
      m.input.seed = static_cast<uint32_t>(number(value, at, 0, 1e9f));
    } else if (key == "size") {
      if (!value.is_array() || value.size() != 2) throw Fault{at + ": expected [u, v] in metres"};
      m.size = {number(value[0], at, 0.01f, 100), number(value[1], at, 0.01f, 100)};
    } else if (key == "fit") {
      const std::string fit = value.is_string() ? value.get<std::string>() : "";
      if (fit == "tiled")
        m.fit = MaterialFit::Tiled;
      else if (fit == "across")
        m.fit = MaterialFit::Across;
      else if (fit == "whole")
        m.fit = MaterialFit::Whole;
      else
        throw Fault{at + ": expected \"tiled\", \"across\" or \"whole\""};
    } else if (key == "tint") {
      m.tint = color(value, at);
    } else if (key == "response") {
      m.response = number(value, at, 0, 1);
    } else if (key == "relief") {
      m.relief = number(value, at, 0, 4);
    } else if (key == "emissive") {
      m.emissive = number(value, at, 0, 1);
    } else if (key == "meshColor") {
      if (!value.is_boolean()) throw Fault{at + ": expected true or false"};
      m.meshColor = value.get<bool>();
    } else if (key == "wear") {
      if (!value.is_array()) throw Fault{at + ": expected a list of wear layers"};
      for (size_t i = 0; i < value.size(); ++i)
        m.wear.push_back(wearLayer(value[i], at + "[" + std::to_string(i) + "]"));
    } else if (value.is_number()) {
      // Any other number is the generator's own (a tile count, a grout width...).
      m.input.numbers[key] = number(value, at, -1000, 1000);
    } else {
      // Reached only by a value that is not a number under an unknown key, since numbers were
      // taken for the generator just above.
      throw Fault{at + ": not a key of a material, nor a generator's number"};
    }
  }
  if (m.generator.empty()) throw Fault{name + ".generator: missing"};
  // "color" is accepted without asking findGenerator, which is why the message puts it in front of
  // generatorNames() by hand.
  if (m.generator != "color" && !findGenerator(m.generator)) {
    std::string names = "color";
    for (const auto& g : generatorNames()) names += ", " + g;
    throw Fault{name + ".generator: \"" + m.generator + "\" is none of " + names};
  }
  return m;
}

// The result is a power of two from 8 to 512. At 128 texels a metre, 1.4 m wants 179.2, which is
// under 192 and gives 128; 1.5 m wants exactly 192 and gives 256. The clamp also keeps bit_floor
// from seeing 0, and 512 is never doubled because that would need 768.
int sidePixels(float metres, int density) {
  const float want = std::clamp(metres * static_cast<float>(density), 8.0f, 512.0f);
  const unsigned below = std::bit_floor(static_cast<unsigned>(want));
  // The nearer power of two, so a tile's density stays within a third of the asked one.
  return static_cast<int>(want >= static_cast<float>(below) * 1.5f ? below * 2 : below);
}

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The sRGB byte that GL reads back as `linear`, from a table: a pow a channel of every texel
// would be most of what making a tile costs.
uint8_t srgbByte(float linear) {
  // Built once, on the first call, even if several threads arrive together. There are 4097 entries
  // so that 1.0 has its own index, 4096. Where the curve is steepest, near black, one step moves
  // 12.92 * 255 / 4096, about 0.8 of a byte, so no byte value is skipped.
  static const std::array<uint8_t, 4097> table = [] {
    std::array<uint8_t, 4097> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const float l = static_cast<float>(i) / 4096.0f;
      t[i] = byte(l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f);
    }
    return t;
  }();
  return table[static_cast<size_t>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 4096.0f))];
}

}  // namespace

// Everything is read into locals and moved into the members only at the end, so a failed parse
// leaves the previous library as it was. A successful one replaces it whole, and pointers got from
// find() before then no longer hold.
bool MaterialLibrary::parse(const std::string& text, std::string* error) {
  try {
    // Copies and dumps of a deep value recurse: a file past the limit is refused unread.
    if (engine::jsonNesting(text) > engine::kMaxStoredDepth)
      throw Fault{"nested deeper than " + std::to_string(engine::kMaxStoredDepth) + " levels"};
    const json doc = json::parse(text);
    if (!doc.is_object()) throw Fault{"expected an object with \"materials\""};
    int density = 128;
    std::map<std::string, MaterialDef, std::less<>> read;
    for (const auto& [key, value] : doc.items()) {
      if (key == "texelsPerMetre") {
        density = static_cast<int>(number(value, key, 16, 1024));
      } else if (key == "materials") {
        if (!value.is_object()) throw Fault{"materials: expected an object of materials by name"};
        for (const auto& [name, m] : value.items()) read[name] = material(name, m);
      } else {
        throw Fault{key + ": not a key of the library (texelsPerMetre, materials)"};
      }
    }
    materials_ = std::move(read);
    texelsPerMetre_ = density;
    return true;
  } catch (const Fault& f) {
    if (error) *error = f.what;
  } catch (const json::exception& e) {
    if (error) *error = shortened(e.what());
  }
  return false;
}

bool MaterialLibrary::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (parse(text.str(), error)) return true;
  // parse() has filled *error for the failures it reports, so the path only needs to go in front.
  if (error) *error = path + ": " + *error;
  return false;
}

const MaterialDef* MaterialLibrary::find(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

// The two sides are rounded separately: 2 m by 1 m at 128 gives 256 by 128. MaterialCache sorts
// its work by these sizes, so they must stay the ones makeTexels uses.
void textureSize(const MaterialDef& m, int density, int& width, int& height) {
  width = sidePixels(m.size.x, density);
  height = sidePixels(m.size.y, density);
}

Texels makeTexels(const MaterialDef& m, int density) {
  // A copy, because the tile's size is written into it while the def stays const.
  GeneratorInput in = m.input;
  textureSize(m, density, in.width, in.height);
  const Generator make = findGenerator(m.generator);
  // The empty tile passes through makeImage as a 0 by 0 image without bytes.
  if (!make) return {};
  Texels t = make(in);
  // Layers are laid in the order of the list, each over the result of those before it.
  for (const WearLayer& w : m.wear) applyWear(t, w);
  return t;
}

MaterialImage makeImage(const MaterialDef& m, int density) {
  Texels t = makeTexels(m, density);
  MaterialImage image;
  image.width = t.width;
  image.height = t.height;
  const size_t n = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
  image.albedo.resize(n * 4);
  image.detail.resize(n * 4);
  // The hollows of the relief are darker where the light hardly reaches: laid into the colour,
  // so they show at any distance and quality for nothing.
  const float hollows = std::min(m.relief, 1.0f) * 0.6f;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const size_t i = static_cast<size_t>(y * t.width + x);
      // With a relief of 1 or more, hollows is 0.6: the deepest texel is multiplied by 1 - 0.6 *
      // 0.45 = 0.73 and the highest by 1. A relief of 0 leaves the colour alone.
      const Vec3 c = t.color[i] * (1.0f + hollows * (0.45f * t.relief[i] - 0.45f));
      // Stored as the square of the display value: what the GPU filters is then near linear
      // light, and the shader's square root gives the colour back.
      image.albedo[i * 4 + 0] = srgbByte(c.r * c.r);
      // A display value of 0.5 is squared to 0.25 and stored as byte 137, which an sRGB texture
      // reads back as about 0.25.
      image.albedo[i * 4 + 1] = srgbByte(c.g * c.g);
      image.albedo[i * 4 + 2] = srgbByte(c.b * c.b);
      image.albedo[i * 4 + 3] = 255;
      // The slope across a texel each way, the tile wrapping round at its edges.
      auto h = [&](int dx, int dy) {
        // Adding the width or height first keeps the remainder from going negative: at x = 0 in a
        // tile 64 wide, the left neighbour is (0 - 1 + 64) % 64 = 63.
        return t.heightAt((x + dx + t.width) % t.width, (y + dy + t.height) % t.height);
      };
      // Half the difference of the two neighbours is the slope per texel; the factor 4 spreads
      // small slopes over the byte's range, so a difference of 0.5 already reaches the limit of 1.
      const float su = (h(1, 0) - h(-1, 0)) * 0.5f * 4.0f;
      const float sv = (h(0, 1) - h(0, -1)) * 0.5f * 4.0f;
      // Level ground gives 0.5, which rounds to 128, the same as MaterialCache's flat texel. A
      // difference of 0.1 gives a slope of 0.2 and byte 153.
      image.detail[i * 4 + 0] = byte(0.5f + 0.5f * std::clamp(su, -1.0f, 1.0f));
      image.detail[i * 4 + 1] = byte(0.5f + 0.5f * std::clamp(sv, -1.0f, 1.0f));
      image.detail[i * 4 + 2] = 128;
      // The height itself goes in alpha, 255 being the highest, unscaled by the def's relief.
      image.detail[i * 4 + 3] = byte(t.relief[i]);
    }
  return image;
}

}  // namespace dh::frontend
