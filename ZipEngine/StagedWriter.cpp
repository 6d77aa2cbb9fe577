#include "ZipEngine/StagedWriter.h"

#include <algorithm>
#include <cstring>

namespace zipengine {
namespace {

// Gathered bytes go out once there are this many; the buffer holds twice
// as much so that a producer always finds a good stretch of room.
constexpr std::size_t kFlushAt = 1u << 18;
constexpr std::size_t kCapacity = 2 * kFlushAt;

}  // namespace

StagedWriter::StagedWriter(ZipFile& file, std::uint64_t base, std::vector<unsigned char>& buffer)
    : file_(file), base_(base), buffer_(buffer) {
  if (buffer_.size() < kCapacity) buffer_.resize(kCapacity);
}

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
    unsigned char* room = Space(1, available);
    const std::size_t n = std::min(count, available);
    std::memcpy(room, bytes, n);
    if (crypto != nullptr) crypto->Encrypt(room, n);
    Commit(n);
    bytes += n;
    count -= n;
  }
}

unsigned char* StagedWriter::Space(std::size_t atLeast, std::size_t& available) {
  if (buffer_.size() - used_ < atLeast) Flush();
  if (buffer_.size() < atLeast) buffer_.resize(atLeast);
  available = buffer_.size() - used_;
  return buffer_.data() + used_;
}

void StagedWriter::Commit(std::size_t count) {
  used_ += count;
  if (used_ >= kFlushAt) Flush();
}

void StagedWriter::Patch(std::uint64_t at, const void* data, std::size_t count) {
  if (at >= flushed_) {
    std::memcpy(buffer_.data() + (at - flushed_), data, count);
  } else {
    file_.WriteAt(base_ + at, data, count);
  }
}

void StagedWriter::Flush() {
  if (used_ == 0) return;
  file_.WriteAt(base_ + flushed_, buffer_.data(), used_);
  flushed_ += used_;
  used_ = 0;
}

}  // namespace zipengine
