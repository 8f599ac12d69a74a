/*
 * Turns the scene's JSON navigation object into a NavSettings, matching keys against one table of
 * names, fields and ranges; the first problem throws, so no partly read settings are returned.
 */
#include "engine/nav/NavSettingsFile.h"

#include <cmath>

#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

namespace {

struct Range {
  const char* name;
  // A member pointer lets one loop store into whichever setting the key names.
  float NavSettings::*field;
  float min, max;  // inclusive
  const char* expected;
};

// Bounded so that the heightfield stays a sane size: a radius of a centimetre would need a
// cell of three millimetres.
const Range kFields[] = {
    {"agentRadius", &NavSettings::agentRadius, 0.05f, 5.0f, "a number from 0.05 to 5"},
    {"agentHeight", &NavSettings::agentHeight, 0.1f, 10.0f, "a number from 0.1 to 10"},
    {"agentClimb", &NavSettings::agentClimb, 0.0f, 5.0f, "a number from 0 to 5"},
    {"agentSlope", &NavSettings::agentSlope, 0.0f, 89.0f, "a number of degrees from 0 to 89"},
};

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw SceneError(file + ": " + where + ": " + what);
}

}  // namespace

NavSettings readNavSettings(const nlohmann::json& j, const std::string& file,
                            const std::string& where) {
  if (!j.is_object()) fail(file, where, "expected an object");
  // Keys left out keep the NavSettings defaults, so an empty object is valid.
  NavSettings s;
  for (auto& [key, value] : j.items()) {
    const Range* r = nullptr;
    for (auto& f : kFields)
      if (key == f.name) r = &f;
    if (!r)
      fail(file, where + "/" + key,
           "unknown navigation setting (expected agentRadius, agentHeight, agentClimb or "
           "agentSlope)");
    // NaN fails both comparisons below, so a string or null is rejected with the same range
    // message.
    double v = value.is_number() ? value.get<double>() : NAN;
    if (!(v >= r->min && v <= r->max))
      fail(file, where + "/" + key, std::string("expected ") + r->expected);
    s.*(r->field) = static_cast<float>(v);
  }
  // Checked after the loop since either side may be a default: agentHeight 0.3 alone fails against
  // the default climb of 0.35.
  if (s.agentClimb >= s.agentHeight)
    fail(file, where + "/agentClimb", "expected a climb lower than the agent's height");
  return s;
}

}  // namespace dh::engine
