// Text from a file on its way to the terminal: a scene's strings, a checkpoint's names, a
// scenario's line. Control bytes, invalid UTF-8 and the marks that reorder text are written as
// \xNN, so a file can never move the cursor, recolour the terminal or cut a message short at a
// NUL; a quoted line is cut to a length a reader can take in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dh {

// `text` with every control byte, invalid UTF-8 and direction mark written as \xNN.
std::string printableText(std::string_view text);

// The most bytes of an input line or token an error quotes.
inline constexpr size_t kQuotedLength = 200;

// `text` cut to at most `limit` bytes at a character boundary, with "…" after the cut; the
// whole of it when it is short enough. Not escaped: pass the result to printableText.
std::string shortened(std::string_view text, size_t limit = kQuotedLength);

}  // namespace dh
