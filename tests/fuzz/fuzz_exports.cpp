// An archive file and a short sequence of export calls, both from the input:
//
//   u16 (little-endian) archive length n, n archive bytes, then the commands.
//   The first command byte: bit 0 set opens with the password "secret".
//   Each command is one byte, op = byte % 6, followed by its operands:
//     0 add      level (i8), name length, name, data length, data
//     1 remove   index (i8)
//     2 extract  index (i8), piece size (u8, 0 reads as 1)
//     3 find     name length, name
//     4 close and reopen
//     5 list
//   A missing operand reads as 0.
//
// The data of every entry the commands added is known; each extraction of
// such an entry must give it back, and so must every entry after the final
// close and reopen. The rest of the archive is the input's: extracting it
// may fail, but only with a last-error text, never with a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Zip/KivZip.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

// A broken expectation is a fault: say which, then crash for libFuzzer.
#define Check(condition) \
  ((condition) ? void() : (std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

// Reads operands; past the end every byte is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(std::size_t n) {
    const std::size_t take = n < size_ - at_ ? n : size_ - at_;
    std::string out(reinterpret_cast<const char*>(data_ + at_), take);
    at_ += take;
    return out;
  }
  std::string Counted() { return Bytes(Byte()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// KIV_FUZZ_TRACE=1 prints each call, for reading a crash input.
bool Tracing() {
  static const bool on = std::getenv("KIV_FUZZ_TRACE") != nullptr;
  return on;
}

template <typename... Args>
void Trace(const char* format, Args... args) {
  if (Tracing()) std::fprintf(stderr, format, args...);
}

std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The list cannot show an empty name, nor one holding the separator; a NUL
// would end the name early.
std::string EntryName(std::string name) {
  std::replace(name.begin(), name.end(), '\xFE', '_');
  std::replace(name.begin(), name.end(), '\0', '_');
  return "n" + name;
}

// One name more than separators, or none in an empty list.
std::size_t CountNames(const char* list) {
  if (*list == '\0') return 0;
  std::size_t count = 1;
  for (const char* at = list; (at = std::strchr(at, '\xFE')) != nullptr; ++at) ++count;
  return count;
}

// What the session knows of the archive: one slot per entry, with the data
// of those the commands added. Once a call ends in a state the model cannot
// follow, it is dropped and only the absence of crashes is checked.
class Session {
 public:
  Session(std::string path, const char* password) : path_(std::move(path)), password_(password) {}

  bool Open() {
    handle_ = KivZipOpen(path_.c_str(), password_);
    if (handle_ == 0) return false;
    std::size_t count = CountNames(KivZipGetFileList(handle_));
    // An empty list is also what one entry with an empty name shows.
    if (count == 0) {
      KivZipExtractFile(handle_, 1, 0, "0");
      if (std::string(KivZipGetLastError()) != "Index Out of Bounds.") count = 1;
    }
    entries_.assign(count, std::nullopt);
    Trace("open: %zu entries\n", count);
    return true;
  }

  void Run(Input& in) {
    while (!in.Done() && handle_ != 0) {
      switch (in.Byte() % 6) {
        case 0: Add(in); break;
        case 1: Remove(static_cast<std::int8_t>(in.Byte())); break;
        case 2: {
          const auto index = static_cast<std::int8_t>(in.Byte());
          Extract(index, in.Byte());
          break;
        }
        case 3: KivZipFindFile(handle_, in.Counted().c_str()); break;
        case 4: Reopen(); break;
        case 5: List(); break;
      }
    }
  }

  // Closes, reopens, and extracts every entry the commands added.
  void Finish() {
    if (handle_ == 0) return;
    Reopen();
    if (handle_ == 0) return;
    for (std::size_t i = 0; modelValid_ && i < entries_.size(); ++i) {
      if (entries_[i]) Extract(static_cast<std::int32_t>(i + 1), 255);
    }
    KivZipClose(handle_);
    handle_ = 0;
  }

 private:
  void Add(Input& in) {
    const auto level = static_cast<std::int8_t>(in.Byte());
    const std::string name = EntryName(in.Counted());
    const std::string data = in.Counted();
    const std::int32_t replaced = KivZipFindFile(handle_, name.c_str());
    const std::string count = std::to_string(data.size());
    const std::int32_t added = KivZipAddFile(handle_, name.c_str(), Address(data.data()),
                                             count.c_str(), level);
    Trace("add '%s' (%zu bytes, level %d, replacing %d): %d\n", name.c_str(), data.size(),
          static_cast<int>(level), replaced, added);
    // A name that ends in a slash makes a folder entry, which has no data to
    // give back: bytes under it are refused, and nothing changes.
    const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (folder && !data.empty()) {
      Check(added == 0 && std::string(KivZipGetLastError()) == "Invalid argument");
      return;
    }
    cacheIndex_ = -1;
    if (replaced > 0 && static_cast<std::size_t>(replaced) <= entries_.size()) {
      entries_.erase(entries_.begin() + (replaced - 1));
    }
    if (added == 1) {
      entries_.push_back(folder ? std::nullopt : std::optional<std::string>(data));
    } else {
      modelValid_ = false;
    }
  }

  void Remove(std::int32_t index) {
    const std::int32_t removed = KivZipRemoveFile(handle_, index);
    Trace("remove %d: %d\n", index, removed);
    const bool inRange = index >= 1 && static_cast<std::size_t>(index) <= entries_.size();
    if (modelValid_) Check((removed == 1) == inRange);
    if (removed == 1) cacheIndex_ = -1;
    if (removed == 1 && inRange) entries_.erase(entries_.begin() + (index - 1));
  }

  // Fetches the entry in pieces; an added entry must come back whole.
  void Extract(std::int32_t index, std::uint8_t piece) {
    const std::string size = KivZipExtractFile(handle_, index, 0, "0");
    const std::string error = KivZipGetLastError();
    Trace("extract %d: '%s' '%s'\n", index, size.c_str(), error.c_str());
    if (error == "Index Out of Bounds.") return;  // the cache is untouched
    if (!error.empty()) {
      cacheIndex_ = -1;  // a failure empties the cache
    } else if (cacheIndex_ != index) {
      cacheIndex_ = index;
      cachePosition_ = 0;
    }
    const bool known = modelValid_ && index >= 1 &&
                       static_cast<std::size_t>(index) <= entries_.size() && entries_[index - 1];
    if (!known) return;
    const std::string& expected = *entries_[index - 1];
    Check(error.empty());
    Check(size == std::to_string(expected.size()));
    // The cache goes on from where the last copy of this entry stopped.
    const std::size_t start = std::min(cachePosition_, expected.size());
    std::string got;
    const std::size_t step = piece == 0 ? 1 : piece;
    const std::string stepText = std::to_string(step);
    while (got.size() < expected.size() - start) {
      // The last piece asks for more than is left: the copy must stop at the end.
      std::string room(step, '\0');
      KivZipExtractFile(handle_, index, Address(room.data()), stepText.c_str());
      got.append(room, 0, std::min(step, expected.size() - start - got.size()));
    }
    Check(got == expected.substr(start));
    cachePosition_ = expected.size();
  }

  void Reopen() {
    KivZipClose(handle_);
    cacheIndex_ = -1;
    const bool closed = std::string(KivZipGetLastError()).empty();
    Trace("close: '%s'\n", KivZipGetLastError());
    handle_ = 0;
    auto before = std::move(entries_);
    const bool opened = Open();
    if (closed && modelValid_) {
      Check(opened);
      Check(entries_.size() == before.size());
    }
    if (!opened || entries_.size() != before.size()) {
      modelValid_ = false;
    } else {
      entries_ = std::move(before);
    }
  }

  void List() {
    const std::size_t count = CountNames(KivZipGetFileList(handle_));
    if (!modelValid_) return;
    // As at Open, an empty list may be one entry with an empty name, which
    // only an entry of the input's archive can have.
    const bool emptyName = count == 0 && entries_.size() == 1 && !entries_[0];
    Check(count == entries_.size() || emptyName);
  }

  std::string path_;
  const char* password_;
  KivZipHandle handle_ = 0;
  std::vector<std::optional<std::string>> entries_;
  bool modelValid_ = true;
  // The extraction cache's key (this handle's index) and copy position.
  std::int32_t cacheIndex_ = -1;
  std::size_t cachePosition_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t archiveSize = data[0] | static_cast<std::size_t>(data[1]) << 8;
  if (archiveSize > size - 2) archiveSize = size - 2;
  const std::string path = kiv::fuzz::Scratch().Write("exports.zip", data + 2, archiveSize);
  Input in(data + 2 + archiveSize, size - 2 - archiveSize);
  const char* password = (in.Byte() & 1) != 0 ? "secret" : nullptr;
  Session session(path, password);
  if (!session.Open()) return 0;
  session.Run(in);
  session.Finish();
  return 0;
}
