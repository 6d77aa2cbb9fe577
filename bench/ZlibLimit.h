// The fastest any zlib-based ZIP writer or reader can be on a data set:
// raw deflate / inflate at the same level plus CRC-32, fed in 64 KiB slices,
// into output buffers that were allocated and touched before timing.
#pragma once

#include <vector>

#include "BenchData.h"

namespace bench {

class ZlibLimit {
 public:
  explicit ZlibLimit(const DataSet& set, int level);

  // Each returns the seconds taken; the compressed form is kept for Inflate.
  double Deflate();
  double Inflate();

 private:
  const DataSet& set_;
  int level_;
  std::vector<std::vector<unsigned char>> packed_;    // capacity: deflateBound
  std::vector<std::size_t> packedSize_;
  std::vector<std::vector<unsigned char>> unpacked_;  // one per file, touched
};

}  // namespace bench
