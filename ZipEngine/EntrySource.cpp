#include "ZipEngine/EntrySource.h"

#include <algorithm>
#include <cstring>

namespace zipengine {

EntrySource::EntrySource(ZipFile& file, std::vector<unsigned char>& buffer, std::size_t chunk,
                         std::uint64_t offset, std::uint64_t limit, std::size_t headerRoom)
    : file_(file), buffer_(buffer), chunk_(chunk), offset_(offset) {
  const std::size_t want = headerRoom + chunk;
  if (buffer_.size() < want) buffer_.resize(want);
  got_ = static_cast<std::size_t>(std::min<std::uint64_t>(want, limit - offset));
  file_.ReadAt(offset, buffer_.data(), got_);
}

std::string_view EntrySource::Head() const {
  return std::string_view(reinterpret_cast<const char*>(buffer_.data()), got_);
}

void EntrySource::StartData(std::uint64_t skip, std::uint64_t size) {
  left_ = size;
  fileAt_ = offset_ + skip;
  preloaded_ = 0;
  if (skip < got_) {
    preloadAt_ = static_cast<std::size_t>(skip);
    preloaded_ = static_cast<std::size_t>(std::min<std::uint64_t>(got_ - skip, size));
    fileAt_ += preloaded_;
  }
}

void EntrySource::ReadExact(unsigned char* out, std::size_t count) {
  const std::size_t fromBuffer = std::min(count, preloaded_);
  if (fromBuffer > 0) {
    std::memcpy(out, buffer_.data() + preloadAt_, fromBuffer);
    preloadAt_ += fromBuffer;
    preloaded_ -= fromBuffer;
  }
  const std::size_t fromFile = count - fromBuffer;
  if (fromFile > 0) {
    file_.ReadAt(fileAt_, out + fromBuffer, fromFile);
    fileAt_ += fromFile;
  }
  left_ -= count;
  if (crypto_ != nullptr) crypto_->Decrypt(out, count);
}

std::size_t EntrySource::NextPiece(unsigned char*& piece) {
  std::size_t n;
  if (preloaded_ > 0) {
    piece = buffer_.data() + preloadAt_;
    n = preloaded_;
    preloadAt_ += n;
    preloaded_ = 0;
  } else {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, chunk_));
    if (n == 0) return 0;
    piece = buffer_.data();
    file_.ReadAt(fileAt_, piece, n);
    fileAt_ += n;
  }
  left_ -= n;
  if (crypto_ != nullptr) crypto_->Decrypt(piece, n);
  return n;
}

}  // namespace zipengine
