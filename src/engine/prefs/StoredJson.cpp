/*
 * Parses stored JSON under a depth limit and extracts the raw text of each member, so that values
 * can be written back byte for byte. parseStoredJson must accept a text before memberTexts walks
 * it: the walk only looks for quotes, brackets and commas and does not check the grammar.
 * objectText joins such texts into one object again.
 */
#include "engine/prefs/StoredJson.h"

#include <algorithm>
#include <stdexcept>

namespace dh::engine {

using nlohmann::json;

int jsonNesting(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets inside a string do not count, and a backslash skips the character after it, so an
    // escaped quote does not end the string: {"a":["]"]} gives 2.
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

json parseStoredJson(const std::string& text) {
  if (jsonNesting(text) > kMaxStoredDepth)
    throw std::runtime_error("nested deeper than " + std::to_string(kMaxStoredDepth) + " levels");
  try {
    return json::parse(text);
  } catch (const json::exception&) {
    // The library's message quotes what it read, which may be long: the file's fault is enough.
    throw std::runtime_error("is not JSON");
  }
}

namespace {

void skipSpace(const std::string& t, size_t& i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
}

// From the opening quote of a string to just past its closing one.
void skipString(const std::string& t, size_t& i) {
  for (++i; i < t.size() && t[i] != '"'; ++i)
    if (t[i] == '\\') ++i;
  ++i;
}

}  // namespace

std::map<std::string, std::string, std::less<>> memberTexts(const std::string& t) {
  std::map<std::string, std::string, std::less<>> out;
  size_t i = 0;
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) i = 3;  // a byte-order mark, which the reader skips too
  skipSpace(t, i);
  if (i >= t.size() || t[i] != '{') return out;
  ++i;
  for (;;) {
    skipSpace(t, i);
    if (i >= t.size() || t[i] != '"') return out;  // '}': the end
    const size_t keyAt = i;
    skipString(t, i);
    // The key as the reader decodes it (escapes and all).
    const std::string key = json::parse(t.substr(keyAt, i - keyAt)).get<std::string>();
    skipSpace(t, i);
    ++i;  // ':'
    skipSpace(t, i);
    const size_t valueAt = i;
    int depth = 0;
    // The value ends at the first comma or closing bracket outside its own brackets: in {"a": [1,
    // 2] , "b": 3} the comma after 1 is at depth 1 and is passed over, the one after ] ends the
    // value, and the trimming below leaves [1, 2].
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        skipString(t, i);
        continue;
      }
      if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
      ++i;
    }
    size_t valueEnd = i;
    while (valueEnd > valueAt && (t[valueEnd - 1] == ' ' || t[valueEnd - 1] == '\n' ||
                                  t[valueEnd - 1] == '\r' || t[valueEnd - 1] == '\t'))
      --valueEnd;
    out[key] = t.substr(valueAt, valueEnd - valueAt);
    if (i >= t.size() || t[i] != ',') return out;
    ++i;
  }
}

std::string objectText(const std::map<std::string, std::string, std::less<>>& members) {
  std::string out = "{";
  bool first = true;
  for (auto& [key, value] : members) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    // The key is escaped again here, while values go in as given and must already be JSON text.
    out += json(key).dump();
    out += ": ";
    out += value;
  }
  out += first ? "}\n" : "\n}\n";
  return out;
}

}  // namespace dh::engine
