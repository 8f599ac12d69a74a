// A quick reader for JSON written the plain way scene files are: it takes what it is certain of
// and gives up on anything else (an escape past the simple ones, a number out of range, any
// fault), so that the JSON library reads those files and reports their faults as always.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace dh::engine {

// Reads the whole of `text` into `out` and returns true, with the very value the library would
// make of it; returns false, `out` unspecified, when the library must read the text instead.
// Nesting is not limited here: the caller knows the text nests no deeper than it allows.
bool readPlainJson(std::string_view text, nlohmann::json& out);

}  // namespace dh::engine
