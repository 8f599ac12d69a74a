// The game-state flags: one record owned by the Game, one nested struct per owner class, named
// as the story names them (flags().CharacterControler.StopW). Values live for the whole run and
// survive scene loads; nothing is stored between runs.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace dh {

struct Flags {
#define FLAG_GROUP(C) struct C {
#define FLAG(C, N, T, V) T N = V;
#define FLAG_GROUP_END(C) \
  }                       \
  C;
#include "core/flags.def"
#undef FLAG_GROUP
#undef FLAG
#undef FLAG_GROUP_END
};

// A flag reached by its register name ("CharacterControler.StopW"), for the scenario runner and
// --list-flags.
struct FlagRef {
  std::string name;
  std::variant<bool*, int*, float*> value;
};

std::vector<FlagRef> listFlags(Flags& flags);
FlagRef* findFlag(std::vector<FlagRef>& list, const std::string& name);
// Text of a flag's value: true/false, a decimal integer or a plain decimal number.
std::string formatFlag(const FlagRef& flag);
// Sets a flag from text in the same forms; false when the text does not fit its type.
bool parseFlag(const FlagRef& flag, const std::string& text);

}  // namespace dh
