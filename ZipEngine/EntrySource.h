// An entry's stored bytes, read in order. One read at the start brings the
// local header with the first piece of data, so a small entry costs one
// read; the rest comes in pieces of the caller's chunk size, decrypted on
// the way when the entry is encrypted.
#ifndef KIV_ZIPENGINE_ENTRYSOURCE_H_
#define KIV_ZIPENGINE_ENTRYSOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ZipPath.h"

namespace zipengine {

class EntrySource {
 public:
  // Reads up to headerRoom + chunk bytes at offset (but none at or past
  // limit) into buffer, which is reused between entries.
  EntrySource(ZipFile& file, std::vector<unsigned char>& buffer, std::size_t chunk,
              std::uint64_t offset, std::uint64_t limit, std::size_t headerRoom);

  // The bytes read at the offset (at least the 30 of a local header, unless
  // the entry has less room).
  std::string_view Head() const;

  // The data starts skip bytes after the offset and is size bytes long.
  // REQUIRES: skip + size within the limit given at construction.
  void StartData(std::uint64_t skip, std::uint64_t size);
  void SetCrypto(ZipCrypto* crypto) { crypto_ = crypto; }

  std::uint64_t Remaining() const { return left_; }
  // Copies exactly count bytes into out; REQUIRES: count <= Remaining().
  void ReadExact(unsigned char* out, std::size_t count);
  // The next piece (at most chunk bytes) inside the buffer; empty at the end.
  std::size_t NextPiece(unsigned char*& piece);

 private:
  ZipFile& file_;
  std::vector<unsigned char>& buffer_;
  std::size_t chunk_;
  std::uint64_t offset_;
  std::size_t got_ = 0;          // bytes read at offset_
  std::size_t preloaded_ = 0;    // data bytes waiting in the buffer
  std::size_t preloadAt_ = 0;    // where they start
  std::uint64_t fileAt_ = 0;     // next data byte to read from the file
  std::uint64_t left_ = 0;       // data bytes not yet handed out
  ZipCrypto* crypto_ = nullptr;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ENTRYSOURCE_H_
