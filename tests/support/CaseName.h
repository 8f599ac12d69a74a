// Names for the cases of a table of tests, made of the cases' own words, so `ctest -R` and a
// test's history stay the same from build to build (a case gtest cannot name is otherwise shown
// by the raw bytes of its parameter, which change with every build).
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace dh::test {

// gtest allows letters, digits and '_': every other run of characters becomes one '_', and a
// minus sign before a digit reads "minus".
inline std::string caseName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else if (c == '-' && i + 1 < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      if (!out.empty() && out.back() != '_') out += '_';
      out += "minus";
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "empty" : out;
}

// A name made of several parts, each printed as a stream prints it ("0.43", true → "1").
template <class... Parts>
std::string caseNameOf(const Parts&... parts) {
  std::ostringstream os;
  os << std::boolalpha;
  ((os << parts << ' '), ...);
  return caseName(os.str());
}

// The generator for a table whose cases carry their own `name`.
struct ByName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return caseName(info.param.name);
  }
};

}  // namespace dh::test
