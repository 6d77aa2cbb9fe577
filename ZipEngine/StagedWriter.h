// Gathers an entry's bytes before they go to the file, so that a small
// entry costs one write; large pieces go straight through. Producers such
// as deflate can write into the gathering buffer itself (Space + Commit),
// so the bytes are copied only by the kernel. Bytes already gathered or
// written can be patched (the local header's sizes).
#ifndef KIV_ZIPENGINE_STAGEDWRITER_H_
#define KIV_ZIPENGINE_STAGEDWRITER_H_

#include <cstddef>
#include <cstdint>

#include "ZipEngine/StagingBuffer.h"
#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ZipPath.h"

namespace zipengine {

class StagedWriter {
 public:
  // Writes at base in file, gathering in the caller's buffer, which grows
  // as the entry needs it, up to a cap.
  StagedWriter(ZipFile& file, std::uint64_t base, StagingBuffer& buffer);

  // Appends count bytes, encrypting the copy when crypto is given.
  void Append(const void* data, std::size_t count, ZipCrypto* crypto = nullptr);

  // Free room of at least atLeast bytes at the end of what is gathered;
  // available tells how much there really is. Commit(n) then takes the
  // first n bytes written there.
  unsigned char* Space(std::size_t atLeast, std::size_t& available);
  void Commit(std::size_t count);

  // Overwrites count bytes at entry offset at; REQUIRES: they were appended
  // in one call to Append.
  void Patch(std::uint64_t at, const void* data, std::size_t count);
  void Flush();

  std::uint64_t Total() const { return flushed_ + used_; }

 private:
  void MakeRoom(std::size_t atLeast);

  ZipFile& file_;
  std::uint64_t base_;
  StagingBuffer& buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_STAGEDWRITER_H_
