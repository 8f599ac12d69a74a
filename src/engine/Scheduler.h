// Delayed calls: a binary heap ordered by due time, ties in request order. A call belongs to
// its script and is dropped with it; nothing else cancels a call.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Script.h"

namespace dh::engine {

class Scheduler {
 public:
  void request(Script& script, Operation op, double due);
  // Runs every call due at or before `now`, in order. Calls requested meanwhile wait for the
  // next run even when already due.
  void runDue(double now);
  // The scripts are going away: their pending calls are dropped before their memory can be
  // reused by new scripts.
  void forget(const std::vector<Script*>& scripts);
  size_t pending() const { return heap_.size(); }
  void clear();

 private:
  struct Call {
    double due;
    uint64_t seq;
    Script* script;
    Operation op;
  };
  static bool later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  std::vector<Call> heap_;
  uint64_t nextSeq_ = 0;
};

}  // namespace dh::engine
