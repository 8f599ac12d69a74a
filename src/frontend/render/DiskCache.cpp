#include "frontend/render/DiskCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

namespace dh::frontend {

namespace {

constexpr char kMagic[8] = {'D', 'H', 'C', 'A', 'C', 'H', 'E', '\n'};
constexpr uint32_t kFormat = 1;

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t reserved;
  uint64_t kind;  // the digest of the kind's word: a file of another kind is not this one
  CacheKey key;
  uint64_t size;    // of the payload
  uint64_t digest;  // of the payload
};
static_assert(sizeof(Header) == 56);

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;

uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
uint64_t lane(uint64_t h, uint64_t w) { return rotl(h + w * kP2, 31) * kP1; }
uint64_t finish(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

std::string hex(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
  return s;
}

std::string fileName(std::string_view kind, std::string_view slot) {
  return std::string(kind) + "-" + hex(digest64(slot.data(), slot.size(), 0x5107)) + ".bin";
}

// Everything or nothing: short reads and writes and interruptions retried.
template <class Buffer, class Step>
bool allOf(int fd, Buffer* at, size_t size, Step step) {
  auto* p = reinterpret_cast<std::conditional_t<std::is_const_v<Buffer>, const char, char>*>(at);
  while (size > 0) {
    const ssize_t n = step(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
bool readAll(int fd, void* to, size_t size) { return allOf(fd, to, size, ::read); }
bool writeAll(int fd, const void* from, size_t size) { return allOf(fd, from, size, ::write); }

// The folder itself, never through a link.
int openFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Temporary files of this name that a killed writer left: a live writer's is seconds old.
// Calls `each` with the name and the (unfollowed) status of every entry of the open folder.
template <class Each>
void forEachEntry(int dir, Each each) {
  const int fd = ::dup(dir);
  if (fd < 0) return;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return;
  }
  // The copy shares its place in the listing with the folder's other readers: from the top.
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) each(e->d_name, st);
  }
  ::closedir(d);
}

void removeStaleTemporaries(int dir, const std::string& name) {
  const std::string prefix = name + ".tmp-";
  const time_t now = ::time(nullptr);
  forEachEntry(dir, [&](const char* entry, const struct stat& st) {
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) == 0 && now - st.st_mtime > 600)
      ::unlinkat(dir, entry, 0);
  });
}

// Whether a file's name is one `fileName` makes: "kind-<16 hex digits>.bin".
bool isCacheFile(const char* name, bool& isBake) {
  const std::string_view n(name);
  const size_t dash = n.rfind('-');
  if (dash == std::string_view::npos || dash == 0 || n.size() != dash + 1 + 16 + 4 ||
      n.substr(n.size() - 4) != ".bin")
    return false;
  for (char c : n.substr(0, dash))
    if (c < 'a' || c > 'z') return false;
  for (char c : n.substr(dash + 1, 16))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  isBake = n.substr(0, dash) == "bake";
  return true;
}

long long nanoseconds(const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

// Removes the cache's files used longest ago, light maps first, until the folder holds at most
// `budget` bytes; `written` stays.
void keepWithin(int dir, const std::string& written, size_t budget) {
  struct File {
    std::string name;
    bool bake;
    long long used;  // nanoseconds: read or written last
    size_t size;
  };
  std::vector<File> files;
  size_t total = 0;
  forEachEntry(dir, [&](const char* entry, const struct stat& st) {
    bool bake = false;
    if (!isCacheFile(entry, bake) || !S_ISREG(st.st_mode)) return;
    total += static_cast<size_t>(st.st_size);
    if (entry != written)
      files.push_back({entry, bake, std::max(nanoseconds(st.st_atim), nanoseconds(st.st_mtim)),
                       static_cast<size_t>(st.st_size)});
  });
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
    return a.bake != b.bake ? a.bake : a.used < b.used;
  });
  for (const File& f : files) {
    if (total <= budget) break;
    if (::unlinkat(dir, f.name.c_str(), 0) == 0) total -= f.size;
  }
}

}  // namespace

uint64_t digest64(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Four lanes side by side, so the multiplications of one do not wait on another's.
  uint64_t h[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      h[k] = lane(h[k], w);
    }
  uint64_t all = rotl(h[0], 1) + rotl(h[1], 7) + rotl(h[2], 12) + rotl(h[3], 18);
  for (; i < size; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, std::min<size_t>(8, size - i));
    all = lane(all, w);
  }
  return finish(all ^ (static_cast<uint64_t>(size) * kP1));
}

CacheKey KeyWriter::key() const {
  return {digest64(buffer_.data(), buffer_.size(), 1), digest64(buffer_.data(), buffer_.size(), 2)};
}

std::string DiskCache::pathOf(std::string_view kind, std::string_view slot) const {
  return (std::filesystem::path(folder_) / fileName(kind, slot)).string();
}

namespace {

// The slot's file, open, when its header says it is whole and of this kind and key with a
// payload of at most `most` bytes (exactly `exact`, unless 0); -1 otherwise.
int openWhole(const std::string& folder, std::string_view kind, std::string_view slot,
              const CacheKey& key, size_t most, size_t exact, Header& h) {
  const int dir = openFolder(folder);
  if (dir < 0) return -1;
  // Not through a link, and not waiting on a pipe someone put there.
  const int fd =
      ::openat(dir, fileName(kind, slot).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(dir);
  if (fd < 0) return -1;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  static_cast<uint64_t>(st.st_size) >= sizeof(Header) &&
                  static_cast<uint64_t>(st.st_size) - sizeof(Header) <= most &&
                  readAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                  h.format == kFormat && h.kind == digest64(kind.data(), kind.size(), 0) &&
                  h.key == key && h.size == static_cast<uint64_t>(st.st_size) - sizeof(Header) &&
                  (!exact || h.size == exact);
  if (!ok) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool DiskCache::read(std::string_view kind, std::string_view slot, const CacheKey& key, size_t most,
                     std::vector<uint8_t>& payload) const {
  payload.clear();
  if (!on()) return false;
  Header h{};
  const int fd = openWhole(folder_, kind, slot, key, most, 0, h);
  if (fd < 0) return false;
  payload.resize(static_cast<size_t>(h.size));
  const bool ok = readAll(fd, payload.data(), payload.size()) &&
                  digest64(payload.data(), payload.size(), 3) == h.digest;
  ::close(fd);
  if (!ok) payload.clear();
  return ok;
}

bool DiskCache::readInto(std::string_view kind, std::string_view slot, const CacheKey& key,
                         void* into, size_t size) const {
  if (!on() || size == 0) return false;
  Header h{};
  const int fd = openWhole(folder_, kind, slot, key, size, size, h);
  if (fd < 0) return false;
  const bool ok = readAll(fd, into, size) && digest64(into, size, 3) == h.digest;
  ::close(fd);
  return ok;
}

bool DiskCache::write(std::string_view kind, std::string_view slot, const CacheKey& key,
                      const std::vector<uint8_t>& payload) const {
  return write(kind, slot, key, payload.data(), payload.size());
}

bool DiskCache::write(std::string_view kind, std::string_view slot, const CacheKey& key,
                      const void* data, size_t size) const {
  if (!on()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const int dir = openFolder(folder_);
  if (dir < 0) return false;
  static std::atomic<unsigned> serial{0};
  const std::string name = fileName(kind, slot);
  removeStaleTemporaries(dir, name);
  const std::string temporary =
      name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const int fd =
      ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ::close(dir);
    return false;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.kind = digest64(kind.data(), kind.size(), 0);
  h.key = key;
  h.size = size;
  h.digest = digest64(data, size, 3);
  bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, data, size);
  ok = ::close(fd) == 0 && ok;
  // The rename replaces whatever stood at the name (a link included) without following it.
  ok = ok && ::renameat(dir, temporary.c_str(), dir, name.c_str()) == 0;
  if (!ok) ::unlinkat(dir, temporary.c_str(), 0);
  if (ok) keepWithin(dir, name, budget_);
  ::close(dir);
  return ok;
}

}  // namespace dh::frontend
