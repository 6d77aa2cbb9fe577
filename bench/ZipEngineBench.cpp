// zipengine_bench [repetitions] [work directory]
//
// Measures the engine's add and extract against the zlib limit on the same
// buffers, and FindEntry at 1,000 and 65,535 entries. Each figure is the best
// of the repetitions (default 5). Archives go to the work directory (default:
// the system's temporary directory) and are removed afterwards.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>

#include "BenchData.h"
#include "BenchMemory.h"
#include "EngineRuns.h"
#include "ZlibLimit.h"

namespace {

constexpr int kLevel = 6;

// Best of each step, the steps interleaved so that load from elsewhere on
// the machine falls on engine and limit alike.
struct Best {
  double deflate = std::numeric_limits<double>::infinity();
  double add = deflate, inflate = deflate, extract = deflate;
};

double MiBps(std::size_t bytes, double seconds) { return bytes / seconds / (1024.0 * 1024.0); }

void Row(const char* what, std::size_t bytes, double engine, double limit) {
  std::printf("  %-8s engine %8.1f MiB/s   zlib limit %8.1f MiB/s   engine/limit %5.1f%%  %s\n", what,
              MiBps(bytes, engine), MiBps(bytes, limit), 100.0 * limit / engine,
              limit / engine >= 0.95 ? "ok" : "BELOW TARGET (95%)");
}

void RunSet(const bench::DataSet& set, const std::filesystem::path& dir, int repetitions) {
  std::printf("%s, %.1f MiB, level %d\n", set.label.c_str(), set.TotalBytes() / (1024.0 * 1024.0), kLevel);
  std::fflush(stdout);
  auto archive = dir / "zipengine_bench.zip";
  bench::ZlibLimit limit(set, kLevel);
  bench::EngineRuns engine(set, archive.wstring(), kLevel);
  Best best;
  for (int i = 0; i < repetitions; ++i) {
    best.deflate = std::min(best.deflate, limit.Deflate());
    best.add = std::min(best.add, engine.Add());
    best.inflate = std::min(best.inflate, limit.Inflate());
    best.extract = std::min(best.extract, engine.Extract());
  }
  Row("add", set.TotalBytes(), best.add, best.deflate);
  Row("extract", set.TotalBytes(), best.extract, best.inflate);
  std::printf("  archive %.1f MiB\n", std::filesystem::file_size(archive) / (1024.0 * 1024.0));
  std::filesystem::remove(archive);
}

void FindRow(const char* what, double small, double large) {
  std::printf("  %-26s %7.1f ns at 1,000 entries   %7.1f ns at 65,535   x%.2f  %s\n", what, small * 1e9,
              large * 1e9, large / small, large / small <= 2.0 ? "ok" : "ABOVE TARGET (2x)");
}

void RunFindEntry(const std::filesystem::path& dir, int repetitions) {
  auto archive = (dir / "zipengine_bench_names.zip").wstring();
  auto best = [&](int entries, int queried) {
    double t = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repetitions; ++i)
      t = std::min(t, bench::EngineRuns::FindEntrySeconds(archive, entries, queried));
    return t;
  };
  std::printf("FindEntry, per lookup, names in upper case, shuffled\n");
  double small = best(1000, 1000);
  FindRow("every name (cache-cold)", small, best(65535, 65535));
  FindRow("the same 1,000 names", small, best(65535, 1000));
  std::filesystem::remove(archive);
}

}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  try {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::filesystem::path dir = argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    RunFindEntry(dir, repetitions);
    RunSet(bench::MakeSmallFiles(), dir, repetitions);
    RunSet(bench::MakeLargeFiles(), dir, repetitions);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zipengine_bench: %s\n", e.what());
    return 1;
  }
}
