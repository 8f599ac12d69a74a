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

}  // namespace
}  // namespace dh
