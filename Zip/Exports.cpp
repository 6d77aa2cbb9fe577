// The nine exports: empty the last-error text, look the handle up, call,
// and catch at the boundary. Failures of the standard exception family
// (the engine's among them) become the last-error text and the export's
// failure value; nothing else happens here.
#include <cstdint>
#include <exception>

#include "Zip/Archives.h"
#include "Zip/KivZip.h"
#include "Zip/LibraryState.h"

namespace kiv::zip {
namespace {

CZipArchive* Find(KivZipHandle handle) { return archiveRegistry.Find(handle); }

// Runs body; on failure records its message and gives onFailure(), which
// does the export's own clean-up and reads its failure value only then.
template <typename Body, typename OnFailure>
auto Guarded(Body body, OnFailure onFailure) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& e) {
    SetLastErrorText(e.what());
    return onFailure();
  }
}

template <typename Result>
auto Fails(Result value) {
  return [value] { return value; };
}

KivZipHandle Make(const char* path, const char* password, OpenKind kind) {
  lastErrorText.Clear();
  return Guarded([&] { return MakeArchive(path, password, kind); }, Fails<KivZipHandle>(0));
}

}  // namespace
}  // namespace kiv::zip

using namespace kiv::zip;

extern "C" {

KivZipHandle KivZipCreate(const char* path, const char* password) {
  return Make(path, password, OpenKind::kCreate);
}

KivZipHandle KivZipOpen(const char* path, const char* password) {
  return Make(path, password, OpenKind::kOpenOrCreate);
}

void KivZipClose(KivZipHandle handle) {
  lastErrorText.Clear();
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return;
  Guarded([&] { CloseArchive(*archive, handle); }, [] {});
}

const char* KivZipGetFileList(KivZipHandle handle) {
  lastErrorText.Clear();
  fileListText.Clear();
  CZipArchive* archive = handle == 0 ? nullptr : Find(handle);
  if (archive == nullptr) return fileListText.CStr();
  auto list = [] { return fileListText.CStr(); };
  return Guarded([&] { BuildFileList(*archive); return list(); }, list);
}

int32_t KivZipFindFile(KivZipHandle handle, const char* name) {
  lastErrorText.Clear();
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return 0;
  return Guarded([&] { return FindFile(*archive, name); }, Fails<int32_t>(0));
}

const char* KivZipExtractFile(KivZipHandle handle, int32_t index, uint64_t destAddress,
                              const char* byteCountText) {
  lastErrorText.Clear();
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return extractSizeText.CStr();
  auto sizeText = [] { return extractSizeText.CStr(); };
  return Guarded(
      [&] {
        if (!ExtractFile(*archive, handle, index, destAddress, byteCountText)) {
          SetLastErrorText("Index Out of Bounds.");
        }
        return sizeText();
      },
      [&] {
        AbandonExtraction(*archive);
        return sizeText();
      });
}

int32_t KivZipAddFile(KivZipHandle handle, const char* name, uint64_t dataAddress,
                      const char* byteCountText, int32_t level) {
  lastErrorText.Clear();
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return 0;
  return Guarded([&] { return AddFile(*archive, name, dataAddress, byteCountText, level); },
                 Fails<int32_t>(0));
}

int32_t KivZipRemoveFile(KivZipHandle handle, int32_t index) {
  lastErrorText.Clear();
  CZipArchive* archive = Find(handle);
  if (archive == nullptr) return 0;
  return Guarded([&] { return RemoveFile(*archive, index); }, Fails<int32_t>(0));
}

const char* KivZipGetLastError(void) { return lastErrorText.CStr(); }

}  // extern "C"
