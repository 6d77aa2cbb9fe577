#include "ZipEngine/ZipDirectoryReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ZipEngine/ByteCursor.h"
#include "ZipEngine/ZipPath.h"
#include "ZipEngine/ZipRecords.h"
#include "ZipEngine/ZipText.h"

namespace zipengine {
namespace {

constexpr std::uint64_t kMaxComment = 65535;
constexpr std::uint64_t kMaxEntries = 65535;

[[noreturn]] void Damaged() { throw CZipException(CZipException::badZipFile); }

std::string ReadBytes(ZipFile& file, std::uint64_t offset, std::uint64_t count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  file.ReadAt(offset, bytes.data(), bytes.size());
  return bytes;
}

bool HasSignature(std::string_view bytes, std::size_t at, std::uint32_t signature) {
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  ByteReader reader(bytes.substr(at, 4));
  return reader.U32() == signature;
}

// The end record's offset in tail, or npos. The last signature whose
// comment length reaches exactly to the end of the file wins; failing that,
// the last signature with room for the fixed record.
std::size_t FindEndRecord(std::string_view tail) {
  if (tail.size() < kEndSize) return std::string_view::npos;
  std::size_t fallback = std::string_view::npos;
  for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    if (tail[at] != 'P' || !HasSignature(tail, at, kEndSignature)) continue;
    ByteReader reader(tail.substr(at + 20, 2));
    if (at + kEndSize + reader.U16() == tail.size()) return at;
    if (fallback == std::string_view::npos) fallback = at;
  }
  return fallback;
}

// The file's last bytes, where the end record lies behind its comment,
// read at once. The other records near the end, and in most archives the
// whole directory, lie in them too and then cost no further read.
class FileTail {
 public:
  explicit FileTail(ZipFile& file) : file_(file), fileSize_(file.Size()) {
    const std::uint64_t count = std::min<std::uint64_t>(fileSize_, kEndSize + kMaxComment);
    start_ = fileSize_ - count;
    bytes_ = ReadBytes(file, start_, count);
  }

  std::string_view Bytes() const { return bytes_; }
  std::uint64_t Start() const { return start_; }

  // The count bytes at offset: from the tail where it holds them, else
  // read from the file into spill.
  std::string_view Read(std::uint64_t offset, std::uint64_t count, std::string& spill) const {
    if (offset >= start_ && offset <= fileSize_ && count <= fileSize_ - offset) {
      return Bytes().substr(static_cast<std::size_t>(offset - start_),
                            static_cast<std::size_t>(count));
    }
    spill = ReadBytes(file_, offset, count);
    return spill;
  }

 private:
  ZipFile& file_;
  std::uint64_t fileSize_;
  std::uint64_t start_ = 0;
  std::string bytes_;
};

struct EndLocation {
  EndRecord end;
  std::uint64_t directoryEnd = 0;  // where the directory really ends
};

// Reads the ZIP64 end record named by the locator just before the end
// record, if there is one. A stub before the archive moves it from where
// the locator says; it then lies right before the locator.
void ApplyZip64(const FileTail& tail, std::uint64_t endOffset, EndLocation& location) {
  if (endOffset < kZip64LocatorSize) return;
  const std::uint64_t locatorOffset = endOffset - kZip64LocatorSize;
  std::string spill;
  const std::string_view locator = tail.Read(locatorOffset, kZip64LocatorSize, spill);
  if (!HasSignature(locator, 0, kZip64LocatorSignature)) return;
  const std::uint64_t stated = ReadZip64Locator(locator);
  std::uint64_t recordOffset = stated;
  if (stated > locatorOffset || locatorOffset - stated < kZip64EndSize ||
      !HasSignature(tail.Read(stated, 4, spill), 0, kZip64EndSignature)) {
    if (locatorOffset < kZip64EndSize) Damaged();
    recordOffset = locatorOffset - kZip64EndSize;
  }
  ApplyZip64EndRecord(tail.Read(recordOffset, kZip64EndSize, spill), location.end);
  location.directoryEnd = recordOffset;
}

EndLocation LocateEnd(const FileTail& tail) {
  const std::size_t at = FindEndRecord(tail.Bytes());
  if (at == std::string_view::npos) throw CZipException(CZipException::cdirNotFound);
  EndLocation location;
  location.end = ReadEndRecord(tail.Bytes().substr(at));
  const std::uint64_t endOffset = tail.Start() + at;
  location.directoryEnd = endOffset;
  ApplyZip64(tail, endOffset, location);
  return location;
}

void CheckPlace(const CentralRecord& r, std::uint64_t directoryStart) {
  if (r.diskStart != 0) Damaged();
  const std::uint64_t fixed = kLocalHeaderSize + r.name.size();
  if (r.localHeaderOffset > directoryStart || directoryStart - r.localHeaderOffset < fixed ||
      directoryStart - r.localHeaderOffset - fixed < r.compressedSize) {
    Damaged();
  }
}

std::wstring NameOf(const CentralRecord& r) {
  std::string unicode;
  if (FindUnicodePath(r.extra, r.name, unicode)) return DecodeStoredName(unicode, true);
  return DecodeStoredName(r.name, (r.flags & kFlagUtf8) != 0);
}

// Two entries whose bytes (header, name, data) would share the file are
// refused: archives built that way inflate one piece of data many times.
void CheckNoOverlap(const std::vector<CZipFileHeader>& entries) {
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const CentralRecord& prev = entries[i - 1].Record();
    const std::uint64_t prevEnd =
        prev.localHeaderOffset + kLocalHeaderSize + prev.name.size() + prev.compressedSize;
    if (entries[i].Record().localHeaderOffset < prevEnd) Damaged();
  }
}

}  // namespace

DirectoryContents ReadDirectory(ZipFile& file) {
  const FileTail tail(file);
  const EndLocation location = LocateEnd(tail);
  const EndRecord& end = location.end;
  if (end.disk != 0 || end.directoryDisk != 0 || end.entriesOnDisk != end.entries) Damaged();
  if (end.entries > kMaxEntries) Damaged();
  if (end.directorySize > location.directoryEnd) Damaged();
  const std::uint64_t directoryStart = location.directoryEnd - end.directorySize;
  if (directoryStart < end.directoryOffset) Damaged();
  const std::uint64_t shift = directoryStart - end.directoryOffset;
  if (end.entries * kCentralHeaderSize > end.directorySize) Damaged();

  std::string spill;
  ByteReader reader(tail.Read(directoryStart, end.directorySize, spill));
  DirectoryContents contents;
  contents.entries.reserve(static_cast<std::size_t>(end.entries));
  for (std::uint64_t i = 0; i < end.entries; ++i) {
    CentralRecord record = ReadCentralRecord(reader);
    if (record.localHeaderOffset > directoryStart - shift) Damaged();
    record.localHeaderOffset += shift;
    CheckPlace(record, directoryStart);
    std::wstring name = NameOf(record);
    contents.entries.emplace_back(std::move(record), std::move(name));
  }
  const auto byOffset = [](const CZipFileHeader& a, const CZipFileHeader& b) {
    return a.GetOffset() < b.GetOffset();
  };
  // Archives written front to back are in order already.
  if (!std::is_sorted(contents.entries.begin(), contents.entries.end(), byOffset)) {
    std::stable_sort(contents.entries.begin(), contents.entries.end(), byOffset);
  }
  CheckNoOverlap(contents.entries);
  contents.entriesEnd = directoryStart;
  contents.comment = end.comment;
  return contents;
}

}  // namespace zipengine
