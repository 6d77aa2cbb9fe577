// Memory that stands between the file and the caller: the gathering room
// an archive lends to each of its StagedWriters in turn, and the read
// window. It grows only as far as its user needs, and new room is never
// cleared: each user reads back only bytes it has put there itself.
#ifndef KIV_ZIPENGINE_STAGINGBUFFER_H_
#define KIV_ZIPENGINE_STAGINGBUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>

namespace zipengine {

class StagingBuffer {
 public:
  unsigned char* Data() const { return bytes_.get(); }
  std::size_t Capacity() const { return capacity_; }

  // Makes the capacity at least `capacity`, keeping the first `keep` bytes.
  // REQUIRES: keep <= Capacity(). Throws std::bad_alloc and then leaves the
  // buffer as it was.
  void Grow(std::size_t capacity, std::size_t keep) {
    if (capacity <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    if (keep > 0) std::memcpy(bigger.get(), bytes_.get(), keep);
    bytes_ = std::move(bigger);
    capacity_ = capacity;
  }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t capacity_ = 0;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_STAGINGBUFFER_H_
