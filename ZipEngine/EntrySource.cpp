/*
 * Reads one entry's stored bytes in file order. Head peeks at the bytes from the local header on,
 * and StartData then fixes where the data begins and how much of it is left. ReadExact and
 * NextPiece consume the data through the shared ReadAhead window, decrypting through crypto_ when
 * it is set. No fetch reaches past readEnd_.
 */
#include "ZipEngine/EntrySource.h"

#include <algorithm>
#include <cstring>

namespace zipengine {

// readEnd is raised to at least limit, so a fetch is never cut short of the entry's own room.
EntrySource::EntrySource(ZipFile& file, ReadAhead& window, StagingBuffer& scratch,
                         std::size_t chunk, std::uint64_t offset, std::uint64_t limit,
                         std::uint64_t readEnd)
    : file_(file), window_(window), scratch_(scratch), chunk_(chunk), offset_(offset),
      limit_(limit), readEnd_(std::max(readEnd, limit)) {}

std::string_view EntrySource::Head(std::size_t count) {
  // Head reads from offset_, not at_; a room of 0 returns empty without touching the window.
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit_ - offset_));
  if (n == 0) return {};
  const unsigned char* bytes = window_.Fetch(file_, offset_, n, readEnd_);
  return std::string_view(reinterpret_cast<const char*>(bytes), n);
}

void EntrySource::StartData(std::uint64_t skip, std::uint64_t size) {
  at_ = offset_ + skip;
  left_ = size;
}

void EntrySource::ReadExact(unsigned char* out, std::size_t count) {
  // Held bytes come from the window, and the rest comes from one direct read. Decryption then runs
  // once over the whole count, in order.
  const std::size_t held = std::min(window_.HeldFrom(at_), count);
  if (held > 0) std::memcpy(out, window_.Fetch(file_, at_, held, readEnd_), held);
  // What the window lacks goes straight to out, skipping a copy.
  if (count > held) file_.ReadAt(at_ + held, out + held, count - held);
  at_ += count;
  left_ -= count;
  if (crypto_ != nullptr) crypto_->Decrypt(out, count);
}

std::size_t EntrySource::NextPiece(const unsigned char*& piece) {
  if (left_ == 0) return 0;
  std::size_t n = window_.HeldFrom(at_);
  if (n == 0) n = chunk_;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
  piece = window_.Fetch(file_, at_, n, readEnd_);
  // n is taken again from what the window now holds. A miss reads a whole window, so a plain piece
  // can run up to 1 MiB rather than chunk_, and is still capped by left_.
  n = static_cast<std::size_t>(std::min<std::uint64_t>(window_.HeldFrom(at_), left_));
  if (crypto_ != nullptr) {
    // The window stays as in the file: decrypt a copy.
    n = std::min(n, chunk_);
    scratch_.Grow(n, 0);
    std::memcpy(scratch_.Data(), piece, n);
    crypto_->Decrypt(scratch_.Data(), n);
    piece = scratch_.Data();
  }
  at_ += n;
  left_ -= n;
  return n;
}

}  // namespace zipengine
