#include "engine/Url.h"

#include <cctype>

namespace dh::engine {

bool isWebAddress(const std::string& url) {
  size_t rest;
  if (url.rfind("https://", 0) == 0)
    rest = 8;
  else if (url.rfind("http://", 0) == 0)
    rest = 7;
  else
    return false;
  if (rest >= url.size() || url[rest] == '/' || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  return true;
}

}  // namespace dh::engine
