// dh_menu_texts: the texts the menus read aloud, for the voice tool (`dh_voices --texts`).
//
//   dh_menu_texts DATA_DIR > menu-texts.tsv
//
// The front end's own menus and the words of their values (MenuSpeech.h), then the label of
// every button, toggle and slider in the scene files: each once, as "player<TAB>text".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ui/MenuSpeech.h"

namespace fs = std::filesystem;

namespace {

void labelsOf(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    const auto type = j.find("type");
    const auto label = j.find("label");
    if (type != j.end() && type->is_string() && label != j.end() && label->is_string()) {
      const std::string t = *type;
      if (t == "Button" || t == "Toggle" || t == "Slider") out.push_back(*label);
    }
    for (const auto& [key, value] : j.items()) labelsOf(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) labelsOf(value, out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dh_menu_texts DATA_DIR\n");
    return 2;
  }
  std::vector<std::string> texts = dh::frontend::menuVocabulary();
  std::vector<fs::path> files;
  for (const char* sub : {"scenes", "prefabs"})
    for (const auto& e : fs::directory_iterator(fs::path(argv[1]) / sub))
      if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    try {
      labelsOf(nlohmann::json::parse(s.str()), texts);
    } catch (const nlohmann::json::exception& e) {
      std::fprintf(stderr, "dh_menu_texts: %s: %s\n", f.c_str(), e.what());
      return 1;
    }
  }
  std::set<std::string> seen;
  std::string out;
  for (const std::string& t : texts) {
    if (t.empty() || t.find_first_of("\t\n") != std::string::npos || !seen.insert(t).second)
      continue;
    out += "player\t" + t + "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
