// One member of a family of scripts: the family's frame class built with the member's row. Each
// member is its own class, so the registration table and the scene files name it apart.
#pragma once

namespace dh {

template <class Frame, const auto& Row>
class Member final : public Frame {
 public:
  Member() : Frame(Row) {}
};

}  // namespace dh
