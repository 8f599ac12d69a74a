// dh_voices: makes the voice of every line the game speaks, at build time.
//
//   dh_voices --out DIR [--scan PATH]... [--texts FILE]...
//
// Every C++ file and every scene file under each PATH is read for its spoken lines (see
// LineScan.h); a texts file adds fixed texts, one a line as "drubo<TAB>text" or
// "player<TAB>text" (the menus read aloud, say). Each line's clip goes to DIR as its text's
// name (frontend/audio/VoiceClips.h), with the list of clips in DIR/voices.tsv. A clip whose
// line and recipe are unchanged is kept as it is, so a rebuild synthesises nothing; clips of
// lines that are gone are removed.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/audio/VoiceClips.h"
#include "voices/LineScan.h"
#include "voices/Reading.h"
#include "voices/Voicing.h"

namespace fs = std::filesystem;
using namespace dh::voices;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string keyHash(const std::string& key) {
  std::string f = dh::frontend::voiceClipFile(key);
  return f.substr(0, 16);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "dh_voices: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out;
  std::vector<fs::path> scans, texts;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return fail("usage: dh_voices --out DIR [--scan PATH]... [--texts FILE]...");
    if (a == "--out")
      out = argv[++i];
    else if (a == "--scan")
      scans.emplace_back(argv[++i]);
    else if (a == "--texts")
      texts.emplace_back(argv[++i]);
    else
      return fail("unknown option " + a);
  }
  if (out.empty()) return fail("no --out folder");

  // The lines, in a fixed order: the paths as given, the files of a folder by name, lines in
  // file order.
  std::vector<fs::path> files;
  for (const auto& s : scans) {
    if (fs::is_regular_file(s)) {
      files.push_back(s);
      continue;
    }
    if (!fs::is_directory(s)) return fail("no such folder or file: " + s.string());
    std::vector<fs::path> in;
    for (const auto& e : fs::recursive_directory_iterator(s))
      if (e.is_regular_file()) in.push_back(e.path());
    std::sort(in.begin(), in.end());
    files.insert(files.end(), in.begin(), in.end());
  }
  std::vector<FoundLine> lines;
  for (const auto& f : files) {
    const std::string ext = f.extension().string();
    std::vector<FoundLine> found;
    if (ext == ".cpp" || ext == ".h") {
      found = scanSource(readFile(f), f.string());
    } else if (ext == ".json") {
      try {
        found = scanScene(nlohmann::json::parse(readFile(f)), f.string());
      } catch (const nlohmann::json::exception& e) {
        return fail(f.string() + ": " + e.what());
      }
    }
    lines.insert(lines.end(), found.begin(), found.end());
  }
  for (const auto& t : texts) {
    std::ifstream in(t);
    if (!in) return fail("cannot read " + t.string());
    std::string row;
    int n = 0;
    while (std::getline(in, row)) {
      ++n;
      if (row.empty() || row[0] == '#') continue;
      const size_t tab = row.find('\t');
      const std::string who = row.substr(0, tab);
      if (tab == std::string::npos || (who != "drubo" && who != "player"))
        return fail(t.string() + ":" + std::to_string(n) +
                    ": expected drubo|player, a tab, a text");
      lines.push_back({who == "drubo" ? Voice::Drubo : Voice::Player, row.substr(tab + 1),
                       t.string() + ":" + std::to_string(n)});
    }
  }

  // One clip a text: the first speaker found says it, a voice source's guess last.
  std::stable_partition(lines.begin(), lines.end(), [](const FoundLine& l) { return !l.guessed; });
  std::map<std::string, FoundLine> byFile;
  for (const auto& l : lines) {
    const std::string file = dh::frontend::voiceClipFile(l.text);
    auto [it, fresh] = byFile.emplace(file, l);
    if (!fresh && it->second.text != l.text)
      return fail("two lines share a clip name: " + it->second.where + " and " + l.where);
    if (!fresh && it->second.voice != l.voice && !l.guessed)
      std::fprintf(stderr, "dh_voices: %s: said by both voices; %s's speaker says it\n",
                   l.where.c_str(), it->second.where.c_str());
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) return fail("cannot make " + out.string());
  // What the last run made.
  std::map<std::string, std::pair<std::string, double>> kept;  // file -> key hash, seconds
  {
    std::ifstream in(out / dh::frontend::kVoiceManifest);
    std::string row;
    while (std::getline(in, row)) {
      std::istringstream r(row);
      std::string file, key, voice, seconds;
      if (std::getline(r, file, '\t') && std::getline(r, key, '\t') &&
          std::getline(r, voice, '\t') && std::getline(r, seconds, '\t'))
        kept[file] = {key, std::atof(seconds.c_str())};
    }
  }

  // Each clip to be made is made by a child process of its own, as many at once as there are
  // processors to run them; the list is written once they are all done.
  struct Job {
    std::string file;
    const FoundLine* line;
    Reading reading;
    std::string key;
    double seconds = 0;
  };
  std::vector<Job> jobs;
  for (const auto& [file, line] : byFile) {
    Job j{file, &line, readLine(line.voice, line.text), "", 0};
    j.key = keyHash(j.reading.key());
    jobs.push_back(std::move(j));
  }
  std::vector<Job*> toMake;
  for (Job& j : jobs) {
    auto old = kept.find(j.file);
    if (old != kept.end() && old->second.first == j.key && fs::exists(out / j.file))
      j.seconds = old->second.second;  // unchanged: made by an earlier build
    else
      toMake.push_back(&j);
  }
  cpu_set_t cpus;
  const int width =
      sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 2;
  std::map<pid_t, Job*> running;
  bool failed = false;
  auto reap = [&]() {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid <= 0) return;
    Job* j = running[pid];
    running.erase(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed = true;
      return;
    }
    std::ifstream len(out / (j->file + ".seconds"));
    len >> j->seconds;
    fs::remove(out / (j->file + ".seconds"), ec);
    fs::rename(out / (j->file + ".part"), out / j->file, ec);
    if (ec) failed = true;
  };
  for (Job* j : toMake) {
    while (static_cast<int>(running.size()) >= width) reap();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return fail("cannot start a process");
    if (pid == 0) {
      std::string error;
      Synthesiser synth;
      if (!synth.open(&error)) _exit(fail(error));
      std::vector<float> speech = synth.say(j->reading, &error);
      if (speech.empty())
        _exit(fail(j->line->where + ": " + (error.empty() ? "no speech" : error)));
      const std::vector<float> samples = process(std::move(speech), j->reading);
      if (!writeOgg((out / (j->file + ".part")).string(), samples, kClipRate, &error))
        _exit(fail(error));
      std::ofstream len(out / (j->file + ".seconds"));
      len << static_cast<double>(samples.size()) / kClipRate;
      len.close();
      _exit(len ? 0 : 1);
    }
    running[pid] = j;
  }
  while (!running.empty()) reap();
  if (failed) return fail("a voice could not be made");
  const int made = static_cast<int>(toMake.size());
  std::ostringstream manifest;
  for (const Job& j : jobs) {
    char len[32];
    std::snprintf(len, sizeof len, "%.3f", j.seconds);
    manifest << j.file << '\t' << j.key << '\t'
             << (j.line->voice == Voice::Drubo ? "drubo" : "player") << '\t' << len << '\t'
             << oneLine(j.line->text) << '\n';
  }
  // Clips of lines no longer said go.
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".ogg" && !byFile.count(e.path().filename().string()))
      fs::remove(e.path(), ec);
  {
    const fs::path temp = out / (std::string(dh::frontend::kVoiceManifest) + ".part");
    std::ofstream m(temp, std::ios::binary);
    m << manifest.str();
    m.close();
    if (!m) return fail("cannot write the list of clips");
    fs::rename(temp, out / dh::frontend::kVoiceManifest, ec);
    if (ec) return fail("cannot write the list of clips");
  }
  std::printf("voices: %zu lines, %d made, %zu kept\n", byFile.size(), made,
              byFile.size() - static_cast<size_t>(made));
  return 0;
}
