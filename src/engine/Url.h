#pragma once

#include <string>

namespace dh::engine {

// Only plain web addresses leave the game: http or https (in any case), a host, printable
// ASCII only (anything else percent-encoded), no bidirectional control characters even when
// encoded, and no characters that a desktop opener could read as options or a second command.
bool isWebAddress(const std::string& url);

// The one page of the game's own that may be opened from the data folder: its privacy policy.
inline constexpr const char* kPolicyPage = "privacy.html";

// The game's policy page named by scene data (kPolicyPage, and nothing else): its file://
// address when that name resolves to a regular .html file inside `dataDir`; empty otherwise.
// Any other file of the folder (a desktop entry, a script) is never handed to the opener.
std::string localPageAddress(const std::string& name, const std::string& dataDir);

// What the game may open for an address given by scene data: a web address as it is, a local
// page name as its file:// address, or empty when it is refused.
std::string addressToOpen(const std::string& url, const std::string& dataDir);

}  // namespace dh::engine
