// Gathers an entry's bytes before they go to the file, so that a small
// entry costs one write; large pieces go straight through. Bytes already
// gathered or written can be patched (the local header's sizes).
#ifndef KIV_ZIPENGINE_STAGEDWRITER_H_
#define KIV_ZIPENGINE_STAGEDWRITER_H_

#include <cstdint>
#include <string>

#include "ZipEngine/ZipCrypto.h"
#include "ZipEngine/ZipPath.h"

namespace zipengine {

class StagedWriter {
 public:
  // Writes at base in file; buffer is the caller's reusable staging memory.
  StagedWriter(ZipFile& file, std::uint64_t base, std::string& buffer);

  // Appends count bytes, encrypting the copy when crypto is given.
  void Append(const void* data, std::size_t count, ZipCrypto* crypto = nullptr);
  // Overwrites count bytes at entry offset at; REQUIRES: they were appended
  // in one call to Append.
  void Patch(std::uint64_t at, const void* data, std::size_t count);
  void Flush();

  std::uint64_t Total() const { return flushed_ + buffer_.size(); }

 private:
  ZipFile& file_;
  std::uint64_t base_;
  std::string& buffer_;
  std::uint64_t flushed_ = 0;
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_STAGEDWRITER_H_
