// Work kept on the disk between runs: the materials' textures and the nights' light maps, each
// stored under a slot (a material's name, a scene's) with the key of everything that made it.
// A file is read back only when it is whole and was made from the same key: one that is cut
// short, damaged, from another key or another format, a link, or past the size a caller allows
// is passed over, and the caller makes the thing afresh and stores it again. A write goes to a
// temporary file in the folder and is renamed over the old one, so a reader (another copy of
// the game, or this one after a kill) sees the old file or the new one, never half of one.
// Nothing is synced to the disk: a file lost to a crash is only work to do again. The folder is
// kept within a budget: past it, a write makes room by removing the light maps used longest
// ago (a night's is large, and made again in a blink), then other files, never the one just
// written nor a file the cache did not name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dh::frontend {

// A 128-bit digest of the bytes that made a cached thing.
struct CacheKey {
  uint64_t a = 0, b = 0;
  bool operator==(const CacheKey&) const = default;
};

// 64 bits of `size` bytes from `seed`: a fast mix, eight bytes a step.
uint64_t digest64(const void* data, size_t size, uint64_t seed);

// Gathers what a thing is made from, in a fixed order, and digests it.
class KeyWriter {
 public:
  void bytes(const void* data, size_t size) {
    buffer_.append(static_cast<const char*>(data), size);
  }
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void text(std::string_view s) {  // its length first, so "ab","c" differs from "a","bc"
    add(static_cast<uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  CacheKey key() const;

 private:
  std::string buffer_;
};

// What the folder may hold at most, in bytes: with the data folder, well inside 30 MB.
inline constexpr size_t kCacheBudget = size_t{24} << 20;

class DiskCache {
 public:
  DiskCache() = default;  // off: reads find nothing, writes keep nothing
  explicit DiskCache(std::string folder, size_t budget = kCacheBudget)
      : folder_(std::move(folder)), budget_(budget) {}
  bool on() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  // The file a slot of a kind is kept in: `kind` is the program's own word ("texture"), the
  // slot's name is digested, so no name from a data file becomes part of a path.
  std::string pathOf(std::string_view kind, std::string_view slot) const;
  // The payload stored in the slot when it was made from `key`, is whole and holds at most
  // `most` bytes; false otherwise (then `payload` is empty).
  bool read(std::string_view kind, std::string_view slot, const CacheKey& key, size_t most,
            std::vector<uint8_t>& payload) const;
  // The same, for a payload of exactly `size` bytes read straight into `into` (which holds
  // rubbish when this returns false).
  bool readInto(std::string_view kind, std::string_view slot, const CacheKey& key, void* into,
                size_t size) const;
  // Stores the payload in the slot; false when it could not be (no folder, no room): the
  // game goes on without it.
  bool write(std::string_view kind, std::string_view slot, const CacheKey& key,
             const std::vector<uint8_t>& payload) const;
  bool write(std::string_view kind, std::string_view slot, const CacheKey& key, const void* data,
             size_t size) const;

 private:
  std::string folder_;
  size_t budget_ = kCacheBudget;
};

// Appends and reads back the plain values of a payload.
class PayloadWriter {
 public:
  explicit PayloadWriter(std::vector<uint8_t>& out) : out_(out) {}
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }

 private:
  std::vector<uint8_t>& out_;
};

class PayloadReader {
 public:
  explicit PayloadReader(const std::vector<uint8_t>& in) : in_(in) {}
  template <class T>
  bool take(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return bytes(&value, sizeof value);
  }
  bool bytes(void* to, size_t size) {
    if (size > in_.size() - at_) return false;
    if (size) std::memcpy(to, in_.data() + at_, size);
    at_ += size;
    return true;
  }
  size_t left() const { return in_.size() - at_; }

 private:
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
};

}  // namespace dh::frontend
