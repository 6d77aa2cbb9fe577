// The fastest any zlib-based ZIP writer or reader can be on a data set:
// raw deflate / inflate at the same level plus CRC-32, fed in 64 KiB slices,
// into output buffers that were allocated and touched before timing.
#pragma once

#include <zlib.h>

#include <vector>

#include "BenchData.h"

namespace bench {

class ZlibLimit {
 public:
  explicit ZlibLimit(const DataSet& set, int level);

  // Each returns the seconds taken; the compressed form is kept for Inflate.
  double Deflate();
  double Inflate();
  // Deflate, but each file is first copied into memory of its own, which is
  // released once the file is deflated: what an add that must copy the
  // caller's bytes and keep nothing after it can do at best.
  double CopyAndDeflate();

 private:
  // Every file, each copied into memory of its own first when copyFirst.
  double DeflateAll(bool copyFirst);
  // Deflates `size` bytes at `in` as file i's compressed form.
  void DeflateFile(z_stream& z, std::size_t i, const unsigned char* in, std::size_t size);

  const DataSet& set_;
  int level_;
  std::vector<std::vector<unsigned char>> packed_;    // capacity: deflateBound
  std::vector<std::size_t> packedSize_;
  std::vector<std::vector<unsigned char>> unpacked_;  // one per file, touched
};

}  // namespace bench
