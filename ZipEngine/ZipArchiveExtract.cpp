// Extracting an entry into memory: the local header is checked against the
// central record's place, the data is decrypted and inflated straight into
// the memory file, and its size and CRC are checked.
#include <algorithm>
#include <limits>
#include <new>

#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/EntrySource.h"
#include "ZipEngine/ReadAhead.h"
#include "ZipEngine/ZipCodec.h"
#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ZipPath.h"
#include "ZipEngine/ZipRecords.h"

namespace {

constexpr std::uint32_t kMaxChunk = 65536;
constexpr std::uint32_t kMinChunk = 4096;
// Deflate turns one input byte into at most about 1032 output bytes; a
// declared size beyond that is a lie and earns no memory.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// The most one entry may hold in memory: the largest size the classic
// records state and one copy through the exports can deliver. A ZIP64 size
// beyond it would have a small archive claim (and a bomb fill) any amount
// of memory, so it fails as memory exhausted before anything is allocated.
constexpr std::uint64_t kMaxEntrySize = 0xFFFFFFFFu;
// Largest output window handed to zlib at once: small enough that the CRC,
// taken right after, finds the bytes still in the cache.
constexpr std::uint64_t kMaxWindow = 1u << 18;
// Growth step of the output once the reservation is used up.
constexpr std::uint64_t kGrowWindow = 1u << 20;

[[noreturn]] void Damaged() { throw CZipException(CZipException::badZipFile); }

// The most that compressed bytes of deflate data can inflate to.
std::uint64_t InflatedBound(std::uint64_t compressed) {
  if (compressed > std::numeric_limits<std::uint64_t>::max() / kMaxDeflateRatio - 1) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return (compressed + 1) * kMaxDeflateRatio;
}

std::uint64_t ReservationFor(std::uint64_t compressed, std::uint64_t declared) {
  return std::min(declared, InflatedBound(compressed));
}

// False when the record's sizes cannot both be true: such a record is
// damage, whatever memory its declared size would take.
bool SizesPossible(const zipengine::CentralRecord& r, bool encrypted) {
  const std::uint64_t header = encrypted ? zipengine::kEncryptionHeaderSize : 0;
  if (r.compressedSize < header) return false;
  if (r.method == zipengine::kMethodStored) {
    return r.compressedSize - header == r.uncompressedSize;
  }
  return r.uncompressedSize <= InflatedBound(r.compressedSize - header);
}

}  // namespace

bool CZipArchive::ExtractEntryToMemory(std::uint16_t index, CZipMemFile& mem, bool rewind,
                                       std::uint32_t bufferSize) {
  if (!open_ || entryOpen_ || index >= entries_.size()) return false;
  const CZipFileHeader& header = entries_[index];
  if (header.IsDirectory()) return false;
  const std::uint64_t limit = index + 1u < entries_.size()
                                  ? entries_[index + 1u].GetOffset()
                                  : entriesEnd_;
  mem.SeekToEnd();
  const std::uint64_t start = mem.GetPosition();
  entryOpen_ = true;
  entryFailure_ = 0;
  try {
    ExtractInto(header, limit, mem, bufferSize);
  } catch (const CZipException& e) {
    entryFailure_ = e.GetCause();
    throw;
  } catch (const std::bad_alloc&) {
    entryFailure_ = CZipException::memError;
    throw CZipException(CZipException::memError);
  }
  entryOpen_ = false;
  if (rewind) mem.Seek(start);
  return true;
}

void CZipArchive::ExtractInto(const CZipFileHeader& header, std::uint64_t limit,
                              CZipMemFile& mem, std::uint32_t bufferSize) {
  const zipengine::CentralRecord& r = header.Record();
  if (r.method != zipengine::kMethodStored && r.method != zipengine::kMethodDeflated) Damaged();
  if (!SizesPossible(r, header.IsEncrypted())) Damaged();
  if (r.uncompressedSize > kMaxEntrySize) throw CZipException(CZipException::memError);
  const std::uint32_t chunk = std::clamp(bufferSize, kMinChunk, kMaxChunk);
  zipengine::EntrySource source(*file_, *readAhead_, ioBuffer_, chunk, r.localHeaderOffset,
                                limit, entriesEnd_);
  const std::string_view head = source.Head(zipengine::kLocalHeaderSize);
  if (head.size() < zipengine::kLocalHeaderSize) Damaged();
  const zipengine::LocalHeader local =
      zipengine::ReadLocalHeader(head.substr(0, zipengine::kLocalHeaderSize));
  const std::uint64_t room = limit - r.localHeaderOffset;
  if (local.recordSize > room || r.compressedSize > room - local.recordSize) Damaged();
  source.StartData(local.recordSize, r.compressedSize);

  std::unique_ptr<zipengine::ZipCrypto> crypto;
  if (header.IsEncrypted()) {
    if (password_.empty()) throw CZipException(CZipException::badPassword);
    if (source.Remaining() < zipengine::kEncryptionHeaderSize) Damaged();
    crypto = std::make_unique<zipengine::ZipCrypto>(password_);
    source.SetCrypto(crypto.get());
    unsigned char check[zipengine::kEncryptionHeaderSize];
    source.ReadExact(check, sizeof check);
    const bool timeCheck = (local.flags & zipengine::kFlagDataDescriptor) != 0;
    const auto expected = static_cast<unsigned char>(timeCheck ? local.modTime >> 8 : r.crc >> 24);
    if (check[sizeof check - 1] != expected) throw CZipException(CZipException::badPassword);
  }

  std::uint32_t crc = 0;
  if (r.method == zipengine::kMethodStored) {
    const std::uint64_t size = source.Remaining();
    if (size != r.uncompressedSize) Damaged();
    unsigned char* target = mem.PrepareAppend(size);
    source.ReadExact(target, static_cast<std::size_t>(size));
    if (size > 0) crc = zipengine::Crc32(0, target, size);
    mem.CommitAppend(size);
  } else {
    crc = InflateInto(source, r.uncompressedSize, mem);
  }
  if (crc != r.crc) throw CZipException(CZipException::badCrc);
}

std::uint32_t CZipArchive::InflateInto(zipengine::EntrySource& source, std::uint64_t declared,
                                       CZipMemFile& mem) {
  mem.Reserve(mem.GetLength() + ReservationFor(source.Remaining(), declared));
  z_stream& z = inflater_->Begin();
  z.avail_in = 0;
  std::uint64_t produced = 0;
  std::uint32_t crc = 0;
  for (;;) {
    if (z.avail_in == 0) {
      const unsigned char* piece = nullptr;
      const std::size_t n = source.NextPiece(piece);
      z.next_in = const_cast<unsigned char*>(piece);  // zlib only reads it
      z.avail_in = static_cast<uInt>(n);
    }
    // Past the declared size one spare byte shows whether more would come.
    unsigned char spare = 0;
    const std::uint64_t left = declared - produced;
    std::uint64_t window = 1;
    unsigned char* out = &spare;
    if (left > 0) {
      const std::uint64_t free = mem.GetCapacity() - mem.GetLength();
      window = std::min<std::uint64_t>({left, free > 0 ? free : kGrowWindow, kMaxWindow});
      out = mem.PrepareAppend(window);
    }
    z.next_out = out;
    z.avail_out = static_cast<uInt>(window);
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::uint64_t got = window - z.avail_out;
    if (left == 0 && got > 0) Damaged();  // more data than declared
    if (left > 0 && got > 0) {
      crc = zipengine::Crc32(crc, out, got);
      mem.CommitAppend(got);
      produced += got;
    }
    if (status == Z_STREAM_END) break;
    if (status == Z_BUF_ERROR) Damaged();  // input ran out before the stream's end
    if (status != Z_OK) throw CZipException(CZipException::CauseFromZlibStatus(status));
  }
  if (produced != declared || source.Remaining() != 0 || z.avail_in != 0) Damaged();
  return crc;
}
