// The name lookup table against a plain list, through long random runs of
// additions and removals: duplicate names in mixed case, runs that wrap
// around the table's end, names stored inline and in the pool.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ZipEngine/CaseFold.h"
#include "ZipEngine/NameIndex.h"

namespace {

int NaiveFind(const std::vector<std::wstring>& names, const std::wstring& wanted) {
  const std::wstring folded = zipengine::FoldCase(wanted);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (zipengine::FoldCase(names[i]) == folded) return static_cast<int>(i);
  }
  return -1;
}

TEST(EngineNameIndex, AgreesWithAPlainListThroughAddsAndRemoves) {
  std::mt19937 rng(12345);
  std::vector<std::wstring> pool;
  for (int i = 0; i < 60; ++i) {
    std::wstring name = L"Entry" + std::to_wstring(i);
    if (i % 3 == 0) name += std::wstring(30, L'x');  // beyond the inline room
    pool.push_back(name);
  }
  for (int round = 0; round < 4; ++round) {
    zipengine::NameIndex index;
    std::vector<std::wstring> names;
    for (int step = 0; step < 3000; ++step) {
      const bool add = names.size() < 20 || (names.size() < 120 && rng() % 3 != 0);
      if (add) {
        std::wstring name = pool[rng() % pool.size()];
        if (rng() % 2) name[0] = L'e';  // the same name in another case
        index.Add(name, static_cast<std::uint32_t>(names.size()));
        names.push_back(name);
      } else {
        const auto at = static_cast<std::uint32_t>(rng() % names.size());
        index.Remove(at);
        names.erase(names.begin() + at);
      }
      const std::wstring& probe = pool[rng() % pool.size()];
      ASSERT_EQ(index.Find(probe), NaiveFind(names, probe)) << "step " << step;
    }
    for (const std::wstring& name : pool) EXPECT_EQ(index.Find(name), NaiveFind(names, name));
  }
}

}  // namespace
