// What each export does once the frame has looked its handle up. These
// raise on failure; the exports catch at the boundary.
#ifndef KIV_ZIP_ARCHIVES_H_
#define KIV_ZIP_ARCHIVES_H_

#include <cstdint>

class CZipArchive;

namespace kiv::zip {

enum class OpenKind { kCreate, kOpenOrCreate };

// A new registered archive's handle, or 0 when the password is refused.
std::uint64_t MakeArchive(const char* path, const char* password, OpenKind kind);

// Writes and releases the archive; resets what could refer to it.
void CloseArchive(CZipArchive& archive, std::uint64_t handle);

// Rebuilds the shared file-list text (left empty by a failure).
void BuildFileList(CZipArchive& archive);

// The 1-based index of the entry called name, or 0.
std::int32_t FindFile(CZipArchive& archive, const char* name);

// Extracts into the shared cache (or finds it there), updates the size text
// and copies up to the count to dest. false for an index outside the archive.
bool ExtractFile(CZipArchive& archive, std::uint64_t handle, std::int32_t index,
                 std::uint64_t dest, const char* byteCountText);

// Drops the cached bytes and closes, unchecked, any entry a failure left open.
void AbandonExtraction(CZipArchive& archive);

std::int32_t AddFile(CZipArchive& archive, const char* name, std::uint64_t data,
                     const char* byteCountText, std::int32_t level);

std::int32_t RemoveFile(CZipArchive& archive, std::int32_t index);

}  // namespace kiv::zip

#endif  // KIV_ZIP_ARCHIVES_H_
