// The player's keys and buttons: one each per action, a taken one swapped rather than shared,
// the pause and the ways out of a menu kept, and names that read back as the same key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/ui/Bindings.h"

namespace dh::frontend {
namespace {

// Pins down what a rebinding may change and what it must leave alone. Each binding test starts
// from the defaults, calls bindKey or bindButton, whose result tells whether the change was
// accepted, and then reads the outcome from the action's side with key() or button(), or from the
// device's side with gameKeyOf(). The last test needs no bindings: it walks the key numbers and
// checks that number, key and name convert into one another.
template <class T>
bool allDistinct(const std::array<T, kActionCount>& slots) {
  return std::set<T>(slots.begin(), slots.end()).size() == slots.size();
}

TEST(Bindings, a_key_another_action_has_is_swapped_so_none_is_left_without) {
  Bindings b;
  // By default Interact is on E and Forward on W. Interact takes W, so Forward receives E, and the
  // game keys cross over: pressing W now gives Key::E and pressing E gives Key::W.
  ASSERT_TRUE(b.bindKey(Action::Interact, PhysicalKey::W));
  EXPECT_EQ(b.key(Action::Interact), PhysicalKey::W);
  EXPECT_EQ(b.key(Action::Forward), PhysicalKey::E);
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::W), Key::E);
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::E), Key::W);

  ASSERT_TRUE(b.bindButton(Action::Next, PadButton::West));
  EXPECT_EQ(b.button(Action::Next), PadButton::West);
  EXPECT_EQ(b.button(Action::Interact), PadButton::South);

  ASSERT_TRUE(b.bindKey(Action::Sprint, PhysicalKey::F7));  // a free key: nobody swaps
  // Nobody took over the old key, so it has no game key left at all.
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::LeftShift), std::nullopt);
  EXPECT_TRUE(allDistinct(b.keys));
  EXPECT_TRUE(allDistinct(b.buttons));
}

// An empty key or button is not tried; a row with both expects both to be refused.
struct Refused {
  const char* name;
  Action action;
  std::optional<PhysicalKey> key;
  std::optional<PadButton> button;
};

class RefusedBindings : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedBindings, change_nothing) {
  const Refused& c = GetParam();
  Bindings b;
  if (c.key) {
    EXPECT_FALSE(b.bindKey(c.action, *c.key));
  }
  if (c.button) {
    EXPECT_FALSE(b.bindButton(c.action, *c.button));
  }
  // Comparing the whole object also catches a refusal that has already moved part of a swap.
  EXPECT_EQ(b, Bindings{});
}

// The rows before the last are refused for the key or button. The last is refused for its action:
// North can be bound to Next, as the test below does, but not to Pause.
const Refused kRefused[] = {
    {"escape_is_the_way_out", Action::Interact, PhysicalKey::Escape, {}},
    {"f10_opens_the_options", Action::Forward, PhysicalKey::F10, {}},
    {"f11_is_full_screen", Action::Forward, PhysicalKey::F11, {}},
    {"an_unknown_key", Action::Sprint, PhysicalKey::Other, PadButton::Other},
    {"start_pauses", Action::Interact, {}, PadButton::Start},
    {"b_backs_out", Action::Interact, {}, PadButton::East},
    {"back_backs_out", Action::Next, {}, PadButton::Back},
    {"pause_keeps_its_key", Action::Pause, PhysicalKey::P, PadButton::North},
};
INSTANTIATE_TEST_SUITE_P(Cases, RefusedBindings, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bindings, the_arrows_the_dpad_and_the_spare_buttons_keep_their_role_until_bound) {
  Bindings b;
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::Up), Key::Up);
  EXPECT_EQ(b.gameKeyOf(PadButton::North), Key::E);
  EXPECT_EQ(b.gameKeyOf(PadButton::LeftTrigger), Key::LeftShift);
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::Escape), Key::Escape);
  EXPECT_EQ(b.gameKeyOf(PadButton::Start), Key::Escape);
  // An explicit binding wins over the built-in role: Up stops being an arrow, and North changes
  // from Key::E to Key::Space.
  b.bindKey(Action::Interact, PhysicalKey::Up);
  b.bindButton(Action::Next, PadButton::North);
  EXPECT_EQ(b.gameKeyOf(PhysicalKey::Up), Key::E);
  EXPECT_EQ(b.gameKeyOf(PadButton::North), Key::Space);
}

TEST(KeyNames, every_known_key_reads_back_from_its_name_and_its_number) {
  std::set<std::string> names;
  // Numbers that stand for no known key come back as Other and are skipped; the count after the
  // loop guards against skipping nearly all of them.
  for (int usage = 0; usage < 256; ++usage) {
    const PhysicalKey k = keyFromUsage(usage);
    if (k == PhysicalKey::Other) continue;
    EXPECT_EQ(static_cast<int>(k), usage);
    const std::string name(keyName(k));
    ASSERT_FALSE(name.empty()) << usage;
    // Names must be unique, or looking one up could return just one of the keys that share it.
    EXPECT_TRUE(names.insert(name).second) << "two keys named " << name;
    EXPECT_EQ(keyByName(name), k) << name;
  }
  EXPECT_GT(names.size(), 100u) << "letters, digits, F-keys, modifiers, keypad";
  EXPECT_EQ(keyByName("left shift"), PhysicalKey::LeftShift) << "a hand-edited file's case";
  EXPECT_EQ(keyByName("Keypad 7"), PhysicalKey::Keypad7);
  // Case is ignored but the space is not, so the enumerator's spelling is no key name.
  EXPECT_EQ(keyByName("LeftShift"), std::nullopt);
  EXPECT_EQ(keyByName(""), std::nullopt);
  EXPECT_EQ(keyFromUsage(-3), PhysicalKey::Other);
  EXPECT_EQ(keyFromUsage(100000), PhysicalKey::Other);
  EXPECT_EQ(buttonByName("d-pad up"), PadButton::DpadUp);
  EXPECT_EQ(buttonByName("Guide"), std::nullopt);
}

}  // namespace
}  // namespace dh::frontend
