#include "ZipEngine/StagedWriter.h"

#include <cstring>

namespace zipengine {
namespace {

constexpr std::size_t kFlushAt = 1u << 18;

}  // namespace

StagedWriter::StagedWriter(ZipFile& file, std::uint64_t base, std::string& buffer)
    : file_(file), base_(base), buffer_(buffer) {
  buffer_.clear();
}

void StagedWriter::Append(const void* data, std::size_t count, ZipCrypto* crypto) {
  const auto* bytes = static_cast<const char*>(data);
  if (crypto == nullptr && count >= kFlushAt) {
    Flush();
    file_.WriteAt(base_ + flushed_, bytes, count);
    flushed_ += count;
    return;
  }
  while (count > 0) {
    const std::size_t n = count < kFlushAt ? count : kFlushAt;
    const std::size_t at = buffer_.size();
    buffer_.append(bytes, n);
    if (crypto != nullptr) {
      crypto->Encrypt(reinterpret_cast<unsigned char*>(buffer_.data() + at), n);
    }
    if (buffer_.size() >= kFlushAt) Flush();
    bytes += n;
    count -= n;
  }
}

void StagedWriter::Patch(std::uint64_t at, const void* data, std::size_t count) {
  if (at >= flushed_) {
    std::memcpy(buffer_.data() + (at - flushed_), data, count);
  } else {
    file_.WriteAt(base_ + at, data, count);
  }
}

void StagedWriter::Flush() {
  if (buffer_.empty()) return;
  file_.WriteAt(base_ + flushed_, buffer_.data(), buffer_.size());
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace zipengine
