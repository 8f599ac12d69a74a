#pragma once

#include <string>

namespace dh::app {

// Opens a checked web address in the system browser without a shell: the address is passed
// as a single argument to xdg-open, so nothing in it can become an option or a command.
bool openInBrowser(const std::string& url);

}  // namespace dh::app
