// What happened, frame by frame: logs, scene loads, adverts, sounds, quit and opened addresses.
// Scenario expectations read it, and --trace writes it as one JSON object a line.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dh::engine {

struct TraceEvent {
  long frame = 0;
  double time = 0.0;
  std::string event;  // "log", "load-request", "scene", "ad", "sound", "quit", "url"
  std::vector<std::pair<std::string, std::string>> fields;  // string-valued fields

  const std::string* field(const std::string& key) const;
};

class Trace {
 public:
  void record(long frame, double time, std::string event,
              std::vector<std::pair<std::string, std::string>> fields = {});
  const std::vector<TraceEvent>& events() const { return events_; }
  // Called for every new event (the --trace writer, the stderr log printer).
  void setListener(std::function<void(const TraceEvent&)> listener) {
    listener_ = std::move(listener);
  }
  static std::string toJson(const TraceEvent& e);

 private:
  std::vector<TraceEvent> events_;
  std::function<void(const TraceEvent&)> listener_;
};

}  // namespace dh::engine
