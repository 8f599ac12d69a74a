/*
 * Lists a record's flags as named pointers and converts their values to and from text. The entries
 * listFlags builds point into the Flags passed in, so that record must outlive the list, and
 * parseFlag writes straight into it. formatFlag and parseFlag branch on the pointer type an entry
 * holds.
 */
#include "core/Flags.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dh {

std::vector<FlagRef> listFlags(Flags& f) {
  std::vector<FlagRef> out;
#define FLAG_GROUP(C)
#define FLAG(C, N, T, V) out.push_back({#C "." #N, &f.C.N});
#define FLAG_GROUP_END(C)
#include "core/flags.def"
#undef FLAG_GROUP
#undef FLAG
#undef FLAG_GROUP_END
  return out;
}

// The result points into the vector, so adding to the list can leave it dangling.
FlagRef* findFlag(std::vector<FlagRef>& list, const std::string& name) {
  for (auto& flag : list)
    if (flag.name == name) return &flag;
  return nullptr;
}

std::string formatNumber(float v) {
  // Shortest text that reads back as the same float, never in exponent form.
  char buf[64];
  for (int digits = 1; digits < 40; ++digits) {
    // 0.25 prints as "0.2" with one digit, which reads back differently, and stops the loop at
    // "0.25".
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s += '0';
  }
  return s;
}

std::string formatFlag(const FlagRef& flag) {
  if (auto b = std::get_if<bool*>(&flag.value)) return **b ? "true" : "false";
  if (auto i = std::get_if<int*>(&flag.value)) return std::to_string(**i);
  return formatNumber(*std::get<float*>(flag.value));
}

bool parseFlag(const FlagRef& flag, const std::string& text) {
  if (auto b = std::get_if<bool*>(&flag.value)) {
    if (text != "true" && text != "false") return false;
    **b = text == "true";
    return true;
  }
  if (auto i = std::get_if<int*>(&flag.value)) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so the end check refuses "12x";
    // overflow is reported in ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    **i = v;
    return true;
  }
  // A float flag holds a finite number: "nan", "inf" and "1e39" (past a float) are no value.
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // Empty text needs its own test: strtof leaves end at the start, which is also the end of an
  // empty string.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  *std::get<float*>(flag.value) = v;
  return true;
}

}  // namespace dh
