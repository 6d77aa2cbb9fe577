/*
 * Probes the host on Windows through an exclusive open that shares nothing: a sharing violation
 * means another handle in the process holds the file. A block is that exclusive handle, kept open
 * until the block is destroyed. Library presence is checked by the module's file name only, with
 * the directory stripped.
 */
#include <windows.h>

#include "tests/Zip/HostProbe.h"

namespace kiv::test {

namespace fs = std::filesystem;

namespace {

// An open that shares nothing: it fails while any other handle is open.
HANDLE OpenExclusive(const fs::path& path) {
  return CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct HandleBlock : AccessBlock {
  explicit HandleBlock(HANDLE h) : handle(h) {}
  ~HandleBlock() override { CloseHandle(handle); }
  HANDLE handle;
};

}  // namespace

bool IsFileOpenInProcess(const fs::path& path) {
  HANDLE h = OpenExclusive(path);
  // Any failure other than a sharing violation, such as a missing file, counts as not open.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
}

bool IsLibraryLoaded(const char* fileName) {
  return GetModuleHandleA(fs::path(fileName).filename().string().c_str()) != nullptr;
}

std::unique_ptr<AccessBlock> BlockAccess(const fs::path& path) {
  HANDLE h = OpenExclusive(path);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<HandleBlock>(h);
}

}  // namespace kiv::test
