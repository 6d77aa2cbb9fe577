// The handle registry: lookup by address, ownership and table growth.
#include "core/PointerManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>

namespace kiv {
namespace {

// Counts its destructions in a counter owned by the test.
struct Tracked {
  explicit Tracked(int* deaths) : deaths(deaths) {}
  // Each deletion raises the shared counter, which lets tests tell a delete from a release.
  virtual ~Tracked() { ++*deaths; }
  int* deaths;
};

// The handle is the object's address as an integer, and Find and Release look objects up by it.
std::uint64_t HandleOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(PointerManager, FindsOnlyRegisteredAddresses) {
  int deaths = 0;
  PointerManager<Tracked> registry;
  auto* object = new Tracked(&deaths);
  registry.Add(object);
  EXPECT_EQ(object, registry.Find(HandleOf(object)));
  // These handles were never added, so both lookups give nullptr and nothing is deleted.
  for (std::uint64_t bogus : {std::uint64_t{0}, std::uint64_t{1}, UINT64_MAX}) {
    EXPECT_EQ(nullptr, registry.Find(bogus)) << bogus;
    EXPECT_EQ(nullptr, registry.Release(bogus)) << bogus;
  }
  EXPECT_EQ(0, deaths);
}

TEST(PointerManager, AddTwiceRegistersOnceAndReleaseHandsBack) {
  int deaths = 0;
  PointerManager<Tracked> registry;
  auto* object = new Tracked(&deaths);
  registry.Add(object);
  // The second Add of the same pointer makes no second entry: one Release removes it, and the next
  // Release finds nothing.
  registry.Add(object);
  EXPECT_EQ(object, registry.Release(HandleOf(object)));
  EXPECT_EQ(nullptr, registry.Find(HandleOf(object)));
  EXPECT_EQ(nullptr, registry.Release(HandleOf(object)));
  EXPECT_EQ(0, deaths);  // released, not deleted
  // Release handed ownership back, so the test must delete the object itself.
  delete object;
}

TEST(PointerManager, DestructorDeletesEachRemainingObjectOnce) {
  int deaths = 0;
  {
    PointerManager<Tracked> registry;
    // The registry's destructor deletes all three objects it still holds.
    for (int i = 0; i < 3; ++i) registry.Add(new Tracked(&deaths));
  }
  EXPECT_EQ(3, deaths);
  { PointerManager<Tracked> empty; }
  // An empty registry deletes nothing on destruction.
  EXPECT_EQ(3, deaths);
}

TEST(PointerManager, UsableAfterDeleteAll) {
  int deaths = 0;
  PointerManager<Tracked> registry;
  auto* first = new Tracked(&deaths);
  // The handle is taken before DeleteAll destroys the object.
  const std::uint64_t firstHandle = HandleOf(first);
  registry.Add(first);
  // DeleteAll deletes every held object and empties the table, and later Adds work as before.
  registry.DeleteAll();
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(nullptr, registry.Find(firstHandle));
  auto* second = new Tracked(&deaths);
  registry.Add(second);
  EXPECT_EQ(second, registry.Find(HandleOf(second)));
}

// Reads the table's bucket count, which the registry keeps to itself.
struct WatchedRegistry : PointerManager<Tracked> {
  // objects_ is visible to this derived type and has bucket_count, so it is a hashed table.
  std::size_t Buckets() const { return objects_.bucket_count(); }
};

TEST(PointerManager, FirstFourThousandAddsDoNotGrowTheTable) {
  int deaths = 0;
  {
    WatchedRegistry registry;
    const std::size_t buckets = registry.Buckets();
    // The table starts with at least 4000 buckets, so 4000 distinct Adds fit without a rehash and
    // the bucket count stays the same.
    EXPECT_GE(buckets, 4000u);
    for (int i = 0; i < 4000; ++i) registry.Add(new Tracked(&deaths));
    EXPECT_EQ(buckets, registry.Buckets());
  }
  EXPECT_EQ(4000, deaths);
}

}  // namespace
}  // namespace kiv
