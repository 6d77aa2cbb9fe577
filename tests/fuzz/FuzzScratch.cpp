/*
 * Keeps one scratch folder for each process under the temporary directory, named by the process
 * id. The folder is emptied when it is built and removed when it is destroyed. Write replaces one
 * file in it using plain POSIX calls and aborts unless every byte is stored. Scratch builds the
 * folder on first use.
 */
#include "tests/fuzz/FuzzScratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kiv::fuzz {

FuzzScratch::FuzzScratch()
    : folder_(std::filesystem::temp_directory_path() /
              ("kiv-fuzz-" + std::to_string(::getpid()))) {
  // Clears whatever an earlier process with the same id left behind.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

FuzzScratch::~FuzzScratch() {
  // The error_code overload stops a removal failure from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string FuzzScratch::PathOf(const std::string& name) const { return (folder_ / name).string(); }

std::string FuzzScratch::Write(const std::string& name, const std::uint8_t* data,
                               std::size_t size) const {
  const std::string path = PathOf(name);
  // Plain calls: a stream's buffer is one more allocation per input.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  while (written && size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // An interrupted write is retried; a zero-byte write counts as failure, so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) {
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  if (fd >= 0 && ::close(fd) != 0) written = false;
  // A scratch file we cannot write makes every later input meaningless.
  if (!written) std::abort();
  return path;
}

const FuzzScratch& Scratch() {
  static const FuzzScratch scratch;
  return scratch;
}

}  // namespace kiv::fuzz
