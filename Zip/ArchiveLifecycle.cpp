// Creating, opening and closing archives.
#include <cstdint>
#include <memory>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "ZipEngine/ZipPath.h"

namespace kiv::zip {
namespace {

// Opening clears any password, so this runs after the open.
bool ApplyPassword(CZipArchive& archive, const char* password) {
  if (password == nullptr || *password == '\0') return archive.SetArchivePassword(nullptr);
  const kiv::WString widePassword(password);
  return archive.SetArchivePassword(widePassword.CStr());
}

}  // namespace

std::uint64_t MakeArchive(const char* path, const char* password, OpenKind kind) {
  auto archive = std::make_unique<CZipArchive>();
  {
    const kiv::WString widePath(path);
    // Only what exists is opened; anything else is created. Asking whether
    // the file can be read instead would empty a file we merely may not read.
    const bool exists = kind == OpenKind::kOpenOrCreate && ZipPathExists(widePath.CStr());
    archive->OpenArchive(widePath.CStr(), exists ? CZipArchive::zipOpen : CZipArchive::zipCreate, 0);
  }
  if (!ApplyPassword(*archive, password)) return 0;
  CZipArchive* registered = archive.get();
  archiveRegistry.Add(registered);
  archive.release();
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(registered));
}

void CloseArchive(CZipArchive& archive, std::uint64_t handle) {
  archive.CloseArchive(0, false);
  delete archiveRegistry.Release(handle);
  fileListText.Clear();
  extractCache.ResetKey();
}

}  // namespace kiv::zip
