// The name lookup table against a plain list, through long random runs of
// additions and removals: duplicate names in mixed case, runs that wrap
// around the table's end, names stored inline and in the pool. Then the
// archive's lookups, whose table is built only when first needed, through
// changes made before and after that.
#include <gtest/gtest.h>

#include <cwctype>
#include <random>
#include <string>
#include <vector>

#include "ZipEngine/CaseFold.h"
#include "ZipEngine/NameIndex.h"
#include "tests/ZipEngine/EngineTestSupport.h"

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

class ArchiveLookup : public enginetest::ScratchDir {};

// Every name of the list, in both cases, and one that is absent.
void ExpectLookupsAgree(const CZipArchive& zip, const std::vector<std::wstring>& names) {
  for (const std::wstring& name : names) {
    std::wstring upper = name;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(zip.FindEntry(name.c_str()), NaiveFind(names, name)) << "name";
    EXPECT_EQ(zip.FindEntry(upper.c_str()), NaiveFind(names, name)) << "upper case";
  }
  EXPECT_EQ(zip.FindEntry(L"absent"), -1);
}

TEST_F(ArchiveLookup, ChangesBeforeAndAfterTheFirstLookupAreFound) {
  const std::wstring path = Path("lookup.zip");
  {
    CZipArchive zip;
    zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt"}) {
      ASSERT_TRUE(enginetest::Add(zip, name, "x", 0));
    }
    zip.CloseArchive();
  }
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  std::vector<std::wstring> names = {L"a.txt", L"b.txt", L"c.txt", L"d.txt"};
  // Before any lookup: a removal and two adds, one a second "B.TXT".
  zip.DeleteEntry(1);
  names.erase(names.begin() + 1);
  ASSERT_TRUE(enginetest::Add(zip, L"e.txt", "x", 0));
  ASSERT_TRUE(enginetest::Add(zip, L"B.TXT", "x", 0));
  names.insert(names.end(), {L"e.txt", L"B.TXT"});
  ExpectLookupsAgree(zip, names);
  // After it: the table follows each change.
  zip.DeleteEntry(0);
  names.erase(names.begin());
  ASSERT_TRUE(enginetest::Add(zip, L"c.TXT", "x", 0));
  names.push_back(L"c.TXT");
  ExpectLookupsAgree(zip, names);
  EXPECT_EQ(zip.FindEntry(L"c.TXT", 1), 4);  // exact case: the later one
  zip.CloseArchive();
  // And once closed, nothing is found.
  EXPECT_EQ(zip.FindEntry(L"c.txt"), -1);
}

}  // namespace
