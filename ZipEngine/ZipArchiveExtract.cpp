// Extracting an entry into memory: the local header is checked against the
// central record's place, the data is decrypted and inflated straight into
// the memory file, and its size and CRC are checked.
#include <algorithm>
#include <limits>
#include <new>

#include "ZipEngine/ZipArchive.h"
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
// Largest output window handed to zlib at once (its counts are 32-bit).
constexpr std::uint64_t kMaxWindow = 1u << 30;

[[noreturn]] void Damaged() { throw CZipException(CZipException::badZipFile); }

std::uint64_t ReservationFor(std::uint64_t compressed, std::uint64_t declared) {
  if (compressed > std::numeric_limits<std::uint64_t>::max() / kMaxDeflateRatio - 1) {
    return declared;
  }
  return std::min(declared, (compressed + 1) * kMaxDeflateRatio);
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
  if (r.uncompressedSize > kMaxEntrySize) throw CZipException(CZipException::memError);
  char fixed[zipengine::kLocalHeaderSize];
  file_->ReadAt(r.localHeaderOffset, fixed, sizeof fixed);
  const zipengine::LocalHeader local =
      zipengine::ReadLocalHeader(std::string_view(fixed, sizeof fixed));
  const std::uint64_t room = limit - r.localHeaderOffset;
  if (local.recordSize > room || r.compressedSize > room - local.recordSize) Damaged();
  std::uint64_t offset = r.localHeaderOffset + local.recordSize;
  std::uint64_t size = r.compressedSize;

  std::unique_ptr<zipengine::ZipCrypto> crypto;
  if (header.IsEncrypted()) {
    if (password_.empty()) throw CZipException(CZipException::badPassword);
    if (size < zipengine::kEncryptionHeaderSize) Damaged();
    unsigned char check[zipengine::kEncryptionHeaderSize];
    file_->ReadAt(offset, check, sizeof check);
    crypto = std::make_unique<zipengine::ZipCrypto>(password_);
    crypto->Decrypt(check, sizeof check);
    const bool timeCheck = (local.flags & zipengine::kFlagDataDescriptor) != 0;
    const auto expected = static_cast<unsigned char>(timeCheck ? local.modTime >> 8 : r.crc >> 24);
    if (check[sizeof check - 1] != expected) throw CZipException(CZipException::badPassword);
    offset += sizeof check;
    size -= sizeof check;
  }

  const std::uint64_t before = mem.GetLength();
  const std::uint32_t chunk = std::clamp(bufferSize, kMinChunk, kMaxChunk);
  if (r.method == zipengine::kMethodStored) {
    if (size != r.uncompressedSize) Damaged();
    unsigned char* target = mem.PrepareAppend(size);
    file_->ReadAt(offset, target, static_cast<std::size_t>(size));
    if (crypto) crypto->Decrypt(target, static_cast<std::size_t>(size));
    mem.CommitAppend(size);
  } else {
    InflateInto(offset, size, r.uncompressedSize, crypto.get(), mem, chunk);
  }
  const std::uint64_t produced = mem.GetLength() - before;
  const std::uint32_t crc = produced == 0 ? 0 : zipengine::Crc32(0, mem.Data() + before, produced);
  if (crc != r.crc) {
    throw CZipException(CZipException::badCrc);
  }
}

void CZipArchive::InflateInto(std::uint64_t offset, std::uint64_t size, std::uint64_t declared,
                              zipengine::ZipCrypto* crypto, CZipMemFile& mem,
                              std::uint32_t chunk) {
  mem.Reserve(mem.GetLength() + ReservationFor(size, declared));
  if (ioBuffer_.size() < chunk) ioBuffer_.resize(chunk);
  z_stream& z = inflater_->Begin();
  z.avail_in = 0;
  std::uint64_t unread = size;
  std::uint64_t produced = 0;
  for (;;) {
    if (z.avail_in == 0 && unread > 0) {
      const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(unread, chunk));
      file_->ReadAt(offset, ioBuffer_.data(), n);
      if (crypto) crypto->Decrypt(ioBuffer_.data(), n);
      z.next_in = ioBuffer_.data();
      z.avail_in = n;
      offset += n;
      unread -= n;
    }
    // Past the declared size one spare byte shows whether more would come.
    unsigned char spare = 0;
    const std::uint64_t left = declared - produced;
    std::uint64_t window = 1;
    unsigned char* out = &spare;
    if (left > 0) {
      const std::uint64_t free = mem.GetCapacity() - mem.GetLength();
      window = std::min<std::uint64_t>({left, free > 0 ? free : std::uint64_t{kMaxChunk} * 16, kMaxWindow});
      out = mem.PrepareAppend(window);
    }
    z.next_out = out;
    z.avail_out = static_cast<uInt>(window);
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::uint64_t got = window - z.avail_out;
    if (left == 0 && got > 0) Damaged();  // more data than declared
    if (left > 0) {
      mem.CommitAppend(got);
      produced += got;
    }
    if (status == Z_STREAM_END) break;
    if (status == Z_BUF_ERROR) Damaged();  // input ran out before the stream's end
    if (status != Z_OK) throw CZipException(CZipException::CauseFromZlibStatus(status));
  }
  if (produced != declared || unread != 0 || z.avail_in != 0) Damaged();
}
