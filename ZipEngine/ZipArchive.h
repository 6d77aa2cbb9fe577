// One ZIP archive file, opened or created, read and changed in place.
//
// Entries are indexed 0-based in the order of their data in the file. An
// added entry is written at once where the old central directory began,
// and a deleted entry's bytes are cut out at once; from the first change
// until CloseArchive the file holds its entries but no central directory.
// Failures raise CZipException (see ZipException.h for the causes).
// Not thread-safe: one caller at a time.
#ifndef KIV_ZIPENGINE_ZIPARCHIVE_H_
#define KIV_ZIPENGINE_ZIPARCHIVE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipFileHeader.h"
#include "ZipEngine/ZipMemFile.h"
#include "ZipEngine/NameIndex.h"
#include "ZipEngine/StagingBuffer.h"

namespace zipengine {
class Deflater;
class EntrySource;
class Inflater;
class ReadAhead;
class StagedWriter;
class ZipCrypto;
class ZipFile;
}  // namespace zipengine

class CZipArchive {
 public:
  enum OpenMode { zipOpen = 0, zipCreate = 2 };

  // Most entries an archive holds (the classic format's count field).
  static constexpr std::uint32_t kMaxEntries = 65535;

  CZipArchive();
  CZipArchive(const CZipArchive&) = delete;
  CZipArchive& operator=(const CZipArchive&) = delete;
  // Closes the file if open, writing nothing.
  virtual ~CZipArchive();

  // zipOpen: an existing file, read-write; reads its central directory.
  // zipCreate: creates the file or empties an existing one.
  // Raises 2 (missing), 13 (denied), other errno causes, 116 (no end
  // record), 101 (damage, more than 65,535 entries, overlapping entries).
  // After a failure the archive is closed. Clears any password.
  // volumeSize: single-file archives only; ignored.
  void OpenArchive(const wchar_t* path, int mode, std::uint64_t volumeSize = 0);

  // null clears and gives true. A password with any character outside
  // U+0001..U+007F is refused: the password is cleared and false returned.
  // false (nothing changed) while an entry is open.
  bool SetArchivePassword(const wchar_t* password);

  int GetEntryCount() const;  // 0 when closed
  // false if closed or index out of range.
  bool GetEntryInfo(CZipFileHeader& header, std::uint16_t index) const;
  // The name read from the file with '\' for each '/', or the name an entry
  // was added with in this session, as given. Lives as long as the header.
  const std::wstring& GetEntryName(const CZipFileHeader& header) const;

  // The lowest index whose whole name matches, or -1. caseMode 0 ignores
  // case (one fixed folding table), any other value compares exactly.
  // nameOnly compares only the part after the last '\' or '/'. The caller's
  // name is compared unchanged (no slash conversion).
  int FindEntry(const wchar_t* name, int caseMode = 0, bool nameOnly = false) const;

  // Appends the entry's plain bytes at the end of mem; with rewind the
  // position is left at their start, else after them. false when closed,
  // out of range, for a directory or while an entry is open; true for an
  // empty entry. Raises 110 (no or wrong password), 101 (damage,
  // unsupported method, data other than its declared size), 500-507
  // (inflate), 102 (CRC), 505 (memory). A raise after reading began leaves
  // the entry open (see CloseEntry).
  bool ExtractEntryToMemory(std::uint16_t index, CZipMemFile& mem, bool rewind = true,
                            std::uint32_t bufferSize = 65536);

  // Nothing (false) when no entry is open. afterException false closes the
  // entry and raises again the failure that left it open, if any; true
  // closes it without a check. Returns true when it closed an entry clean.
  bool CloseEntry(const wchar_t* path = nullptr, bool afterException = false);

  // Writes mem's bytes as a new last entry at once. level -1 (zlib's
  // default) .. 9; level 0 or fewer than 5 bytes: stored. With a password,
  // every non-empty entry is encrypted. A name ending in '/' or '\' with no
  // bytes makes a directory entry. false when closed, while an entry is
  // open, or when 65,535 entries exist. Raises 109 for a name longer than
  // 65,535 bytes, 27 for an entry the classic format cannot hold (sizes or
  // offsets beyond 4 GiB - 1, or an archive whose entries already need
  // ZIP64), errno causes for write failures; nothing stays open after a
  // raise, and the archive stays usable.
  bool AddEntryFromMemory(CZipMemFile& mem, const wchar_t* name, int level = -1,
                          int smartLevel = 7, std::uint32_t bufferSize = 65536);

  // Removes the entry and moves the later entries' bytes forward at once.
  // Nothing when closed, out of range or while an entry is open. Raises 27
  // for an archive whose entries need ZIP64, errno causes for I/O failures.
  void DeleteEntry(std::uint16_t index);

  // Closes an open entry as CloseEntry(nullptr, false), writes the central
  // directory and end record when the archive is new or changed, cuts the
  // file after the end record and closes it. A raise leaves it open.
  // afterException != 0 closes without writing anything. Nothing when
  // closed. updateTimeStamp is not supported and ignored.
  void CloseArchive(int afterException = 0, bool updateTimeStamp = false);

  bool IsClosed() const { return !open_; }

 private:
  void Reset() noexcept;
  void ReadExisting();
  void BuildNameIndex() const;
  void IndexName(std::uint32_t index);
  void UnindexName(std::uint32_t index);
  void RequireClassicFormat() const;

  void ExtractInto(const CZipFileHeader& header, std::uint64_t limit, CZipMemFile& mem,
                   std::uint32_t bufferSize);
  // Returns the CRC-32 of the bytes appended.
  std::uint32_t InflateInto(zipengine::EntrySource& source, std::uint64_t declared,
                            CZipMemFile& mem);

  void WriteEntry(zipengine::CentralRecord& record, const CZipMemFile& mem, int level);
  void WriteDeflated(zipengine::StagedWriter& out, const unsigned char* data,
                     std::uint64_t size, int level, zipengine::ZipCrypto* crypto);
  void MoveBytes(std::uint64_t from, std::uint64_t to, std::uint64_t count);
  void WriteDirectory();

  std::unique_ptr<zipengine::ZipFile> file_;
  std::unique_ptr<zipengine::Inflater> inflater_;
  std::unique_ptr<zipengine::Deflater> deflater_;
  std::unique_ptr<zipengine::ReadAhead> readAhead_;  // invalidated by every write
  std::vector<CZipFileHeader> entries_;  // in the order of their data
  // Built by the first lookup that needs it, then kept in step: many opens
  // only list or extract, and never look a name up.
  mutable zipengine::NameIndex nameIndex_;
  mutable bool nameIndexBuilt_ = false;
  std::uint64_t entriesEnd_ = 0;  // where the next entry (or the directory) goes
  std::string comment_;
  std::string password_;
  zipengine::StagingBuffer ioBuffer_;  // reused: fresh memory is slow to touch
  zipengine::StagingBuffer staging_;  // an entry's bytes on their way to the file
  bool open_ = false;
  bool isNew_ = false;
  bool changed_ = false;
  bool needsZip64_ = false;  // some entry's size or offset needs ZIP64 fields
  bool entryOpen_ = false;
  int entryFailure_ = 0;
};

#endif  // KIV_ZIPENGINE_ZIPARCHIVE_H_
