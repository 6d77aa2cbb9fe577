// A scratch folder of this fuzzing process (the engine works on files, not
// on memory), in the temporary folder ($TMPDIR), removed when the process
// ends normally. run.sh points $TMPDIR at a folder of its own, in memory
// where it can, and removes that even after a crash.
#ifndef KIV_TESTS_FUZZ_FUZZSCRATCH_H_
#define KIV_TESTS_FUZZ_FUZZSCRATCH_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kiv::fuzz {

class FuzzScratch {
 public:
  FuzzScratch();
  ~FuzzScratch();
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;

  // Replaces the file `name` in the folder with `size` bytes at `data`;
  // returns its UTF-8 path.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
  std::string PathOf(const std::string& name) const;

 private:
  std::filesystem::path folder_;
};

// The one scratch folder of the process.
const FuzzScratch& Scratch();

}  // namespace kiv::fuzz

#endif  // KIV_TESTS_FUZZ_FUZZSCRATCH_H_
