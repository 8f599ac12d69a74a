#include "engine/Trace.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace dh::engine {

const std::string* TraceEvent::field(const std::string& key) const {
  for (auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

void Trace::record(long frame, double time, std::string event,
                   std::vector<std::pair<std::string, std::string>> fields) {
  TraceEvent e{frame, time, std::move(event), std::move(fields)};
  if (listener_) listener_(e);
  if (keep_) events_.push_back(std::move(e));
}

std::string Trace::toJson(const TraceEvent& e) {
  nlohmann::ordered_json j;
  j["frame"] = e.frame;
  // Game time rounded to the microsecond keeps traces stable across builds.
  j["time"] = std::round(e.time * 1e6) / 1e6;
  j["event"] = e.event;
  for (auto& [k, v] : e.fields) {
    // Yes/no answers (the consent given, an address opened) read as JSON booleans.
    if ((k == "value" || k == "opened") && (v == "true" || v == "false"))
      j[k] = v == "true";
    else
      j[k] = v;
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace dh::engine
