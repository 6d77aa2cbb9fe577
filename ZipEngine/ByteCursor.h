// Little-endian access to ZIP records. Every record of the file is read
// through ByteReader, which checks each access against the record's bounds;
// a read past the end raises CZipException(101), as truncation is damage.
#ifndef KIV_ZIPENGINE_BYTECURSOR_H_
#define KIV_ZIPENGINE_BYTECURSOR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZipEngine/ZipException.h"

namespace zipengine {

class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  explicit ByteReader(std::string_view bytes)
      : ByteReader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) {}

  std::size_t Remaining() const { return size_ - offset_; }
  std::size_t Offset() const { return offset_; }

  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint64_t U64() { return Take(8); }

  std::string_view Bytes(std::size_t count) {
    Require(count);
    std::string_view out(reinterpret_cast<const char*>(data_ + offset_), count);
    offset_ += count;
    return out;
  }

  void Skip(std::size_t count) {
    Require(count);
    offset_ += count;
  }

 private:
  void Require(std::size_t count) const {
    if (count > size_ - offset_) throw CZipException(CZipException::badZipFile);
  }

  std::uint64_t Take(std::size_t count) {
    Require(count);
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | data_[offset_ + i];
    offset_ += count;
    return value;
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// Appends little-endian fields to a byte string.
class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}

  void U16(std::uint16_t v) { Put(v, 2); }
  void U32(std::uint32_t v) { Put(v, 4); }
  void Bytes(std::string_view bytes) { out_.append(bytes); }

 private:
  void Put(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }

  std::string& out_;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_BYTECURSOR_H_
