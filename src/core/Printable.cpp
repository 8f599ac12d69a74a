/*
 * Escapes text for display and cuts long text. printableText copies plain ASCII, asks keptSequence
 * how many bytes to keep from a higher byte, and on 0 escapes that one byte and tries again from
 * the next.
 */
#include "core/Printable.h"

namespace dh {

namespace {

bool printable(unsigned char c) { return c >= 0x20 && c < 0x7f; }

// Valid UTF-8 is kept, except controls and the marks that reorder text on a terminal.
size_t keptSequence(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the text is refused here, before the loop could read past it.
  if (len == 0 || i + len > s.size()) return 0;
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 a
  // three-byte sequence must reach.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // The first test catches controls written in two bytes: C2 9B decodes to 0x9B and comes out as
  // \xc2\x9b.
  if (cp < 0xA0 || cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
      (cp >= 0x2066 && cp <= 0x2069))
    return 0;
  return len;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (printable(c)) {
      out += text[i++];
    } else if (size_t len = c >= 0x80 ? keptSequence(text, i) : 0) {
      out.append(text, i, len);
      i += len;
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    }
  }
  return out;
}

std::string shortened(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // The limit counts bytes before the ellipsis. With "aé" and a limit of 2, text[2] is the second
  // byte of é, so the cut backs off to 1 and leaves "a…".
  size_t cut = limit;
  // Back off to the start of a character: never half a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\u2026";
}

}  // namespace dh
