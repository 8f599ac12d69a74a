// Addresses from scene data: only plain web addresses and the game's own pages are opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ScriptRegistry.h"
#include "engine/Game.h"
#include "engine/Url.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

TEST(WebAddresses, only_plain_http_and_https_addresses_are_opened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://example.org/privacy", true},  // schemes are case-insensitive
      {"Http://example.org", true},
      {"https://x.org/caf%C3%A9", true},  // non-ASCII, percent-encoded
      {"https://x.org/$(id)", true},      // harmless: never given to a shell
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://x.org/a b", false},
      {"https://x.org/\"; rm", false},
      {"-https://x.org", false},
      {"https://x.org/caf\xc3\xa9", false},          // raw non-ASCII
      {"https://x.org/\xe2\x80\xaegpj.exe", false},  // U+202E right-to-left override
      {"https://x.org/%E2%80%AEgpj.exe", false},     // the same, encoded
      {"https://x.org/\xe2\x81\xa6x", false},        // U+2066 left-to-right isolate
      {"https://x.org/\xe2\x80\x8f", false},         // U+200F right-to-left mark
      {"https://x.org/%0d%0aSet-Cookie:x", false},   // an encoded line break
      {"https://x.org/%00", false},
      {"https://x.org/100%", false},  // a stray percent sign
      {"https://x.org/%zz", false},
      {"https://x.org/\x7f", false},
  };
  for (auto& c : cases) EXPECT_EQ(engine::isWebAddress(c.url), c.ok) << c.url;
}

// The privacy page ships in the data folder; scene data names it, the engine finds it there.
TEST(WebAddresses, a_local_page_opens_only_from_inside_the_data_folder) {
  const fs::path root = fs::temp_directory_path() / ("dh-url-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data" / "pages");
  std::ofstream(root / "data" / "privacy.html") << "<p>policy</p>";
  std::ofstream(root / "data" / "pages" / "a page.html") << "x";
  std::ofstream(root / "outside.html") << "x";
  fs::create_symlink(root / "outside.html", root / "data" / "leak.html");
  // Other files of the folder are never opened, whatever they are.
  std::ofstream(root / "data" / "game.desktop") << "[Desktop Entry]\nExec=sh\n";
  fs::permissions(root / "data" / "game.desktop", fs::perms::owner_all);
  std::ofstream(root / "data" / "terms.html") << "x";
  const std::string data = (root / "data").string();
  const std::string canon = fs::canonical(root).string();

  struct Case {
    std::string url, opens;
  } cases[] = {
      {"privacy.html", "file://" + canon + "/data/privacy.html"},
      {"https://example.org/privacy", "https://example.org/privacy"},
      {"../outside.html", ""},
      {"pages/../../outside.html", ""},
      {(root / "outside.html").string(), ""},  // an absolute path
      {"file://" + canon + "/data/privacy.html", ""},
      {"leak.html", ""},  // a link out of the folder
      {"missing.html", ""},
      {"pages", ""},  // a folder
      {"pages/a page.html", ""},
      {"game.desktop", ""},
      {"terms.html", ""},
      {"./privacy.html", ""},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(engine::addressToOpen(c.url, data), c.opens) << c.url;
  EXPECT_EQ(engine::addressToOpen("privacy.html", ""), "") << "no data folder, no local pages";
  // The policy's name made a link to another kind of file opens nothing.
  fs::remove(root / "data" / "privacy.html");
  fs::create_symlink(root / "data" / "game.desktop", root / "data" / "privacy.html");
  EXPECT_EQ(engine::addressToOpen("privacy.html", data), "");
  fs::remove_all(root);
}

// A machine without a browser: the address is said not opened, and the game keeps it for the
// window to tell the player where the page is; an opened one leaves nothing to say.
TEST(OpeningAnAddress, that_no_browser_took_is_reported_and_kept_for_the_player) {
  for (const bool browser : {false, true}) {
    ScriptRegistry registry;
    engine::GameServices services;
    services.urlOpener = [browser](const std::string&) { return browser; };
    engine::Game game(registry, std::move(services));
    game.openUrl("https://example.org/privacy");
    std::string opened;
    for (const auto& e : game.trace().events())
      if (e.event == "url") opened = *e.field("opened");
    EXPECT_EQ(opened, browser ? "true" : "false");
    EXPECT_EQ(game.unopenedAddress(), browser ? "" : "https://example.org/privacy");
  }
}

}  // namespace
}  // namespace dh
