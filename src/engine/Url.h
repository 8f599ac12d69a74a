#pragma once

#include <string>

namespace dh::engine {

// Only plain web addresses leave the game: http or https (in any case), a host, printable
// ASCII only (anything else percent-encoded), no bidirectional control characters even when
// encoded, and no characters that a desktop opener could read as options or a second command.
bool isWebAddress(const std::string& url);

// A page of the game's own, named relative to the data folder ("privacy.html"): its file://
// address when the name is plain (letters, digits, '.', '_', '-', '/'; no "..") and it resolves
// to a file inside `dataDir`; empty otherwise.
std::string localPageAddress(const std::string& name, const std::string& dataDir);

// What the game may open for an address given by scene data: a web address as it is, a local
// page name as its file:// address, or empty when it is refused.
std::string addressToOpen(const std::string& url, const std::string& dataDir);

}  // namespace dh::engine
