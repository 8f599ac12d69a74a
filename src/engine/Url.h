#pragma once

#include <string>

namespace dh::engine {

// Only plain web addresses leave the game: http or https, a host, and no characters that a
// desktop opener could read as options or a second command.
bool isWebAddress(const std::string& url);

}  // namespace dh::engine
