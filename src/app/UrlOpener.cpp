#include "app/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/Url.h"

extern char** environ;

namespace dh::app {

namespace {

// The program's full path, looked up before forking: between fork and exec only the simplest
// calls are safe.
std::string findProgram(const std::string& program) {
  if (program.find('/') != std::string::npos)
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    const std::string full = dir + "/" + program;
    if (::access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

// Our own page in the data folder arrives as a file:// address the engine built, its path
// percent-encoded: nothing but these characters.
bool isOwnPageAddress(const std::string& url) {
  if (url.rfind("file:///", 0) != 0 || url.size() > 4096) return false;
  for (unsigned char c : url)
    if (!std::isalnum(c) &&
        std::string_view("/-_.~%:").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  return true;
}

#ifdef __EMSCRIPTEN__
// In the browser the game is a page already: an address opens in a new tab, and one of our
// own pages (the data folder's) as the copy served beside the game.
EM_JS(int, openInNewTab, (const char* address), {
  // With noopener the browser does not say whether the tab opened.
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  return 1;
});
#endif

}  // namespace

bool openInBrowser(const std::string& url, const std::string& program) {
  if (!engine::isWebAddress(url) && !isOwnPageAddress(url)) return false;
#ifdef __EMSCRIPTEN__
  (void)program;
  const std::string address =
      engine::isWebAddress(url) ? url : url.substr(url.find_last_of('/') + 1);
  return openInNewTab(address.c_str()) != 0;
#endif
  const std::string exe = findProgram(program);
  if (exe.empty()) return false;
  // "--" is not understood by xdg-open; the address check already rules out a leading '-'.
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(url.c_str()), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The middle process starts the opener in a session of its own and leaves at once; the
    // opener is adopted by init, which reaps it.
    ::setsid();
    const pid_t opener = ::fork();
    if (opener == 0) {
      ::execve(exe.c_str(), argv, environ);
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dh::app
