// Marks a text as a line said aloud where nothing else says who says it (a table of lines
// that is not the desks', whose rows name their Speaker): the build gives every line it finds
// its voice, made from the text itself. Both are the text unchanged.
#pragma once

#include <string_view>

namespace dh {

constexpr std::string_view playerLine(std::string_view text) { return text; }
constexpr std::string_view druboLine(std::string_view text) { return text; }

}  // namespace dh
