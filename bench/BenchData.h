// Deterministic data sets for the engine benchmark: text-like bytes that
// compress about as well as prose or source code, and incompressible bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct BenchFile {
  std::wstring name;
  std::vector<unsigned char> bytes;
};

struct DataSet {
  std::string label;
  std::vector<BenchFile> files;
  std::size_t TotalBytes() const;
};

// 10,000 files of 1 to 16 KiB; every fifth one random, the rest text-like.
DataSet MakeSmallFiles();

// Six files of 32 MiB: three text-like, three random.
DataSet MakeLargeFiles();

}  // namespace bench
