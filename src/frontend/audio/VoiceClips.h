// Where a line's voice is: the clip is named by the line's text, so the scenes and the code
// name a line once, by what it says, and never a file. The build makes the clips into the
// build folder's `voices/` (src/voices); the front end finds them the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dh::frontend {

// FNV-1a over the text's bytes, as 16 hex digits, then ".ogg".
inline std::string voiceClipFile(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx.ogg", static_cast<unsigned long long>(h));
  return buf;
}

// The list the build writes beside the clips, one clip a line:
// FILE \t KEY-HASH \t VOICE \t SECONDS \t TEXT (tabs and newlines in a text written as spaces).
inline constexpr const char* kVoiceManifest = "voices.tsv";

}  // namespace dh::frontend
