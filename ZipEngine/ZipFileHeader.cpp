/*
 * IsDirectory counts an entry as a directory when its external attributes carry the MS-DOS
 * directory bit 0x10 or its name ends in '/' or '\'; an empty name counts only through the
 * attribute.
 */
#include "ZipEngine/ZipFileHeader.h"

namespace {

constexpr std::uint32_t kDosDirectoryAttribute = 0x10;

}  // namespace

bool CZipFileHeader::IsDirectory() const {
  if ((record_.externalAttributes & kDosDirectoryAttribute) != 0) return true;
  return !name_.empty() && (name_.back() == L'/' || name_.back() == L'\\');
}
