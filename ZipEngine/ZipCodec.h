// zlib streams for raw deflate data (no zlib or gzip wrapper), kept alive
// between entries: setting a stream up anew for every entry costs more
// than the small entries themselves.
#ifndef KIV_ZIPENGINE_ZIPCODEC_H_
#define KIV_ZIPENGINE_ZIPCODEC_H_

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace zipengine {

class Inflater {
 public:
  Inflater() = default;
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater();

  // A stream ready for a new raw deflate input. Raises the zlib cause.
  z_stream& Begin();

 private:
  z_stream stream_{};
  bool ready_ = false;
};

class Deflater {
 public:
  Deflater() = default;
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  ~Deflater();

  // A stream ready to compress a new input at level (-1..9). Raises the
  // zlib cause.
  z_stream& Begin(int level);

 private:
  z_stream stream_{};
  bool ready_ = false;
  int level_ = 0;
};

// CRC-32 of any number of bytes (zlib's counts are 32-bit).
std::uint32_t Crc32(std::uint32_t crc, const unsigned char* data, std::uint64_t count);

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPCODEC_H_
