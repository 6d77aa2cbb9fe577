// Questions about the host that the library tests ask from outside the
// library: whether a file is held open, whether a library is still loaded,
// and a way to keep others from opening a file.
#ifndef KIV_TESTS_ZIP_HOSTPROBE_H_
#define KIV_TESTS_ZIP_HOSTPROBE_H_

#include <filesystem>
#include <memory>

namespace kiv::test {

// Whether this process holds the file open.
bool IsFileOpenInProcess(const std::filesystem::path& path);

// Whether the library of that file name is loaded in this process.
bool IsLibraryLoaded(const char* fileName);

// While the returned object lives, the file cannot be opened by this
// process's other code. Null where the host cannot deny it (POSIX as root).
struct AccessBlock {
  virtual ~AccessBlock() = default;
};
std::unique_ptr<AccessBlock> BlockAccess(const std::filesystem::path& path);

}  // namespace kiv::test

#endif  // KIV_TESTS_ZIP_HOSTPROBE_H_
