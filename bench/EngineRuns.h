// The engine's side of the benchmark: the same data sets written with
// AddEntryFromMemory and read back with ExtractEntryToMemory.
#pragma once

#include <string>

#include "BenchData.h"

namespace bench {

class EngineRuns {
 public:
  EngineRuns(const DataSet& set, std::wstring archivePath, int level);

  double Add();      // seconds from create to close, the whole archive
  double Extract();  // seconds from open to close, every entry, bytes checked after timing

  // Seconds per FindEntry in an archive of `entries` entries, cycling
  // through the names of `queried` of them in shuffled order.
  static double FindEntrySeconds(const std::wstring& archivePath, int entries, int queried);

 private:
  const DataSet& set_;
  std::wstring path_;
  int level_;
};

}  // namespace bench
