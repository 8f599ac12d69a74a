// A door's number plate is part of its leaf: opened either way, the plate and its number swing
// with the leaf and never stay hanging in the doorway.
#include <gtest/gtest.h>

#include <string>

#include "engine/Builtins.h"
#include "engine/World.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::test {
namespace {

using engine::Object;

struct PlateCase {
  const char* door;   // below /Hotel
  const char* param;  // the way it opens
  const char* text;   // what its plate says
};

const PlateCase kDoors[] = {
    {"Floor2/Door3", "OpenTheDoor", "3"},
    {"Floor2/Door4", "IOpenTheDoor", "4"},
    {"Lobby/Door1", "OpenTheDoor", "1"},
    {"Lobby/DoorWC", "IOpenTheDoor", "WC"},
};

class DoorPlates : public ::testing::TestWithParam<PlateCase> {};

// Where a point of the world lies in the leaf's own space.
Vec3 onLeaf(const Object& leaf, const Object& o) {
  return Vec3(glm::inverse(leaf.worldMatrix()) * Vec4(o.position(), 1.0f));
}

TEST_P(DoorPlates, swing_with_the_leaf) {
  const PlateCase& c = GetParam();
  TestGame g;
  g.useData(DH_TEST_DATA "/../../data");
  g.load("FirstNight");
  g.frames(2);
  const std::string door = std::string("Hotel/") + c.door;
  Object* leaf = g.world().find(door + "/Hinge/Leaf");
  Object* plate = g.world().find(door + "/Hinge/Plate");
  Object* number = g.world().find(door + "/Hinge/Number");
  ASSERT_TRUE(leaf && plate && number) << door;
  auto* label = number->component<engine::MeshRenderer>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->primitive, engine::Primitive::Label);
  EXPECT_EQ(label->text, c.text);

  const Vec3 plateShut = plate->position(), plateOnLeaf = onLeaf(*leaf, *plate),
             numberOnLeaf = onLeaf(*leaf, *number);
  g.world().find(door + "/Hinge")->component<engine::AnimatorComponent>()->setBool(c.param, true);
  g.seconds(1.5);
  EXPECT_GT(glm::length(plate->position() - plateShut), 0.5f) << "the plate left the doorway";
  EXPECT_LT(glm::length(onLeaf(*leaf, *plate) - plateOnLeaf), 1e-3f);
  EXPECT_LT(glm::length(onLeaf(*leaf, *number) - numberOnLeaf), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, DoorPlates, ::testing::ValuesIn(kDoors),
                         [](const auto& i) { return caseNameOf(i.param.door, i.param.param); });

}  // namespace
}  // namespace dh::test
