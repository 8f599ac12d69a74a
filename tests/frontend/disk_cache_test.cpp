// The disk cache of the materials' textures: what it keeps comes back as made, a file that is
// damaged, cut short, of another key or kind, or not a plain file is passed over and made again,
// and a changed definition never reads the old tiles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontend/render/DiskCache.h"
#include "frontend/render/materials/MaterialLibrary.h"
#include "frontend/render/materials/TextureStore.h"
#include "support/CaseName.h"

namespace dh::frontend {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, gone after it.
struct Folder {
  fs::path path;
  Folder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() /
           ("dh-disk-cache-" + std::to_string(::getpid()) + "-" +
            test::caseName(std::string(test->test_suite_name()) + "_" + test->name()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

// A small tiled material with relief (so both maps and their levels are kept) and wear.
MaterialDef wall(const std::string& change = "") {
  std::string body = R"("generator": "tiles", "colors": [[0.8, 0.8, 0.7], [0.4, 0.4, 0.4]],
    "count": 4, "size": [0.25, 0.5], "relief": 0.5, "tint": [1, 1, 1],
    "wear": [{"kind": "grime", "amount": 0.4}])";
  if (!change.empty()) body += ", " + change;
  MaterialLibrary library;
  std::string error;
  EXPECT_TRUE(
      library.parse(R"({"texelsPerMetre": 128, "materials": {"wall": {)" + body + "}}}", &error))
      << error;
  const MaterialDef* m = library.find("wall");
  return m ? *m : MaterialDef{};
}

constexpr int kDensity = 128;

bool same(const TextureLevels& a, const TextureLevels& b) {
  return a.width == b.width && a.height == b.height && a.albedo == b.albedo && a.detail == b.detail;
}

TEST(TextureStore, kept_tiles_come_back_as_made_with_every_level) {
  Folder folder;
  const DiskCache cache(folder.path.string());
  const MaterialDef m = wall();
  const TextureLevels made = makeLevels(m, kDensity);
  ASSERT_EQ(made.width, 32);
  ASSERT_EQ(made.height, 64);
  EXPECT_EQ(made.albedo.size(), 7u);  // 32x64 down to 1x1
  EXPECT_EQ(made.detail.size(), 7u);
  bool fromDisk = true;
  EXPECT_TRUE(same(texturesOf(m, kDensity, cache, &fromDisk), made));
  EXPECT_FALSE(fromDisk);
  EXPECT_TRUE(same(texturesOf(m, kDensity, cache, &fromDisk), made));
  EXPECT_TRUE(fromDisk);
  // No cache folder: made every time, nothing kept anywhere.
  EXPECT_TRUE(same(texturesOf(m, kDensity, DiskCache(), &fromDisk), made));
  EXPECT_FALSE(fromDisk);
}

TEST(TextureStore, levels_average_srgb_as_light_and_the_detail_map_as_numbers) {
  // Black beside white, two texels wide: the level below is half the light (sRGB 188), while
  // the detail map, plain numbers, halves its bytes.
  const std::vector<uint8_t> base = {0, 0, 0, 255, 255, 255, 255, 255};
  const auto albedo = mipLevels(base, 2, 1, true);
  ASSERT_EQ(albedo.size(), 2u);
  EXPECT_EQ(albedo[1], (std::vector<uint8_t>{188, 188, 188, 255}));
  const auto detail = mipLevels(base, 2, 1, false);
  EXPECT_EQ(detail[1], (std::vector<uint8_t>{128, 128, 128, 255}));
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file, const DiskCache& cache)> apply;
  bool rebuilt;  // the next read finds the file made again
};

void rewrite(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  change(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Past its budget the folder gives up the light maps used longest ago first; what was just
// written, the textures while a light map is left, and files it did not make all stay.
TEST(DiskCacheBudget, makes_room_from_the_oldest_light_maps) {
  Folder folder;
  const DiskCache cache(folder.path.string(), 3500);
  const std::vector<uint8_t> kilobyte(1000, 7);
  std::ofstream(folder.path / "notes.txt") << std::string(5000, 'x');
  const CacheKey key{1, 2};
  for (const char* slot : {"FirstNight", "SecondNight"})
    ASSERT_TRUE(cache.write("bake", slot, key, kilobyte));
  ASSERT_TRUE(cache.write("texture", "wallpaper", key, kilobyte));
  ASSERT_TRUE(cache.write("bake", "ThirdNight", key, kilobyte));
  std::vector<uint8_t> back;
  EXPECT_FALSE(cache.read("bake", "FirstNight", key, 4096, back)) << "the oldest light map goes";
  for (auto [kind, slot] :
       {std::pair{"bake", "SecondNight"}, {"bake", "ThirdNight"}, {"texture", "wallpaper"}})
    EXPECT_TRUE(cache.read(kind, slot, key, 4096, back)) << slot;
  EXPECT_TRUE(fs::exists(folder.path / "notes.txt"));
  // Past what light maps can give back, the oldest of the rest go too, never the newest.
  const DiskCache tight(folder.path.string(), 1500);
  ASSERT_TRUE(tight.write("texture", "carpet", key, kilobyte));
  EXPECT_TRUE(tight.read("texture", "carpet", key, 4096, back));
  EXPECT_FALSE(tight.read("bake", "ThirdNight", key, 4096, back));
  EXPECT_FALSE(tight.read("texture", "wallpaper", key, 4096, back));
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, is_passed_over_and_made_again) {
  Folder folder;
  const DiskCache cache(folder.path.string());
  const MaterialDef m = wall();
  const TextureLevels made = texturesOf(m, kDensity, cache);
  const fs::path file = cache.pathOf("texture", m.name);
  ASSERT_TRUE(fs::is_regular_file(file));
  GetParam().apply(file, cache);
  bool fromDisk = true;
  EXPECT_TRUE(same(texturesOf(m, kDensity, cache, &fromDisk), made));
  EXPECT_FALSE(fromDisk);
  texturesOf(m, kDensity, cache, &fromDisk);
  EXPECT_EQ(fromDisk, GetParam().rebuilt);
  // Nothing is left lying about beside it.
  for (const auto& e : fs::directory_iterator(folder.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

const Damage kDamage[] = {
    {"cut short",
     [](const fs::path& f, const DiskCache&) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
    {"cut to nothing", [](const fs::path& f, const DiskCache&) { fs::resize_file(f, 0); }, true},
    {"a byte of the tiles changed",
     [](const fs::path& f, const DiskCache&) {
       rewrite(f, [](std::string& b) { b[b.size() - 100] ^= 0x40; });
     },
     true},
    {"grown longer",
     [](const fs::path& f, const DiskCache&) { rewrite(f, [](std::string& b) { b += "more"; }); },
     true},
    {"another format's magic",
     [](const fs::path& f, const DiskCache&) { rewrite(f, [](std::string& b) { b[0] = 'X'; }); },
     true},
    {"made from another key",
     [](const fs::path&, const DiskCache& c) {
       const TextureLevels other = makeLevels(wall(R"("seed": 99)"), kDensity);
       c.write("texture", "wall", textureKey(wall(R"("seed": 99)"), kDensity), encodeLevels(other));
     },
     true},
    {"the right key over a payload of another shape",
     [](const fs::path&, const DiskCache& c) {
       c.write("texture", "wall", textureKey(wall(), kDensity), std::vector<uint8_t>(64, 7));
     },
     true},
    {"a link to a whole file",
     [](const fs::path& f, const DiskCache&) {
       const fs::path elsewhere = f.parent_path() / "elsewhere";
       fs::rename(f, elsewhere);
       fs::create_symlink(elsewhere, f);
     },
     true},
    {"a folder",
     [](const fs::path& f, const DiskCache&) {
       fs::remove(f);
       fs::create_directory(f);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(TextureStore, DamagedFile, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return test::caseName(info.param.name); });

TEST(TextureStore, a_link_in_the_cache_is_replaced_never_written_through) {
  Folder folder;
  const DiskCache cache(folder.path.string());
  const MaterialDef m = wall();
  const fs::path target = folder.path / "not-the-cache's";
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, cache.pathOf("texture", m.name));
  texturesOf(m, kDensity, cache);
  EXPECT_FALSE(fs::is_symlink(cache.pathOf("texture", m.name)));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST(TextureStore, a_killed_writers_temporary_file_goes_at_the_next_write) {
  Folder folder;
  const DiskCache cache(folder.path.string());
  const std::string file = cache.pathOf("texture", "wall");
  const fs::path old = file + ".tmp-1-1", live = file + ".tmp-2-1";
  std::ofstream(old) << "half";
  std::ofstream(live) << "half";
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
  texturesOf(wall(), kDensity, cache);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(live));  // another copy of the game may be writing it now
}

struct Change {
  const char* name;
  std::string json;  // appended to the material (a later key wins)
  int density;
  bool misses;
};

class ChangedMaterial : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedMaterial, misses_the_kept_tiles_unless_they_stay_the_same) {
  Folder folder;
  const DiskCache cache(folder.path.string());
  texturesOf(wall(), kDensity, cache);
  const MaterialDef changed = wall(GetParam().json);
  bool fromDisk = false;
  const TextureLevels got = texturesOf(changed, GetParam().density, cache, &fromDisk);
  EXPECT_EQ(fromDisk, !GetParam().misses);
  EXPECT_TRUE(same(got, makeLevels(changed, GetParam().density)));
}

const Change kChanges[] = {
    {"a colour", R"("colors": [[0.7, 0.8, 0.7], [0.4, 0.4, 0.4]])", kDensity, true},
    {"the seed", R"("seed": 5)", kDensity, true},
    {"a generator's number", R"("count": 5)", kDensity, true},
    {"the generator", R"("generator": "plaster")", kDensity, true},
    {"the wear", R"("wear": [{"kind": "grime", "amount": 0.5}])", kDensity, true},
    {"the tile's size", R"("size": [0.5, 0.5])", kDensity, true},
    {"no relief any more", R"("relief": 0)", kDensity, true},
    {"the texel density", "", 256, true},
    {"the tint, which the shader lays on", R"("tint": [0.5, 0.5, 0.5])", kDensity, false},
    {"the relief's strength, which darkens the hollows", R"("relief": 1.5)", kDensity, true},
};

INSTANTIATE_TEST_SUITE_P(TextureStore, ChangedMaterial, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace dh::frontend
