#include "tests/fuzz/FuzzScratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kiv::fuzz {

FuzzScratch::FuzzScratch()
    : folder_(std::filesystem::temp_directory_path() /
              ("kiv-fuzz-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

FuzzScratch::~FuzzScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string FuzzScratch::PathOf(const std::string& name) const { return (folder_ / name).string(); }

std::string FuzzScratch::Write(const std::string& name, const std::uint8_t* data,
                               std::size_t size) const {
  const std::string path = PathOf(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  // A scratch file we cannot write makes every later input meaningless.
  if (!out) std::abort();
  return path;
}

const FuzzScratch& Scratch() {
  static const FuzzScratch scratch;
  return scratch;
}

}  // namespace kiv::fuzz
