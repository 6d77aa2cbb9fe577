/*
 * Keeps an in-memory file in a realloc'd buffer, with a read/write position and a logical length
 * at or below the capacity. Capacity grows by doubling and is rounded up to growStep_. Every
 * capacity change is added to a process-wide atomic total that HeldByAll reports. PrepareAppend
 * returns room for count bytes at the end, and CommitAppend then adds those bytes to the length.
 */
#include "ZipEngine/ZipMemFile.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ZipEngine/ZipException.h"

namespace {

// The sum of all instances' capacities, adjusted in Resize and the destructor.
std::atomic<std::uint64_t> heldByAll{0};

}  // namespace

CZipMemFile::CZipMemFile(std::uint32_t growStep, bool /*autoDelete*/)
    : growStep_(growStep == 0 ? 1024 : growStep) {}

CZipMemFile::~CZipMemFile() {
  std::free(data_);
  heldByAll -= capacity_;
}

std::uint64_t CZipMemFile::HeldByAll() { return heldByAll; }

void CZipMemFile::Resize(std::uint64_t capacity) {
  // realloc keeps the old block when it fails, so data_ stays valid when this throws.
  void* moved = std::realloc(data_, static_cast<std::size_t>(capacity));
  if (moved == nullptr) throw CZipException(CZipException::memError);
  data_ = static_cast<unsigned char*>(moved);
  heldByAll += capacity - capacity_;
  capacity_ = capacity;
}

void CZipMemFile::EnsureCapacity(std::uint64_t needed) {
  if (needed <= capacity_) return;
  // The limit of half the size_t range keeps the cast to size_t and the doubling from overflowing.
  constexpr std::uint64_t kMax = std::numeric_limits<std::size_t>::max() / 2;
  if (needed > kMax) throw CZipException(CZipException::memError);
  std::uint64_t grown = capacity_ * 2;
  if (grown < needed) grown = needed;
  // With capacity 1000, need 1500 and step 1024, doubling gives 2000, which rounds up to 2048.
  grown = (grown + growStep_ - 1) / growStep_ * growStep_;
  // When rounding passes the limit, exactly the needed size is taken instead.
  if (grown > kMax) grown = needed;
  Resize(grown);
}

void CZipMemFile::Reserve(std::uint64_t bytes) {
  if (bytes <= capacity_) return;
  constexpr std::uint64_t kMax = std::numeric_limits<std::size_t>::max() / 2;
  if (bytes > kMax) throw CZipException(CZipException::memError);
  const std::uint64_t committed = capacity_;
  Resize(bytes);
  // Commit the new pages now: a caller that reserves ahead of time then
  // writes at full speed instead of faulting page by page mid-stream.
  constexpr std::uint64_t kPage = 4096;
  for (std::uint64_t at = committed; at < bytes; at += kPage) data_[at] = 0;
}

void CZipMemFile::Write(const void* data, std::uint32_t count) {
  if (count == 0) return;
  const std::uint64_t end = position_ + count;
  EnsureCapacity(end);
  std::memcpy(data_ + position_, data, count);
  position_ = end;
  if (end > length_) length_ = end;
}

std::uint32_t CZipMemFile::Read(void* target, std::uint32_t count) {
  // Reads at or past the end return 0 bytes.
  if (position_ >= length_ || count == 0) return 0;
  const std::uint64_t left = length_ - position_;
  const auto n = static_cast<std::uint32_t>(left < count ? left : count);
  std::memcpy(target, data_ + position_, n);
  position_ += n;
  return n;
}

void CZipMemFile::Seek(std::uint64_t position) {
  // Positions beyond the length are clamped, so a write can never leave a gap of unset bytes.
  position_ = position > length_ ? length_ : position;
}

unsigned char* CZipMemFile::PrepareAppend(std::uint64_t count) {
  EnsureCapacity(length_ + count);
  // The pointer is null only when nothing was ever allocated, as with count 0 on an empty file.
  return data_ == nullptr ? nullptr : data_ + length_;
}

void CZipMemFile::CommitAppend(std::uint64_t count) {
  // The caller must not commit more than it prepared; the position moves to the new end.
  length_ += count;
  position_ = length_;
}
