// Where one flag sits in the flag record. Family rows name their flags with these, so members
// that differ only in which flags they touch are one class and a row of data each.
#pragma once

#include "core/Flags.h"

namespace dh {

template <auto Owner, auto Flag>
constexpr auto& flagAt(Flags& f) {
  return (f.*Owner).*Flag;
}

// A boolean flag of the record, as a family row holds it:
//   &flagAt<&Flags::Bed2, &Flags::Bed2::CanSleep>
using BoolFlag = bool& (*)(Flags&);

}  // namespace dh
