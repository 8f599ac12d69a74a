#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Trace.h"

namespace dh {
namespace {

TEST(Trace, every_event_is_one_json_object_with_frame_time_and_event) {
  engine::Trace t;
  t.record(3, 0.05, "ad", {{"call", "consent"}, {"value", "false"}});
  t.record(4, 0.0666667, "log", {{"text", "I’ll \"quote\"\nnewline…"}});
  auto a = nlohmann::json::parse(engine::Trace::toJson(t.events()[0]));
  EXPECT_EQ(a["frame"], 3);
  EXPECT_DOUBLE_EQ(a["time"].get<double>(), 0.05);
  EXPECT_EQ(a["event"], "ad");
  EXPECT_EQ(a["value"], false) << "the consent answer is a boolean";
  std::string line = engine::Trace::toJson(t.events()[1]);
  EXPECT_EQ(line.find('\n'), std::string::npos) << "one line per event";
  EXPECT_EQ(nlohmann::json::parse(line)["text"], "I’ll \"quote\"\nnewline…");
}

// A game played for its own sake keeps no events (its memory stays flat over hours), yet its
// listener (the --trace writer, the log printer) still hears every one.
TEST(Trace, a_trace_that_keeps_nothing_still_tells_its_listener) {
  engine::Trace t;
  t.record(1, 0.0, "log", {{"text", "kept"}});
  int heard = 0;
  t.setListener([&](const engine::TraceEvent& e) {
    ++heard;
    EXPECT_EQ(*e.field("text"), "told");
  });
  t.keepEvents(false);
  EXPECT_TRUE(t.events().empty()) << "what was kept is let go";
  for (int i = 0; i < 3; ++i) t.record(2 + i, 0.1, "log", {{"text", "told"}});
  EXPECT_EQ(heard, 3);
  EXPECT_TRUE(t.events().empty());
}

}  // namespace
}  // namespace dh
