/*
 * Keeps one span of the archive, [start_, start_ + length_), in a reused buffer. Fetch answers
 * from the buffer when the request is wholly held, and otherwise rereads starting at offset.
 */
#include "ZipEngine/ReadAhead.h"

#include <algorithm>

namespace zipengine {

std::size_t ReadAhead::HeldFrom(std::uint64_t offset) const {
  if (offset < start_ || offset >= start_ + length_) return 0;
  return static_cast<std::size_t>(start_ + length_ - offset);
}

const unsigned char* ReadAhead::Fetch(ZipFile& file, std::uint64_t offset, std::size_t count,
                                      std::uint64_t end) {
  if (HeldFrom(offset) >= count && count > 0) return buffer_.Data() + (offset - start_);
  const std::size_t n = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::max(count, kWindow), end - offset));
  // The span is cleared before reading, so a read that throws leaves nothing claimed as held.
  length_ = 0;
  buffer_.Grow(n, 0);  // the read fills it
  file.ReadAt(offset, buffer_.Data(), n);
  start_ = offset;
  length_ = n;
  return buffer_.Data();
}

}  // namespace zipengine
