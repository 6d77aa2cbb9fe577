#include "ZipEngine/StagedWriter.h"

#include <algorithm>
#include <cstring>

namespace zipengine {
namespace {

// Gathered bytes go out once there are this many; the buffer may hold twice
// as much so that a producer always finds a good stretch of room.
constexpr std::size_t kFlushAt = 1u << 18;
constexpr std::size_t kCapacity = 2 * kFlushAt;
// The buffer's first size: a small stored entry fits whole.
constexpr std::size_t kFirstCapacity = 1u << 12;

}  // namespace

StagedWriter::StagedWriter(ZipFile& file, std::uint64_t base, StagingBuffer& buffer)
    : file_(file), base_(base), buffer_(buffer) {}

void StagedWriter::Append(const void* data, std::size_t count, ZipCrypto* crypto) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (crypto == nullptr && count >= kFlushAt) {
    Flush();
    file_.WriteAt(base_ + flushed_, bytes, count);
    flushed_ += count;
    return;
  }
  while (count > 0) {
    std::size_t available = 0;
    unsigned char* room = Space(std::min(count, kFlushAt), available);
    const std::size_t n = std::min(count, available);
    std::memcpy(room, bytes, n);
    if (crypto != nullptr) crypto->Encrypt(room, n);
    Commit(n);
    bytes += n;
    count -= n;
  }
}

unsigned char* StagedWriter::Space(std::size_t atLeast, std::size_t& available) {
  if (buffer_.Capacity() - used_ < atLeast) MakeRoom(atLeast);
  available = buffer_.Capacity() - used_;
  return buffer_.Data() + used_;
}

// Doubles the buffer up to its cap, so an entry pays for no more memory
// than about twice what it gathers; only at the cap do gathered bytes go
// out early.
void StagedWriter::MakeRoom(std::size_t atLeast) {
  if (used_ + atLeast > kCapacity) Flush();
  const std::size_t needed = used_ + atLeast;
  if (needed <= buffer_.Capacity()) return;
  const std::size_t doubled = std::min(kCapacity, std::max(kFirstCapacity, 2 * buffer_.Capacity()));
  buffer_.Grow(std::max(needed, doubled), used_);
}

void StagedWriter::Commit(std::size_t count) {
  used_ += count;
  if (used_ >= kFlushAt) Flush();
}

void StagedWriter::Patch(std::uint64_t at, const void* data, std::size_t count) {
  if (at >= flushed_) {
    std::memcpy(buffer_.Data() + (at - flushed_), data, count);
  } else {
    file_.WriteAt(base_ + at, data, count);
  }
}

void StagedWriter::Flush() {
  if (used_ == 0) return;
  file_.WriteAt(base_ + flushed_, buffer_.Data(), used_);
  flushed_ += used_;
  used_ = 0;
}

}  // namespace zipengine
