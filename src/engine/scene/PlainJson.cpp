#include "engine/scene/PlainJson.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace dh::engine {

using nlohmann::json;

namespace {

class Reader {
 public:
  // Holds pointers into the text, not a copy, so the text must outlive the Reader.
  explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool document(json& out) {
    skipSpace();
    if (!value(out)) return false;
    skipSpace();
    // Anything but white space after the value, as in "{} x", refuses the whole text.
    return p_ == end_;
  }

 private:
  bool value(json& out) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object(out);
      case '[':
        return array(out);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!word("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!word("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!word("null")) return false;
        out = nullptr;
        return true;
      default:
        // Also catches stray characters: number refuses whatever does not start with '-' or a
        // digit.
        return number(out);
    }
  }

  bool object(json& out) {
    ++p_;
    out = json::object();
    skipSpace();
    // The empty object is taken here so that the loop can demand a key on every round, which
    // refuses the trailing comma in {"a":1,}.
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      // A key given twice keeps its last value, as the library's reader does.
      if (!value(out[key])) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool array(json& out) {
    ++p_;
    out = json::array();
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      json element;
      // A trailing comma needs no test of its own: in [1,] value meets ']' and number refuses it.
      if (!value(element)) return false;
      out.push_back(std::move(element));
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  bool word(std::string_view w) {
    // The length is tested first so the view cannot run past the end. Only the word itself is
    // matched: "truex" passes here, and the caller then refuses the x.
    if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
      return false;
    p_ += w.size();
    return true;
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // JSON's number grammar exactly; a whole number within 64 bits is kept whole (unsigned when it
  // has no sign), anything else is a double, as the library does. Out of range, it gives up.
  bool number(json& out) {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && digit(*p_)) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (whole && *start != '-') {
      std::uint64_t v = 0;
      auto [at, ec] = std::from_chars(start, p_, v);
      if (ec != std::errc() || at != p_) return false;
      out = v;
      return true;
    }
    if (whole) {
      std::int64_t v = 0;
      auto [at, ec] = std::from_chars(start, p_, v);
      if (ec != std::errc() || at != p_) return false;
      out = v;
      return true;
    }
    // strtod rather than from_chars: not every standard library we build with has the
    // floating-point one. The text is a JSON number already, which reads the same in any
    // locale's digits; out of a double's range it is refused as from_chars would.
    const std::string text(start, p_);
    char* at = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &at);
    if (errno == ERANGE || at != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  // Bytes of the well-formed UTF-8 sequence at `p` that starts with a byte of 0x80 or above; 0
  // when it is not one.
  int sequence(const unsigned char* p, const unsigned char* end) const {
    // The end is tested before the byte is read, so a sequence cut off by the end of the text is
    // refused without reading past it.
    auto in = [&](int i, unsigned lo, unsigned hi) {
      return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    const unsigned c = p[0];
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    // The narrower second-byte ranges do the real work: after 0xE0 and 0xF0 they refuse overlong
    // forms, after 0xED surrogates, and after 0xF4 code points above U+10FFFF.
    if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
      return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
      return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
  }

  // A string from its opening quote; the escapes of one character only ("\u" gives up).
  bool string(std::string& out) {
    ++p_;
    // Start of the stretch not yet copied. Plain bytes are only stepped over, then appended
    // together at the next escape or the closing quote: a\tb appends "a", a tab, then "b".
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      // Unsigned, because a signed char would make bytes from 0x80 up negative and the test for
      // control characters would refuse them.
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        out.append(run, p_);
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          default:
            return false;
        }
        // The new stretch starts after the escape's letter; otherwise that letter would be copied
        // as well.
        run = ++p_;
        continue;
      }
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++p_;
        continue;
      }
      const int n = sequence(reinterpret_cast<const unsigned char*>(p_),
                             reinterpret_cast<const unsigned char*>(end_));
      if (n == 0) return false;
      p_ += n;
    }
  }

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool readPlainJson(std::string_view text, json& out) { return Reader(text).document(out); }

}  // namespace dh::engine
