#include "app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/Url.h"

extern char** environ;

namespace dh::app {

bool openInBrowser(const std::string& url) {
  if (!engine::isWebAddress(url)) return false;
  std::string prog = "xdg-open";
  // "--" is not understood by xdg-open; the address check already rules out a leading '-'.
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap in the background would need a thread; xdg-open returns quickly.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dh::app
