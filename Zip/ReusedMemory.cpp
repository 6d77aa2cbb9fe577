#include "Zip/ReusedMemory.h"

namespace kiv::zip {
namespace {

// The quarter lets entries of about the same size reuse memory already
// touched; the 1 MiB lets a run of small entries share one small block,
// whose first touch would cost little anyway.
constexpr std::uint64_t kKeptSlack = std::uint64_t{1} << 20;

bool WorthKeeping(const CZipMemFile& file, std::uint64_t need) {
  const std::uint64_t capacity = file.GetCapacity();
  return capacity <= need || capacity - need <= need / 4 + kKeptSlack;
}

}  // namespace

void PrepareForReuse(std::unique_ptr<CZipMemFile>& file, std::uint64_t need) {
  if (file && WorthKeeping(*file, need)) {
    file->Empty();
    return;
  }
  file.reset();
  file = std::make_unique<CZipMemFile>(1024, true);
}

}  // namespace kiv::zip
