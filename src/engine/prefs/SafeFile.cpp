#include "engine/prefs/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/prefs/Persist.h"

namespace dh::engine {

namespace fs = std::filesystem;

namespace {

std::string errorText(int err) { return std::strerror(err); }

// The locks this process holds, by file path; kept open until the process ends, so the
// system drops them when it dies, however it dies.
struct Claim {
  bool held = false;
  // Why the lock could not be taken when no other copy holds it ("" when one does).
  std::string why;
};
struct Claims {
  std::mutex mutex;
  std::map<std::string, Claim> held;
};

Claims& claims() {
  static Claims c;
  return c;
}

// Temporary files left by a writer that was killed mid-write; only the holder of the lock
// removes them, so no live writer loses its file.
void removeStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Must match the names writeStoredFile gives its temporaries: for prefs.json, anything starting
  // with prefs.json.tmp- goes.
  const std::string prefix = target.filename().string() + ".tmp-";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

// What is at the path, without following a final link.
enum class AtPath { nothing, file, linkToFile, danglingLink, other };

AtPath lookAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return AtPath::nothing;
  if (S_ISREG(st.st_mode)) return AtPath::file;
  if (S_ISLNK(st.st_mode)) {
    struct stat to {};
    // stat follows the link where lstat did not, so a failure here means the link leads nowhere. A
    // link to a folder ends up as `other`.
    if (::stat(path.c_str(), &to) != 0) return AtPath::danglingLink;
    return S_ISREG(to.st_mode) ? AtPath::linkToFile : AtPath::other;
  }
  return AtPath::other;
}

std::string leftAloneReason(AtPath at) {
  return at == AtPath::danglingLink ? "is a link to nothing" : "is not a file";
}

// A rename or unlink changes the folder's entry, not the file's data, so the folder needs its own
// sync for the change to outlast a power cut. An empty path means the working folder.
bool syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

namespace {

const Claim& claim(const std::string& path) {
  Claims& c = claims();
  std::lock_guard lock(c.mutex);
  auto it = c.held.find(path);
  if (it != c.held.end()) return it->second;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string lockPath = path + ".lock";
  // Never through a link: a lock file that is a link (to nothing, or elsewhere) is no lock.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && errno != ELOOP) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  Claim got;
  if (fd < 0) {
    // A lock this copy cannot take might be held by another that could: it behaves as a
    // second copy, reading and never writing.
    got.why = "its lock " + lockPath + " cannot be opened (" +
              (errno == ELOOP ? std::string("it is a link") : errorText(errno)) + ")";
  } else {
    got.held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!got.held) ::close(fd);  // another copy holds it; we ask once and keep the answer
    // A held lock's descriptor stays open for the life of the process.
  }
  if (got.held) removeStaleTemporaries(target);
  return c.held[path] = got;
}

// Why this copy does not write the file at `path`, which it has not claimed.
std::string notMine(const std::string& path) {
  const Claim& c = claim(path);
  return c.why.empty() ? "is in use by another copy of the game" : c.why;
}

}  // namespace

bool claimStoredFile(const std::string& path) { return claim(path).held; }

StoredFile setStoredFileAside(const std::string& path, const std::string& what,
                              const std::string& why) {
  StoredFile r;
  r.writable = false;
  r.state = StoredFile::State::leftAlone;
  const std::string head = what + " " + path + " could not be read (" + why + "); ";
  if (!claimStoredFile(path)) {
    const std::string& why = claim(path).why;
    r.warning = head + (why.empty() ? "another copy of the game is using it, so it is left as it is"
                                    : "it could not be moved aside: " + why +
                                          ", so it is left as it is and this copy will not save "
                                          "over it");
    return r;
  }
  // Each broken file gets a name of its own: an earlier one set aside is never replaced.
  int err = 0;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".broken" + (n == 1 ? "" : "." + std::to_string(n));
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        err = errno;
        ::unlink(aside.c_str());
        break;
      }
      syncFolder(fs::path(path).parent_path());
      r.state = StoredFile::State::setAside;
      r.writable = true;
      r.warning = head + "set aside as " + aside + ", starting with the defaults";
      storedFilesChanged();
      return r;
    }
    err = errno;
    if (err == EEXIST) continue;
    // A file system without hard links: take the free name, then rename.
    if (err == EPERM || err == EXDEV || err == ENOTSUP) {
      if (lookAt(aside) != AtPath::nothing) continue;
      if (::rename(path.c_str(), aside.c_str()) == 0) {
        r.state = StoredFile::State::setAside;
        r.writable = true;
        r.warning = head + "set aside as " + aside + ", starting with the defaults";
        storedFilesChanged();
        return r;
      }
      err = errno;
    }
    break;
  }
  r.warning = head + "it could not be moved aside (" + errorText(err) +
              "), so it is left as it is and this run will not save over it";
  return r;
}

StoredFile readStoredFile(const std::string& path, const std::string& what) {
  StoredFile r;
  const bool mine = claimStoredFile(path);
  const AtPath at = lookAt(path);
  if (at == AtPath::nothing) {
    r.writable = mine;
  } else if (at == AtPath::danglingLink || at == AtPath::other) {
    r.state = StoredFile::State::leftAlone;
    r.writable = false;
    r.warning = what + " " + path + " " + leftAloneReason(at) +
                "; it is left alone and nothing will be saved there";
    return r;
  } else {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return setStoredFileAside(path, what, ec.message());
    if (size > kStoredFileLimit)
      return setStoredFileAside(path, what,
                                "larger than " + std::to_string(kStoredFileLimit) + " bytes");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return setStoredFileAside(path, what, errorText(errno));
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      r.text.append(buf, static_cast<size_t>(n));
      if (r.text.size() > kStoredFileLimit) break;  // grew while read
    }
    ::close(fd);
    r.state = StoredFile::State::text;
    r.writable = mine;
  }
  if (!mine) r.warning = what + " " + path + " " + notMine(path) + "; this copy will not change it";
  return r;
}

bool writeStoredFile(const std::string& path, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!claimStoredFile(path)) return fail(path + " " + notMine(path) + "; not saved");
  fs::path target(path);
  const AtPath at = lookAt(path);
  if (at == AtPath::danglingLink || at == AtPath::other)
    return fail(path + " " + leftAloneReason(at) + "; not saved");
  std::error_code ec;
  if (at == AtPath::linkToFile) {
    target = fs::canonical(target, ec);  // the link stays; the file it names is replaced
    if (ec) return fail("cannot follow " + path + ": " + ec.message());
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
  }
  std::string temp = target.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("cannot write beside " + target.string() + ": " + errorText(errno));
  ::fchmod(fd, 0644);
  size_t done = 0;
  int err = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail("cannot replace " + target.string() + ": " + errorText(err));
  }
  syncFolder(folder);
  storedFilesChanged();
  return true;
}

}  // namespace dh::engine
