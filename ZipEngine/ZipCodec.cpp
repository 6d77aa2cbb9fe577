/*
 * Keeps one raw-deflate zlib stream per Inflater or Deflater and reuses it across entries. Begin
 * sets the stream up on first use and afterwards only resets it, so callers call Begin before each
 * new input, and the destructors free zlib state only when it was set up. Crc32 feeds zlib's crc32
 * in pieces so that counts beyond its 32-bit length type still work.
 */
#include "ZipEngine/ZipCodec.h"

#include "ZipEngine/ZipException.h"

namespace zipengine {
namespace {

// Negative window bits select raw deflate with a 2^15-byte window, with no zlib header or trailer.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

void Check(int status) {
  if (status != Z_OK) throw CZipException(CZipException::CauseFromZlibStatus(status));
}

}  // namespace

Inflater::~Inflater() {
  if (ready_) inflateEnd(&stream_);
}

z_stream& Inflater::Begin() {
  if (ready_) {
    Check(inflateReset(&stream_));
  } else {
    // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    stream_ = z_stream{};
    Check(inflateInit2(&stream_, kRawWindowBits));
    ready_ = true;
  }
  return stream_;
}

Deflater::~Deflater() {
  if (ready_) deflateEnd(&stream_);
}

z_stream& Deflater::Begin(int level) {
  // A reset keeps the old level, so only a matching level reuses the stream; any other level ends
  // it and initialises it again.
  if (ready_ && level == level_) {
    Check(deflateReset(&stream_));
    return stream_;
  }
  if (ready_) {
    deflateEnd(&stream_);
    // Cleared before initialising, so if deflateInit2 throws, the destructor does not call
    // deflateEnd on an ended stream.
    ready_ = false;
  }
  stream_ = z_stream{};
  Check(deflateInit2(&stream_, level, Z_DEFLATED, kRawWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY));
  ready_ = true;
  level_ = level;
  return stream_;
}

std::uint32_t Crc32(std::uint32_t crc, const unsigned char* data, std::uint64_t count) {
  uLong value = crc;
  // Pieces of 2^30 bytes fit uInt; for example, 3 GiB is fed as three calls of 1 GiB each.
  constexpr std::uint64_t kPiece = 1u << 30;
  while (count > 0) {
    const std::uint64_t n = count < kPiece ? count : kPiece;
    value = crc32(value, data, static_cast<uInt>(n));
    data += n;
    count -= n;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace zipengine
