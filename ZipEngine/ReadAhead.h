// A window of the archive file kept in memory: reading entries one after
// the other then costs one read per megabyte rather than two per entry.
// Whoever writes to the file invalidates it.
#ifndef KIV_ZIPENGINE_READAHEAD_H_
#define KIV_ZIPENGINE_READAHEAD_H_

#include <cstddef>
#include <cstdint>

#include "ZipEngine/StagingBuffer.h"
#include "ZipEngine/ZipPath.h"

namespace zipengine {

class ReadAhead {
 public:
  static constexpr std::size_t kWindow = 1u << 20;

  void Invalidate() { length_ = 0; }

  // The bytes of file at [offset, offset + count), valid until the next
  // Fetch or Invalidate; reads a whole window (never past end) on a miss.
  // REQUIRES: offset + count <= end.
  const unsigned char* Fetch(ZipFile& file, std::uint64_t offset, std::size_t count,
                             std::uint64_t end);

  // How many bytes from offset are held now (0 when offset is not held).
  std::size_t HeldFrom(std::uint64_t offset) const;

 private:
  StagingBuffer buffer_;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_READAHEAD_H_
