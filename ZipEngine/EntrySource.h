// An entry's stored bytes, read in order through the archive's read-ahead
// window, decrypted on the way when the entry is encrypted. Never hands out
// a byte at or past the entry's limit.
#ifndef KIV_ZIPENGINE_ENTRYSOURCE_H_
#define KIV_ZIPENGINE_ENTRYSOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZipEngine/ReadAhead.h"
#include "ZipEngine/StagingBuffer.h"
#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ZipPath.h"

namespace zipengine {

class EntrySource {
 public:
  // offset: the local header; limit: where the entry's room ends;
  // readEnd: how far the read-ahead may read (>= limit).
  EntrySource(ZipFile& file, ReadAhead& window, StagingBuffer& scratch,
              std::size_t chunk, std::uint64_t offset, std::uint64_t limit,
              std::uint64_t readEnd);

  // Up to count bytes at the offset (fewer when the entry's room is less).
  std::string_view Head(std::size_t count);

  // The data starts skip bytes after the offset and is size bytes long.
  // REQUIRES: skip + size within the limit.
  void StartData(std::uint64_t skip, std::uint64_t size);
  void SetCrypto(ZipCrypto* crypto) { crypto_ = crypto; }

  std::uint64_t Remaining() const { return left_; }
  // Copies exactly count bytes into out; REQUIRES: count <= Remaining().
  void ReadExact(unsigned char* out, std::size_t count);
  // The next piece of data, valid until the next call; 0 at the end.
  std::size_t NextPiece(const unsigned char*& piece);

 private:
  ZipFile& file_;
  ReadAhead& window_;
  StagingBuffer& scratch_;
  std::size_t chunk_;
  std::uint64_t offset_;
  std::uint64_t limit_;
  std::uint64_t readEnd_;
  std::uint64_t at_ = 0;    // next data byte in the file
  std::uint64_t left_ = 0;  // data bytes not yet handed out
  ZipCrypto* crypto_ = nullptr;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ENTRYSOURCE_H_
