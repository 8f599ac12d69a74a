// The material library and the shipped scenes: every mesh of every scene and prefab names a
// material the library has (a bare colour is a material too, named for what it is), and a
// broken library file says what is wrong where.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Builtins.h"
#include "engine/World.h"
#include "frontend/render/materials/MaterialLibrary.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::MeshRenderer;
using engine::Object;

// Each mesh of the world that names no material, or one the library lacks, as "path: why".
std::vector<std::string> meshesWithoutMaterial(const engine::World& world,
                                               const MaterialLibrary& library) {
  // Faults come out in the order the world lists its objects, one at most for a mesh. The test of
  // this check indexes the result and so relies on that order.
  std::vector<std::string> faults;
  for (const Object* o : world.allObjects())
    for (const auto& c : o->components()) {
      // The type name is compared as text, and the comparison has to come before the static_cast
      // below, which checks nothing: casting another kind of component would be undefined
      // behaviour.
      if (std::string_view(c->typeName()) != MeshRenderer::kType) continue;
      const auto& m = static_cast<const MeshRenderer&>(*c);
      if (m.material.empty())
        faults.push_back(o->path() + ": no material");
      else if (!library.find(m.material))
        faults.push_back(o->path() + ": \"" + m.material + "\" is not in the library");
    }
  return faults;
}

// Loads the library from the shipped data. A failed load is recorded with EXPECT_TRUE, since the
// ASSERT macros can't be used in a function that returns a value, so the caller still gets a
// library and goes on with whatever it holds.
MaterialLibrary shippedLibrary() {
  MaterialLibrary library;
  std::string error;
  EXPECT_TRUE(library.load(std::string(DH_DATA_DIR) + "/materials.json", &error)) << error;
  return library;
}

// The scenes are found by listing the folder, so a new scene file is checked without being named
// here. The stem drops folder and extension: "scenes/FirstNight.json" gives "FirstNight", the form
// load() is given. The order is whatever the file system returns, and subfolders are not entered.
std::vector<std::string> shippedScenes() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(DH_DATA_DIR) + "/scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  return names;
}

TEST(ShippedScenes, every_mesh_names_a_material_of_the_library) {
  const MaterialLibrary library = shippedLibrary();
  const std::vector<std::string> scenes = shippedScenes();
  // Without this an empty folder would let the loop below run zero times and the test pass with
  // nothing checked.
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    // A new game for each scene keeps the objects of one scene out of the next one's faults.
    test::TestGame t;
    t.useData(DH_DATA_DIR);
    t.load(scene);
    // ADD_FAILURE does not stop the test, so one run lists the faults of every scene.
    for (const std::string& fault : meshesWithoutMaterial(t.world(), library))
      ADD_FAILURE() << scene << ": " << fault;
  }
}

TEST(ShippedScenes, the_check_names_a_mesh_with_no_material_and_one_the_library_lacks) {
  const MaterialLibrary library = shippedLibrary();
  test::TestGame t;
  Object& bare = t.object("Bare");
  // Keeps the material a new renderer starts with. It has to be empty for the "no material" branch
  // to be taken.
  bare.addComponent(std::make_unique<MeshRenderer>());
  Object& unknown = t.object("Unknown");
  unknown.addComponent(std::make_unique<MeshRenderer>())->material = "wallpaper_nowhere";
  Object& fine = t.object("Fine");
  fine.addComponent(std::make_unique<MeshRenderer>())->material = "flat_color";
  const auto faults = meshesWithoutMaterial(t.world(), library);
  // Two faults from three objects: the one with "flat_color" must add none. It is an ASSERT
  // because the lines below index the vector, and they expect the faults in the order the objects
  // were made.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("no material"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("wallpaper_nowhere"), std::string::npos) << faults[1];
}

TEST(ShippedLibrary, has_the_names_the_scenes_and_figures_are_made_with) {
  const MaterialLibrary library = shippedLibrary();
  // Only a missing name fails here. The library may hold further materials, and those still have
  // to pass the texture rule below.
  for (const char* name : {"wallpaper_lobby",
                           "wallpaper_corridor",
                           "wood_panel",
                           "floorboards",
                           "floorboards_bare",
                           "carpet_runner",
                           "carpet_corridor",
                           "carpet_room",
                           "rug",
                           "tile_floor",
                           "tile_floor_dirty",
                           "tile_wall",
                           "plaster_ceiling",
                           "plaster_wall",
                           "concrete",
                           "stone",
                           "wood_stairs",
                           "wood_dark",
                           "wood_door",
                           "wood_light",
                           "fabric_blanket",
                           "fabric_sheet",
                           "fabric_velvet",
                           "fabric_curtain",
                           "porcelain",
                           "brass",
                           "metal",
                           "glass",
                           "mirror",
                           "cardboard",
                           "paper",
                           "leaf",
                           "terracotta",
                           "painting",
                           "drubo_skin",
                           "drubo_shirt",
                           "drubo_waistcoat",
                           "drubo_tie",
                           "drubo_trousers",
                           "teeth",
                           "eye",
                           "mouth_inside",
                           "blood",
                           "grime",
                           "body_bag",
                           "corpse_skin",
                           "lampshade",
                           "bulb",
                           "night_window",
                           "onion",
                           "steel",
                           "unlit_color",
                           "flat_color"})
    EXPECT_NE(library.find(name), nullptr) << name;
  // Only the plain colours are untextured.
  for (const auto& [name, m] : library.all())
    EXPECT_EQ(m.textured(), name != "unlit_color" && name != "flat_color") << name;
}

// The colour a mesh shows fully lit: its material's tile averaged, tinted by the mesh's own
// colour where the material takes it.
Vec3 shownColor(const MaterialLibrary& library, const MeshRenderer& mesh) {
  // A material the library lacks comes back as black, which has luminance 0. For a shirt that
  // would pass the upper limit in the test below but fail the comparison with the waistcoat.
  const MaterialDef* m = library.find(mesh.material);
  if (!m) return Vec3(0.0f);
  Vec3 sum(0.0f);
  const Texels t = makeTexels(*m, library.texelsPerMetre());
  for (const Vec3& c : t.color) sum += c;
  // With no texels the mean is white, the neutral factor, so the tint and the mesh's colour alone
  // decide the result. It also avoids dividing by zero.
  const Vec3 mean = t.color.empty() ? Vec3(1.0f) : sum / static_cast<float>(t.color.size());
  // The factors multiply channel by channel: a mean of 0.5, a tint of 0.8 and a mesh colour of 0.5
  // show as 0.2.
  return mean * m->tint * (m->meshColor ? Vec3(mesh.color) : Vec3(1.0f));
}

// The Rec. 709 weights for linear colour. They add up to 1, so a grey keeps its own value: (0.5,
// 0.5, 0.5) gives 0.5.
float luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Under the desk's lamps a shirt of near white glows; his is a white shirt gone grey, lighter
// than the waistcoat over it so the two still read apart.
TEST(ShippedScenes, drubos_shirt_is_greyed_and_lighter_than_his_waistcoat) {
  const MaterialLibrary library = shippedLibrary();
  test::TestGame t;
  t.useData(DH_DATA_DIR);
  t.load("FirstNight");
  // Both garments are gathered over the whole scene before they are compared, because their meshes
  // may come in any order.
  std::vector<float> shirt, waistcoat;
  for (const Object* o : t.world().allObjects())
    for (const auto& c : o->components()) {
      if (std::string_view(c->typeName()) != MeshRenderer::kType) continue;
      const auto& m = static_cast<const MeshRenderer&>(*c);
      if (m.material == "drubo_shirt") {
        shirt.push_back(luminance(shownColor(library, m)));
        EXPECT_LT(shirt.back(), 0.5f) << o->path() << " glows white";
      } else if (m.material == "drubo_waistcoat") {
        waistcoat.push_back(luminance(shownColor(library, m)));
      }
    }
  // Both lists must hold something, as min_element and max_element return the end iterator for an
  // empty range and that must not be dereferenced.
  ASSERT_FALSE(shirt.empty());
  ASSERT_FALSE(waistcoat.empty());
  // Comparing the darkest shirt mesh with the lightest waistcoat mesh covers every pairing of the
  // two. A waistcoat at 0.2 needs all shirt meshes above 0.3, and with shirts held below 0.5 no
  // waistcoat can reach a third.
  EXPECT_GT(*std::min_element(shirt.begin(), shirt.end()),
            *std::max_element(waistcoat.begin(), waistcoat.end()) * 1.5f);
}

struct BadLibrary {
  const char* name;
  const char* text;
  const char* named;  // what the error must point at
};

class BrokenLibrary : public ::testing::TestWithParam<BadLibrary> {};

TEST_P(BrokenLibrary, is_refused_naming_the_place_and_keeps_what_was_loaded) {
  MaterialLibrary library;
  // The good text goes in first, so there is something to lose. It passes no error string, which
  // parse() therefore has to accept.
  ASSERT_TRUE(library.parse(R"({"materials": {"kept": {"generator": "color"}}})", nullptr));
  std::string error;
  // The same library object parses the bad text. A parser that emptied its materials before it had
  // checked the new ones would fail the last line of this test.
  EXPECT_FALSE(library.parse(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
  EXPECT_NE(library.find("kept"), nullptr);
}

// The expected places are written as the material's name, then the field, with list positions
// counted from 0, as in "a.wear[0].kind". Some texts are well-formed JSON with a wrong value,
// while the one cut short is not JSON at all. The number 1e400 is valid JSON by its grammar but
// lies beyond the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLibrary,
    ::testing::Values(
        BadLibrary{"unknown generator", R"({"materials": {"a": {"generator": "marble"}}})",
                   "a.generator"},
        BadLibrary{"no generator", R"({"materials": {"a": {"colors": [[1, 1, 1]]}}})",
                   "a.generator: missing"},
        BadLibrary{"colour of two numbers",
                   R"({"materials": {"a": {"generator": "tiles", "colors": [[1, 1]]}}})",
                   "a.colors[0]"},
        BadLibrary{"tile of no size",
                   R"({"materials": {"a": {"generator": "tiles", "size": [0, 1]}}})", "a.size"},
        BadLibrary{"unknown fit",
                   R"({"materials": {"a": {"generator": "tiles", "fit": "stretch"}}})", "a.fit"},
        BadLibrary{"number as text",
                   R"({"materials": {"a": {"generator": "tiles", "grout": "wide"}}})", "a.grout"},
        BadLibrary{"unknown wear",
                   R"({"materials": {"a": {"generator": "tiles", "wear": [{"kind": "rust"}]}}})",
                   "a.wear[0].kind"},
        BadLibrary{"number past a double",
                   R"({"materials": {"a": {"generator": "tiles", "count": 1e400}}})", ""},
        BadLibrary{"materials not an object", R"({"materials": [], "extra": 1})", "materials"},
        BadLibrary{"cut short", R"({"materials": {"a": )", ""},
        BadLibrary{
            "nested past the limit",
            R"({"materials": {"a": {"generator": "tiles", "x": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}})",
            "nested deeper than 64 levels"}),
    test::ByName());

}  // namespace
}  // namespace dh::frontend
