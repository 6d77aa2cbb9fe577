// Listing and finding entries.
#include <cstdint>
#include <string>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "ZipEngine/ZipFileHeader.h"

namespace kiv::zip {

// Builds the list of entry names in position order into fileListText, joined by the byte 254, and
// returns nothing.
void BuildFileList(CZipArchive& archive) {
  constexpr char kEntrySeparator = static_cast<char>(254);
  std::string list;
  CZipFileHeader header;
  const int count = archive.GetEntryCount();
  for (int position = 0; position < count; ++position) {
    // The separator goes only between names: three entries give two separators, and an empty
    // archive gives "".
    if (position > 0) list.push_back(kEntrySeparator);
    archive.GetEntryInfo(header, static_cast<std::uint16_t>(position));
    const kiv::String name(archive.GetEntryName(header));
    list.append(name.CStr());  // up to the first NUL, as a C text reads it
  }
  fileListText = kiv::String(std::move(list));
}

// Converts the engine's 0-based position to the 1-based index callers use: position 0 gives 1, and
// any negative result gives 0.
std::int32_t FindFile(CZipArchive& archive, const char* name) {
  const kiv::WString wideName(name);
  const int position = archive.FindEntry(wideName.CStr(), 0, false);
  return position < 0 ? 0 : position + 1;
}

}  // namespace kiv::zip
