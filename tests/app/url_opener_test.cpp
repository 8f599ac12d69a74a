// The browser is started detached: a slow opener does not hold the frame, and leaves no zombie.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/UrlOpener.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, a_slow_browser_neither_holds_the_game_nor_stays_a_zombie) {
  // The process id keeps test runs going at the same time out of each other's folder; clearing it
  // first drops a seen file left under a reused id.
  const fs::path dir = fs::temp_directory_path() / ("dh-opener-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path opener = dir / "slow-open", seen = dir / "seen";
  // The script sleeps 2 s before it writes its first argument, so a call that waited for it would
  // break the 1 s bound below.
  std::ofstream(opener) << "#!/bin/sh\nsleep 2\nprintf '%s' \"$1\" > '" << seen.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(app::openInBrowser("https://example.org/a?b=c;d", opener.string()));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  int status;
  // With WNOHANG, 0 would mean a child still running and a positive id one just reaped; -1 means
  // this process has no children.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left to reap";

  // Polls for up to 100 × 50 ms = 5 s, enough to outlast the script's sleep.
  for (int i = 0; i < 100 && !fs::exists(seen); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(seen);
  // The ?, = and ; arrive unchanged in a single argument.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "https://example.org/a?b=c;d");

  EXPECT_FALSE(app::openInBrowser("javascript:alert(1)", opener.string()));
  EXPECT_FALSE(app::openInBrowser("file:///tmp/a page.html", opener.string()));
  // An opener that cannot be started is still reported as false, although a started one is not
  // waited for.
  EXPECT_FALSE(app::openInBrowser("https://example.org", (dir / "missing").string()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dh
