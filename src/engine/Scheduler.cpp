#include "engine/Scheduler.h"

#include <algorithm>
#include <unordered_set>

namespace dh::engine {

void Scheduler::request(Script& script, Operation op, double due) {
  heap_.push_back({due, nextSeq_++, &script, op});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::runDue(double now) {
  // A call requested while we run gets a later sequence number and waits for the next frame,
  // even if it is already due.
  const uint64_t limit = nextSeq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < limit) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Call call = heap_.back();
    heap_.pop_back();
    (call.script->*call.op)();
  }
}

void Scheduler::forget(const std::vector<Script*>& scripts) {
  if (scripts.empty() || heap_.empty()) return;
  std::unordered_set<const Script*> gone(scripts.begin(), scripts.end());
  auto end = std::remove_if(heap_.begin(), heap_.end(),
                            [&](const Call& c) { return gone.count(c.script) != 0; });
  if (end == heap_.end()) return;
  heap_.erase(end, heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::clear() { heap_.clear(); }

}  // namespace dh::engine
