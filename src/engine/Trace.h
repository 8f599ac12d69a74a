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
  // Scenarios, routes and tests read back what happened, so the trace keeps every event by
  // default. A game played for its own sake keeps none: it only tells the listener, and its
  // memory stays flat however long it runs.
  void keepEvents(bool keep) {
    keep_ = keep;
    if (!keep) events_ = {};
  }
  // Called for every new event (the --trace writer, the stderr log printer).
  void setListener(std::function<void(const TraceEvent&)> listener) {
    listener_ = std::move(listener);
  }
  static std::string toJson(const TraceEvent& e);

 private:
  std::vector<TraceEvent> events_;
  bool keep_ = true;
  std::function<void(const TraceEvent&)> listener_;
};

}  // namespace dh::engine
