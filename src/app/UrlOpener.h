#pragma once

#include <string>

namespace dh::app {

// Opens a checked address in the system browser without a shell: the address is passed as a
// single argument to `program` (xdg-open), so nothing in it can become an option or a command.
// The program runs detached (a double fork): the frame never waits for it and it never stays
// behind as a zombie. True when it was started.
bool openInBrowser(const std::string& url, const std::string& program = "xdg-open");

}  // namespace dh::app
