// Opening, closing and looking up entries.
#include "ZipEngine/ZipArchive.h"

#include <new>

#include "ZipEngine/CaseFold.h"
#include "ZipEngine/ZipCodec.h"
#include "ZipEngine/ZipDirectoryReader.h"
#include "ZipEngine/ReadAhead.h"
#include "ZipEngine/ZipPath.h"

namespace {

// The C library's EFBIG: the cause of an entry the classic format cannot hold.
constexpr int kFileTooLarge = 27;

// Gives the text after the last '\' or '/', or the whole name when it has neither; "a\b/c.txt"
// gives "c.txt", and a name ending in a slash gives an empty view.
std::wstring_view LastComponent(std::wstring_view name) {
  const std::size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? name : name.substr(slash + 1);
}

// Lengths are compared first, so with ignoreCase each unit is folded and compared only against the
// unit at the same position.
bool SameName(std::wstring_view a, std::wstring_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (zipengine::FoldCase(a[i]) != zipengine::FoldCase(b[i])) return false;
  }
  return true;
}

}  // namespace

CZipArchive::CZipArchive()
    : file_(std::make_unique<zipengine::ZipFile>()),
      inflater_(std::make_unique<zipengine::Inflater>()),
      deflater_(std::make_unique<zipengine::Deflater>()),
      readAhead_(std::make_unique<zipengine::ReadAhead>()) {}

CZipArchive::~CZipArchive() = default;

// Returns the object to its closed state without writing anything; it also runs after a failed
// open. The staging buffers keep their memory for the next archive.
void CZipArchive::Reset() noexcept {
  file_->Close();
  readAhead_->Invalidate();
  entries_.clear();
  entries_.shrink_to_fit();
  nameIndex_.Clear();
  nameIndexBuilt_ = false;
  entriesEnd_ = 0;
  comment_.clear();
  password_.clear();
  open_ = isNew_ = changed_ = needsZip64_ = entryOpen_ = false;
  entryFailure_ = 0;
}

void CZipArchive::OpenArchive(const wchar_t* path, int mode, std::uint64_t /*volumeSize*/) {
  // A second open while one is already open is refused.
  if (open_) throw CZipException(CZipException::internalError);
  const std::wstring wide = path == nullptr ? std::wstring() : std::wstring(path);
  try {
    const bool create = mode == zipCreate;
    file_->Open(wide, create);
    if (create) {
      isNew_ = true;
    } else {
      ReadExisting();
    }
    // Set only after the file is open and its directory is read; any raise before this resets, so
    // the archive stays closed.
    open_ = true;
  } catch (const std::bad_alloc&) {
    Reset();
    throw CZipException(CZipException::memError, wide);
  } catch (...) {
    Reset();
    throw;
  }
}

// Marks the archive as needing ZIP64 when any entry's offset or sizes, or the end of the entries,
// exceed kMax32; RequireClassicFormat then refuses every add and delete.
void CZipArchive::ReadExisting() {
  zipengine::DirectoryContents contents = zipengine::ReadDirectory(*file_);
  entries_ = std::move(contents.entries);
  entriesEnd_ = contents.entriesEnd;
  comment_ = std::move(contents.comment);
  for (const CZipFileHeader& header : entries_) {
    const zipengine::CentralRecord& r = header.Record();
    if (r.localHeaderOffset > zipengine::kMax32 || r.compressedSize > zipengine::kMax32 ||
        r.uncompressedSize > zipengine::kMax32) {
      needsZip64_ = true;
    }
  }
  if (entriesEnd_ > zipengine::kMax32) needsZip64_ = true;
}

void CZipArchive::BuildNameIndex() const {
  if (nameIndexBuilt_) return;
  // A build cut short by a raise starts over at the next lookup.
  nameIndex_.Clear();
  for (std::uint32_t i = 0; i < entries_.size(); ++i) nameIndex_.Add(entries_[i].GetFileName(), i);
  nameIndexBuilt_ = true;
}

// Both keep a built table in step. Should the change raise, the table is
// left unbuilt, and the next lookup rebuilds it.
void CZipArchive::IndexName(std::uint32_t index) {
  // An unbuilt table is left alone: the next lookup builds it whole from entries_.
  if (!nameIndexBuilt_) return;
  nameIndexBuilt_ = false;
  nameIndex_.Add(entries_[index].GetFileName(), index);
  nameIndexBuilt_ = true;
}

void CZipArchive::UnindexName(std::uint32_t index) {
  if (!nameIndexBuilt_) return;
  nameIndexBuilt_ = false;
  nameIndex_.Remove(index);
  nameIndexBuilt_ = true;
}

// With afterException 0, a raise from CloseEntry or WriteDirectory skips Reset, so the archive
// stays open; a bad_alloc is raised as memError.
void CZipArchive::CloseArchive(int afterException, bool /*updateTimeStamp*/) {
  if (!open_) return;
  if (afterException != 0) {
    Reset();
    return;
  }
  if (entryOpen_) CloseEntry(nullptr, false);
  if (isNew_ || changed_) {
    try {
      WriteDirectory();
    } catch (const std::bad_alloc&) {
      throw CZipException(CZipException::memError);
    }
  }
  Reset();
}

bool CZipArchive::SetArchivePassword(const wchar_t* password) {
  if (entryOpen_) return false;
  // The old password goes first, so a refused password leaves none. An empty string also leaves
  // none, and WriteEntry then encrypts nothing.
  password_.clear();
  if (password == nullptr) return true;
  std::string bytes;
  // One byte per character, up to the terminating null; "abc" gives the bytes 'a','b','c'.
  for (const wchar_t* p = password; *p != L'\0'; ++p) {
    const auto unit = static_cast<std::uint32_t>(*p);
    if (unit > 0x7F) return false;
    bytes.push_back(static_cast<char>(unit));
  }
  password_ = std::move(bytes);
  return true;
}

int CZipArchive::GetEntryCount() const {
  return open_ ? static_cast<int>(entries_.size()) : 0;
}

bool CZipArchive::GetEntryInfo(CZipFileHeader& header, std::uint16_t index) const {
  if (!open_ || index >= entries_.size()) return false;
  header = entries_[index];
  return true;
}

const std::wstring& CZipArchive::GetEntryName(const CZipFileHeader& header) const {
  return header.GetFileName();
}

int CZipArchive::FindEntry(const wchar_t* name, int caseMode, bool nameOnly) const {
  if (!open_ || name == nullptr) return -1;
  const std::wstring_view wanted(name);
  const bool ignoreCase = caseMode == 0;
  // The last-component search scans every entry in order and returns the lowest matching index,
  // without the table.
  if (nameOnly) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (SameName(LastComponent(entries_[i].GetFileName()), wanted, ignoreCase)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  BuildNameIndex();
  if (ignoreCase) return nameIndex_.Find(wanted);
  // For an exact match, each candidate the table offers is checked against the full stored name,
  // unchanged.
  return nameIndex_.Find(wanted, [&](std::uint32_t index) {
    return entries_[index].GetFileName() == wanted;
  });
}

bool CZipArchive::CloseEntry(const wchar_t* /*path*/, bool afterException) {
  if (!entryOpen_) return false;
  // The flag and the stored failure are cleared before any raise, so the entry is closed even when
  // its failure is raised again.
  entryOpen_ = false;
  const int failure = entryFailure_;
  entryFailure_ = 0;
  if (afterException) return false;
  if (failure != 0) throw CZipException(failure);
  return true;
}

void CZipArchive::RequireClassicFormat() const {
  // Cause 27 here reports an archive whose existing entries need ZIP64.
  if (needsZip64_) throw CZipException(kFileTooLarge);
}
