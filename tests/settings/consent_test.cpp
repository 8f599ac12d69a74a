// The consent gate: what reaches the advert service and the preference store, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Consent.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// Flattens each recorded call to its name, followed by a space and its value when it has one, so a
// test compares names, values, order and number of calls in a single equality.
std::vector<std::string> adCalls(TestGame& t) {
  std::vector<std::string> out;
  for (const auto& c : t.ads().calls())
    out.push_back(c.value.empty() ? c.call : c.call + " " + c.value);
  return out;
}

// Compared as a whole sequence: the consent value has to come before "initialize", and a missing,
// extra or reordered call fails the test.
const std::vector<std::string> kConsented{"consent true", "initialize", "banner"};

// One start of the gate's scene in the game `t`, whose preferences persist between starts.
struct Gate {
  // Must stay the first member: the initialisers below create their objects through t, and members
  // are initialised in declaration order.
  TestGame& t;
  engine::Object& game = t.object("GameCanvas");
  engine::Object& screen = t.object("GdprCanvas");
  GdprScript& gdpr = t.script<GdprScript>(t.object("Gdpr"), "GdprScript");

  // The fields are wired before the frame runs, because that frame is where the script starts and
  // reads them. Anything a test wants in the preferences has to be stored before a Gate is built.
  explicit Gate(TestGame& g, bool resetGame = false) : t(g) {
    gdpr.GameCanvas = game.ref<SceneObject>(&game);
    gdpr.GdprCanvas = screen.ref<SceneObject>(&screen);
    gdpr.ResetGame = resetGame;
    gdpr.PrivacyUrl = "https://example.org/privacy";
    t.frame();
  }
  // Not the negation of playing(): with both canvases active, or neither, both functions return
  // false, so a half-made switch fails either expectation.
  bool asking() const { return screen.activeSelf() && !game.activeSelf(); }
  bool playing() const { return !screen.activeSelf() && game.activeSelf(); }
};

void nextStart(TestGame& t) { t.game().loadSceneNow("Menu"); }

TEST(GdprScript, first_start_asks_and_tells_the_advert_service_nothing) {
  TestGame t;
  Gate gate(t);
  // The constructor has already run one frame; five more would expose a call made late.
  t.frames(5);
  EXPECT_TRUE(gate.asking());
  EXPECT_TRUE(t.ads().calls().empty());
}

TEST(GdprScript, accepting_is_stored_and_the_next_start_skips_the_question) {
  TestGame t;
  {
    Gate gate(t);
    gate.gdpr.AcceptBtn();
    EXPECT_TRUE(gate.playing());
    EXPECT_EQ(t.game().preferences().getInt("gdpr"), 1);
    EXPECT_EQ(adCalls(t), kConsented);
  }
  nextStart(t);
  // The call log runs on across scene loads, so the first start's calls are skipped: with three
  // logged before, only entries from index 3 on are compared.
  const size_t before = t.ads().calls().size();
  Gate again(t);
  EXPECT_TRUE(again.playing());
  EXPECT_EQ(again.gdpr.accepted, 1);
  const std::vector<std::string> all = adCalls(t);
  EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), kConsented);
}

TEST(GdprScript, refusing_starts_the_service_without_consent_and_stores_nothing) {
  TestGame t;
  // A stale value that counts as no answer shows whether the refusal writes anything.
  t.game().preferences().setInt("gdpr", 2);
  {
    Gate gate(t);
    ASSERT_TRUE(gate.asking());
    gate.gdpr.close();
    EXPECT_TRUE(gate.playing());
    // Unlike kConsented, the list ends at "initialize": no banner is requested after a refusal.
    EXPECT_EQ(adCalls(t), (std::vector<std::string>{"consent false", "initialize"}));
    EXPECT_EQ(t.game().preferences().getInt("gdpr"), 2);
  }
  nextStart(t);
  Gate again(t);
  EXPECT_TRUE(again.asking()) << "a refusal is asked again on the next start";
}

struct StoredAnswer {
  int stored;  // 0: nothing stored
  bool resetGame;
  bool asks;
};

class GdprStart : public ::testing::TestWithParam<StoredAnswer> {};

TEST_P(GdprStart, only_a_stored_one_skips_the_question) {
  const StoredAnswer& c = GetParam();
  TestGame t;
  if (c.stored != 0) t.game().preferences().setInt("gdpr", c.stored);
  // An unrelated key shows how far ResetGame reaches: it reads 0 afterwards when everything was
  // erased, and 7 otherwise.
  t.game().preferences().setInt("other", 7);

  Gate gate(t, c.resetGame);

  EXPECT_EQ(gate.asking(), c.asks);
  EXPECT_EQ(adCalls(t), c.asks ? std::vector<std::string>{} : kConsented);
  EXPECT_EQ(t.game().preferences().getInt("other"), c.resetGame ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, GdprStart,
    ::testing::Values(StoredAnswer{0, false, true}, StoredAnswer{1, false, false},
                      StoredAnswer{2, false, true}, StoredAnswer{-1, false, true},
                      // erased before it is read
                      StoredAnswer{1, true, true}),
    [](const auto& i) {
      // Two rows store 1, so the "erased" suffix keeps their names apart; GoogleTest requires
      // unique names within a suite.
      return dh::test::caseNameOf("stored", i.param.stored, i.param.resetGame ? "erased" : "");
    });

TEST(GdprScript, privacy_button_opens_the_address_and_leaves_the_question_up) {
  TestGame t;
  Gate gate(t);
  gate.gdpr.OpenUrl();
  // Changed after start-up, so the second press must read the field anew. A file address is still
  // traced, but with "opened" false.
  gate.gdpr.PrivacyUrl = "file:///etc/passwd";
  gate.gdpr.OpenUrl();

  std::vector<std::pair<std::string, std::string>> urls;
  for (const auto& e : t.game().trace().events())
    if (e.event == "url") urls.emplace_back(*e.field("url"), *e.field("opened"));
  EXPECT_EQ(urls, (std::vector<std::pair<std::string, std::string>>{
                      {"https://example.org/privacy", "true"}, {"file:///etc/passwd", "false"}}));
  EXPECT_TRUE(gate.asking());
  EXPECT_TRUE(t.ads().calls().empty());
}

}  // namespace
