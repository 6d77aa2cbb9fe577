// Reads an archive's central directory: finds the end record behind a
// comment of up to 65,535 bytes, follows the ZIP64 end record when a
// locator precedes it, allows data before the archive (a self-extractor
// stub: all offsets are shifted by its size), and checks every entry's
// place in the file.
#ifndef KIV_ZIPENGINE_ZIPDIRECTORYREADER_H_
#define KIV_ZIPENGINE_ZIPDIRECTORYREADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ZipEngine/ZipFileHeader.h"

namespace zipengine {

class ZipFile;

struct DirectoryContents {
  std::vector<CZipFileHeader> entries;  // sorted by the offset of their data
  std::uint64_t entriesEnd = 0;         // where the central directory begins
  std::string comment;
};

// Raises 116 when no end record is found, 101 for damage: records cut off
// or pointing outside the file, several disks, more than 65,535 entries,
// entries whose data would overlap.
DirectoryContents ReadDirectory(ZipFile& file);

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPDIRECTORYREADER_H_
