// kivzip_bench [repetitions] [work directory]
//
// The KivZip exports against the zlib limit on the same buffers: adding at
// level 6 through KivZipAddFile against a limit that also copies each file
// into memory of its own and releases it, and the two-call extraction
// through KivZipExtractFile with the caller's copy included. Then the cost per entry
// of KivZipGetFileList and KivZipFindFile at 1,000 and 65,535 entries.
// Targets: at least 90% of the limit; per-entry cost at 65,535 entries within
// 2x of that at 1,000. Each figure is the best of the repetitions (default 3),
// exports and limit runs interleaved.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchData.h"
#include "BenchMemory.h"
#include "Zip/KivZip.h"
#include "ZlibLimit.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLevel = 6;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename F>
double Best(int repetitions, F&& run) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < repetitions; ++i) best = std::min(best, run());
  return best;
}

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + KivZipGetLastError());
}

class ExportRuns {
 public:
  ExportRuns(const bench::DataSet& set, fs::path archive) : set_(set), path_(Utf8(archive)) {
    for (const auto& f : set_.files) {
      names_.push_back(Narrow(f.name));
      counts_.push_back(std::to_string(f.bytes.size()));
      out_.emplace_back(f.bytes.size(), 1);  // the caller's buffers, touched
    }
  }

  double Add() {
    const auto start = Clock::now();
    const KivZipHandle h = KivZipCreate(path_.c_str(), nullptr);
    Check(h != 0, "create");
    for (std::size_t i = 0; i < set_.files.size(); ++i) {
      Check(KivZipAddFile(h, names_[i].c_str(), Address(set_.files[i].bytes.data()),
                          counts_[i].c_str(), kLevel) == 1,
            "add");
    }
    KivZipClose(h);
    return Since(start);
  }

  double Extract() {
    const auto start = Clock::now();
    const KivZipHandle h = KivZipOpen(path_.c_str(), nullptr);
    Check(h != 0, "open");
    for (std::size_t i = 0; i < set_.files.size(); ++i) {
      const auto index = static_cast<std::int32_t>(i + 1);
      const char* size = KivZipExtractFile(h, index, 0, nullptr);
      KivZipExtractFile(h, index, Address(out_[i].data()), size);
    }
    KivZipClose(h);
    const double seconds = Since(start);
    for (std::size_t i = 0; i < set_.files.size(); ++i) {
      Check(out_[i] == set_.files[i].bytes, "extracted bytes differ");
    }
    return seconds;
  }

 private:
  const bench::DataSet& set_;
  std::string path_;
  std::vector<std::string> names_, counts_;
  std::vector<std::vector<unsigned char>> out_;
};

void Row(const char* what, std::size_t bytes, double exports, double limit) {
  const double mib = 1024.0 * 1024.0;
  std::printf("  %-8s exports %8.1f MiB/s   zlib limit %8.1f MiB/s   exports/limit %5.1f%%  %s\n",
              what, bytes / exports / mib, bytes / limit / mib, 100.0 * limit / exports,
              limit / exports >= 0.90 ? "ok" : "BELOW TARGET (90%)");
}

void RunSet(const bench::DataSet& set, const fs::path& dir, int repetitions) {
  std::printf("%s, %.1f MiB, level %d\n", set.label.c_str(), set.TotalBytes() / 1048576.0, kLevel);
  std::fflush(stdout);
  const fs::path archive = dir / "kivzip_bench.zip";
  bench::ZlibLimit limit(set, kLevel);
  ExportRuns exports(set, archive);
  // Interleaved, so that load from elsewhere on the machine falls on the
  // exports and the limit alike. The add copies the caller's bytes and
  // releases the copy before it returns, so its limit does the same.
  double deflate = std::numeric_limits<double>::infinity();
  double add = deflate, inflate = deflate, extract = deflate;
  for (int i = 0; i < repetitions; ++i) {
    deflate = std::min(deflate, limit.CopyAndDeflate());
    add = std::min(add, exports.Add());
    inflate = std::min(inflate, limit.Inflate());
    extract = std::min(extract, exports.Extract());
  }
  Row("add", set.TotalBytes(), add, deflate);
  Row("extract", set.TotalBytes(), extract, inflate);
  fs::remove(archive);
}

struct PerEntry {
  double list, find;
};

// Seconds per entry of listing once and of finding every name once.
PerEntry NameCosts(const fs::path& dir, int entries, int repetitions) {
  const std::string path = Utf8(dir / "kivzip_bench_names.zip");
  std::vector<std::string> names;
  const KivZipHandle w = KivZipCreate(path.c_str(), nullptr);
  Check(w != 0, "create");
  for (int i = 0; i < entries; ++i) {
    names.push_back("folder/entry-" + std::to_string(i) + ".txt");
    Check(KivZipAddFile(w, names.back().c_str(), 0, "0", 0) == 1, "add");
  }
  KivZipClose(w);
  for (auto& n : names) std::replace(n.begin(), n.end(), '/', '\\');  // as read back

  const KivZipHandle h = KivZipOpen(path.c_str(), nullptr);
  Check(h != 0, "open");
  PerEntry cost{};
  cost.list = Best(repetitions, [&] {
    const auto start = Clock::now();
    Check(*KivZipGetFileList(h) != '\0', "list");
    return Since(start);
  }) / entries;
  cost.find = Best(repetitions, [&] {
    const auto start = Clock::now();
    for (int i = 0; i < entries; ++i) {
      Check(KivZipFindFile(h, names[static_cast<std::size_t>(i)].c_str()) == i + 1, "find");
    }
    return Since(start);
  }) / entries;
  KivZipClose(h);
  fs::remove(path);
  return cost;
}

void RunNames(const fs::path& dir, int repetitions) {
  const PerEntry small = NameCosts(dir, 1000, repetitions);
  const PerEntry large = NameCosts(dir, 65535, repetitions);
  auto row = [](const char* what, double s, double l) {
    std::printf("%-18s %7.1f ns per entry at 1,000, %7.1f ns at 65,535: x%.2f  %s\n", what,
                s * 1e9, l * 1e9, l / s, l / s <= 2.0 ? "ok" : "ABOVE TARGET (2x)");
  };
  row("KivZipGetFileList", small.list, large.list);
  row("KivZipFindFile", small.find, large.find);
}

}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  try {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    RunSet(bench::MakeSmallFiles(), dir, repetitions);
    RunSet(bench::MakeLargeFiles(), dir, repetitions);
    RunNames(dir, repetitions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kivzip_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
