// Changing the archive: adding an entry where the old central directory
// began, cutting an entry out, writing the directory at the close.
#include <algorithm>
#include <ctime>
#include <new>

#include "ZipEngine/StagedWriter.h"
#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipCodec.h"
#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ReadAhead.h"
#include "ZipEngine/ZipPath.h"
#include "ZipEngine/ZipRecords.h"
#include "ZipEngine/ZipText.h"
#include "platform/Random.h"

namespace {

constexpr int kFileTooLarge = 27;  // the C library's EFBIG
constexpr std::size_t kMaxNameBytes = 65535;
constexpr std::uint64_t kMinDeflated = 5;
constexpr std::uint32_t kDosDirectoryAttribute = 0x10;
constexpr std::size_t kMoveChunk = 4u << 20;
constexpr std::uint32_t kDeflateOut = 1u << 16;
constexpr std::uint64_t kMaxDeflateIn = 1u << 30;
// Offset of the compressed size in a local header.
constexpr std::uint64_t kLocalCompressedSizeAt = 18;

// The time of the add as an MS-DOS date and time, local time. The engine is
// used from one thread at a time, so the C library's shared result is safe;
// the conversion is redone only when the second changes, as it is slow.
void StampNow(zipengine::CentralRecord& r) {
  static std::time_t lastTime = -1;
  static std::uint16_t lastDate = 0, lastClock = 0;
  const std::time_t now = std::time(nullptr);
  if (now != lastTime) {
    const std::tm* t = std::localtime(&now);
    if (t == nullptr || t->tm_year < 80) {
      lastDate = (1 << 5) | 1;  // 1980-01-01
      lastClock = 0;
    } else {
      lastDate = static_cast<std::uint16_t>(((t->tm_year - 80) << 9) | ((t->tm_mon + 1) << 5) |
                                            t->tm_mday);
      lastClock = static_cast<std::uint16_t>((t->tm_hour << 11) | (t->tm_min << 5) |
                                             (t->tm_sec / 2));
    }
    lastTime = now;
  }
  r.modDate = lastDate;
  r.modTime = lastClock;
}

bool EndsWithSlash(std::wstring_view name) {
  return !name.empty() && (name.back() == L'/' || name.back() == L'\\');
}

void PutU32(unsigned char* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

bool CZipArchive::AddEntryFromMemory(CZipMemFile& mem, const wchar_t* name, int level,
                                     int /*smartLevel*/, std::uint32_t /*bufferSize*/) {
  if (!open_ || entryOpen_ || entries_.size() >= kMaxEntries) return false;
  const std::wstring wide = name == nullptr ? std::wstring() : std::wstring(name);
  try {
    bool utf8 = false;
    zipengine::CentralRecord record;
    record.name = zipengine::EncodeNameForStorage(wide, utf8);
    if (record.name.size() > kMaxNameBytes) {
      throw CZipException(CZipException::tooLongFileName, wide);
    }
    RequireClassicFormat();
    if (utf8) record.flags |= zipengine::kFlagUtf8;
    if (EndsWithSlash(wide) && mem.GetLength() == 0) {
      record.externalAttributes = kDosDirectoryAttribute;
    }
    StampNow(record);
    // From the first byte written the old directory is gone: even a failed
    // write leaves an archive that the close must write out again.
    changed_ = true;
    WriteEntry(record, mem, std::clamp(level, -1, 9));
    entries_.emplace_back(std::move(record), wide);
    IndexName(static_cast<std::uint32_t>(entries_.size() - 1));
  } catch (const std::bad_alloc&) {
    throw CZipException(CZipException::memError, wide);
  }
  return true;
}

void CZipArchive::WriteEntry(zipengine::CentralRecord& r, const CZipMemFile& mem, int level) {
  const std::uint64_t size = mem.GetLength();
  if (size > zipengine::kMax32 || entriesEnd_ > zipengine::kMax32) {
    throw CZipException(kFileTooLarge);
  }
  const unsigned char* data = mem.Data();
  r.uncompressedSize = size;
  r.crc = size == 0 ? 0 : zipengine::Crc32(0, data, size);
  r.method = level == 0 || size < kMinDeflated ? zipengine::kMethodStored
                                               : zipengine::kMethodDeflated;
  std::unique_ptr<zipengine::ZipCrypto> crypto;
  if (!password_.empty() && size > 0) {
    r.flags |= zipengine::kFlagEncrypted;
    crypto = std::make_unique<zipengine::ZipCrypto>(password_);
  }
  r.localHeaderOffset = entriesEnd_;
  readAhead_->Invalidate();

  zipengine::StagedWriter out(*file_, entriesEnd_, staging_);
  std::string header;
  zipengine::AppendLocalHeader(header, r);  // compressed size patched below
  out.Append(header.data(), header.size());
  if (crypto) {
    unsigned char check[zipengine::kEncryptionHeaderSize];
    if (!kiv::platform::FillRandom(check, sizeof check)) {
      throw CZipException(CZipException::internalError);
    }
    check[sizeof check - 1] = static_cast<unsigned char>(r.crc >> 24);
    out.Append(check, sizeof check, crypto.get());
  }
  if (r.method == zipengine::kMethodStored) {
    if (size > 0) out.Append(data, static_cast<std::size_t>(size), crypto.get());
  } else {
    WriteDeflated(out, data, size, level, crypto.get());
  }
  const std::uint64_t total = out.Total();
  r.compressedSize = total - header.size();
  if (entriesEnd_ + total > zipengine::kMax32) throw CZipException(kFileTooLarge);
  unsigned char packed[4];
  PutU32(packed, static_cast<std::uint32_t>(r.compressedSize));
  out.Patch(kLocalCompressedSizeAt, packed, sizeof packed);
  out.Flush();
  entriesEnd_ += total;
}

void CZipArchive::WriteDeflated(zipengine::StagedWriter& out, const unsigned char* data,
                                std::uint64_t size, int level, zipengine::ZipCrypto* crypto) {
  z_stream& z = deflater_->Begin(level);
  // A small entry asks only for the room its whole output can take, so the
  // gathering buffer stays as small as the entries are.
  std::size_t want = kDeflateOut;
  if (size < kDeflateOut) {
    want = std::min<std::size_t>(want, deflateBound(&z, static_cast<uLong>(size)));
  }
  std::uint64_t left = size;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (z.avail_in == 0 && left > 0) {
      const std::uint64_t n = std::min(left, kMaxDeflateIn);
      z.next_in = const_cast<Bytef*>(data + (size - left));
      z.avail_in = static_cast<uInt>(n);
      left -= n;
    }
    // Deflate writes into the gathering buffer itself: a small entry's
    // output lands there in one call and leaves in one write.
    std::size_t available = 0;
    unsigned char* room = out.Space(want, available);
    z.next_out = room;
    z.avail_out = static_cast<uInt>(available);
    status = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      throw CZipException(CZipException::CauseFromZlibStatus(status));
    }
    const std::size_t produced = available - z.avail_out;
    if (crypto != nullptr) crypto->Encrypt(room, produced);
    out.Commit(produced);
    if (out.Total() > zipengine::kMax32) throw CZipException(kFileTooLarge);
  }
}

void CZipArchive::DeleteEntry(std::uint16_t index) {
  if (!open_ || entryOpen_ || index >= entries_.size()) return;
  RequireClassicFormat();
  const std::uint64_t start = entries_[index].GetOffset();
  const std::uint64_t end =
      index + 1u < entries_.size() ? entries_[index + 1u].GetOffset() : entriesEnd_;
  const std::uint64_t gap = end - start;
  readAhead_->Invalidate();
  changed_ = true;
  try {
    MoveBytes(end, start, entriesEnd_ - end);
    entries_.erase(entries_.begin() + index);
    for (std::size_t i = index; i < entries_.size(); ++i) {
      entries_[i].Record().localHeaderOffset -= gap;
    }
    entriesEnd_ -= gap;
    UnindexName(index);
  } catch (const std::bad_alloc&) {
    throw CZipException(CZipException::memError);
  }
  changed_ = true;
}

// Moves count bytes from `from` down to `to` (to < from), front first, so a
// chunk never overwrites bytes still to be moved.
void CZipArchive::MoveBytes(std::uint64_t from, std::uint64_t to, std::uint64_t count) {
  if (count == 0 || from == to) return;
  const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, kMoveChunk));
  ioBuffer_.Grow(chunk, 0);
  for (std::uint64_t done = 0; done < count;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, chunk));
    file_->ReadAt(from + done, ioBuffer_.Data(), n);
    file_->WriteAt(to + done, ioBuffer_.Data(), n);
    done += n;
  }
}

void CZipArchive::WriteDirectory() {
  std::string directory;
  directory.reserve(entries_.size() * 64);
  for (const CZipFileHeader& header : entries_) {
    zipengine::CentralRecord record = header.Record();
    if (record.compressedSize > zipengine::kMax32 || record.uncompressedSize > zipengine::kMax32 ||
        record.localHeaderOffset > zipengine::kMax32) {
      throw CZipException(kFileTooLarge);
    }
    // Every field now fits its classic form, so a ZIP64 block would only
    // contradict it.
    record.extra = zipengine::WithoutExtraBlock(record.extra, zipengine::kExtraZip64);
    record.diskStart = 0;
    zipengine::AppendCentralRecord(directory, record);
  }
  if (entriesEnd_ > zipengine::kMax32 || directory.size() > zipengine::kMax32) {
    throw CZipException(kFileTooLarge);
  }
  const auto directorySize = static_cast<std::uint32_t>(directory.size());
  zipengine::AppendEndRecord(directory, static_cast<std::uint16_t>(entries_.size()),
                             directorySize, static_cast<std::uint32_t>(entriesEnd_), comment_);
  readAhead_->Invalidate();
  file_->WriteAt(entriesEnd_, directory.data(), directory.size());
  file_->Truncate(entriesEnd_ + directory.size());
}
