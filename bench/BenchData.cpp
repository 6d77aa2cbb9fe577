/*
 * Builds the benchmark's fixed data sets from seeded xorshift generators, so each run yields the
 * same bytes. Text-like content draws words from a 4096-word vocabulary made once with its own
 * seed; random content takes generator output eight bytes at a time. Each set owns one generator,
 * so sizes and contents depend only on file order.
 */
#include "BenchData.h"

#include <cstdint>
#include <numeric>

namespace bench {
namespace {

// xorshift64*: fast, deterministic, good enough to defeat deflate.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

std::vector<std::string> MakeVocabulary(Rng& rng) {
  std::vector<std::string> words(4096);
  for (auto& w : words) {
    // Word lengths run from 2 to 10 letters.
    std::size_t length = 2 + rng.Below(9);
    for (std::size_t i = 0; i < length; ++i) w.push_back(static_cast<char>('a' + rng.Below(26)));
  }
  return words;
}

void FillText(std::vector<unsigned char>& out, std::size_t size, Rng& rng) {
  // Made once from its own seed, so the vocabulary is the same whatever generator the caller
  // passes.
  static const std::vector<std::string> vocabulary = [] {
    Rng vocabularyRng(42);
    return MakeVocabulary(vocabularyRng);
  }();
  out.clear();
  // The last word and its separator may overshoot size by up to 11 bytes, which the extra 16
  // covers before the final resize cuts them.
  out.reserve(size + 16);
  std::size_t column = 0;
  while (out.size() < size) {
    // Skewed word choice, as in real text: a few words are very common.
    const std::string& w = vocabulary[rng.Below(1 + rng.Below(vocabulary.size()))];
    out.insert(out.end(), w.begin(), w.end());
    column += w.size() + 1;
    if (column > 72) {
      out.push_back('\n');
      column = 0;
    } else {
      out.push_back(rng.Below(12) == 0 ? ',' : ' ');
    }
  }
  out.resize(size);
}

void FillRandom(std::vector<unsigned char>& out, std::size_t size, Rng& rng) {
  out.resize(size);
  for (std::size_t i = 0; i < size; i += 8) {
    std::uint64_t v = rng.Next();
    // Byte k of each block is bits 8k to 8k+7 of the value; a last partial block uses only its low
    // bytes.
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) out[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
}

std::wstring NumberedName(const wchar_t* prefix, std::size_t i) {
  return prefix + std::to_wstring(i) + L".dat";
}

}  // namespace

std::size_t DataSet::TotalBytes() const {
  return std::accumulate(files.begin(), files.end(), std::size_t{0},
                         [](std::size_t sum, const BenchFile& f) { return sum + f.bytes.size(); });
}

DataSet MakeSmallFiles() {
  Rng rng(1);
  DataSet set{"10,000 files of 1-16 KiB", {}};
  set.files.resize(10000);
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    // Sizes run from 1024 to 16,384 bytes inclusive.
    std::size_t size = 1024 + rng.Below(15 * 1024 + 1);
    set.files[i].name = NumberedName(L"small/file", i);
    // Indexes 0, 5, 10 and so on get random bytes: 2,000 of the 10,000 files.
    if (i % 5 == 0) {
      FillRandom(set.files[i].bytes, size, rng);
    } else {
      FillText(set.files[i].bytes, size, rng);
    }
  }
  return set;
}

DataSet MakeLargeFiles() {
  Rng rng(2);
  DataSet set{"6 files of 32 MiB", {}};
  set.files.resize(6);
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    set.files[i].name = NumberedName(L"large/file", i);
    if (i < 3) {
      FillText(set.files[i].bytes, 32u << 20, rng);
    } else {
      FillRandom(set.files[i].bytes, 32u << 20, rng);
    }
  }
  return set;
}

}  // namespace bench
