#include "engine/Url.h"

#include <cctype>
#include <filesystem>
#include <string_view>

namespace dh::engine {

namespace fs = std::filesystem;

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The bytes the address stands for, with its percent escapes decoded; false for a stray '%'.
bool decode(const std::string& url, std::string& out) {
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      out += url[i];
      continue;
    }
    // An escape cut short by the end of the text counts as a bad digit. "%2F" gives 2 * 16 + 15 =
    // 47, a '/'.
    const int hi = i + 1 < url.size() ? hexValue(url[i + 1]) : -1;
    const int lo = i + 2 < url.size() ? hexValue(url[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// U+061C, U+200E-U+200F, U+202A-U+202E, U+2066-U+2069 in UTF-8: they make an address read
// differently from what it opens.
bool hasBidiControl(const std::string& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    if (a == 0xD8 && b == 0x9C) return true;
    // The two-byte form is tested first because it may end the text; the others need a third byte.
    if (i + 2 >= bytes.size() || a != 0xE2) continue;
    const auto c = static_cast<unsigned char>(bytes[i + 2]);
    if (b == 0x80 && (c == 0x8E || c == 0x8F || (c >= 0xAA && c <= 0xAE))) return true;
    if (b == 0x81 && c >= 0xA6 && c <= 0xA9) return true;
  }
  return false;
}

std::string percentEncodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep both table indexes within 0..15; a space, 0x20, becomes "%20".
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool isWebAddress(const std::string& url) {
  size_t rest;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (rest >= url.size() || url[rest] == '/' || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  std::string decoded;
  if (!decode(url, decoded)) return false;
  for (unsigned char c : decoded)
    if (c < 0x20 || c == 0x7f) return false;  // an encoded line break or NUL
  return !hasBidiControl(decoded);
}

std::string localPageAddress(const std::string& name, const std::string& dataDir) {
  if (name != kPolicyPage || dataDir.empty()) return "";
  std::error_code ec;
  const fs::path root = fs::canonical(dataDir, ec);
  if (ec) return "";
  const fs::path page = fs::canonical(root / name, ec);
  // Through a link too, what opens is an .html page, never what a desktop would run.
  if (ec || !fs::is_regular_file(page, ec) || page.extension() != ".html") return "";
  // A link inside the folder that leads out of it is refused too.
  const auto rel = page.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return "";
  return "file://" + percentEncodePath(page.string());
}

std::string addressToOpen(const std::string& url, const std::string& dataDir) {
  if (isWebAddress(url)) return url;
  if (url.find(':') != std::string::npos) return "";  // another scheme, file:// included
  return localPageAddress(url, dataDir);
}

}  // namespace dh::engine
