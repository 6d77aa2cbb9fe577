/*
 * Probes the host on POSIX systems from outside the library. Open files are found by comparing
 * each /proc/self/fd link target with the canonical path. A library counts as loaded when dlopen
 * with RTLD_NOLOAD returns a handle; that handle is closed at once to keep the load count
 * balanced. Access is blocked by clearing every permission bit, and 0644 is restored when the
 * block is destroyed.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/Zip/HostProbe.h"

namespace kiv::test {

namespace fs = std::filesystem;

bool IsFileOpenInProcess(const fs::path& path) {
  const fs::path target = fs::canonical(path);
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    if (fs::read_symlink(fd.path(), linkError) == target) return true;
  }
  return false;
}

bool IsLibraryLoaded(const char* fileName) {
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

namespace {

struct ModeBlock : AccessBlock {
  explicit ModeBlock(fs::path p) : path(std::move(p)) { chmod(path.c_str(), 0); }
  ~ModeBlock() override { chmod(path.c_str(), 0644); }
  fs::path path;
};

}  // namespace

std::unique_ptr<AccessBlock> BlockAccess(const fs::path& path) {
  auto block = std::make_unique<ModeBlock>(path);
  // If the file still opens, as it does for root, the block is dropped here, which restores 0644
  // before null is returned.
  if (std::ifstream(path).is_open()) return nullptr;  // root reads anything
  return block;
}

}  // namespace kiv::test
