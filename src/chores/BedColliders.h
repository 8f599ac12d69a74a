// Each night's bed: the shared bed frame with that night's row of differences.
#pragma once

#include "chores/BedFrame.h"

namespace dh {

// First night: needs the toilet; wakes into the second night.
class BedCollider final : public BedFrame {
 public:
  BedCollider();
  void describe(Wiring& w) override;
  void WakeUp() { wake(); }
};

// Second night: needs the boxes and the toilet; sleeps straight into the first nightmare.
class BedCollider2 final : public BedFrame {
 public:
  BedCollider2();
  void describe(Wiring& w) override;
};

// Third night: needs the cleaning done and the broom back; sleeps into the chase.
class BedCollider3 final : public BedFrame {
 public:
  BedCollider3();
  void describe(Wiring& w) override;
  void WakeUp2() { wake(); }
};

// The third night's midnight: needs the midnight talk; wakes into the fourth night.
class BedColliderMIDnight3 final : public BedFrame {
 public:
  BedColliderMIDnight3();
  void describe(Wiring& w) override;
  void WakeUp2() { wake(); }
};

}  // namespace dh
