// The binding over a fake loader that counts what it is asked for, so the
// lookups themselves can be seen.
#include "InstallRdk/RevCapiBinding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kiv::rdk {
namespace {

// The fake library: which names it exports, and what was asked of it.
struct FakeLibrary {
  // Names FakeFind answers with nullptr, making the binding see those entry points as missing.
  std::set<std::string> missing;
  std::string loadedName;
  // When false, FakeLoad returns nullptr, as a failed load would.
  bool loadable = true;
  int releases = 0;
  // Per name, how often the binding looked it up; calls counts how often each fake was actually
  // invoked.
  std::map<std::string, int> lookups;
  std::map<std::string, int> calls;
};
// The fixture's constructor sets this and its destructor clears it; every fake reaches the current
// test's state through it.
FakeLibrary* fake = nullptr;
int moduleToken;  // its address is the fake module handle

void Called(const char* name) { ++fake->calls[name]; }

// Each fake records its call and returns fixed values: engine handle 1, queue 2, request 3,
// receive status 2, 7 rows, 8 columns and "abc" of length 3. PassesResultsThrough checks these
// values.
std::int32_t KIV_WINAPI_CALL FakeInitialize() { Called("RevInitializeApi"); return 0; }
std::int32_t KIV_WINAPI_CALL FakeCreateEngine(const char*, const char*, std::int32_t,
                                              std::int32_t, RevHandle* engine) {
  Called("RevCreateEngine"); *engine = 1; return 0;
}
std::int32_t KIV_WINAPI_CALL FakeCreateQueue(RevHandle, const char*, const char*, const char*,
                                             const char*, RevHandle* queue) {
  Called("RevCreateQueue"); *queue = 2; return 0;
}
std::int32_t KIV_WINAPI_CALL FakeSetScript(const char*, std::int32_t) { Called("RevSetScript"); return 0; }
std::int32_t KIV_WINAPI_CALL FakeSendScript(RevHandle, std::int32_t, RevHandle* request) {
  Called("RevSendScript"); *request = 3; return 0;
}
std::int32_t KIV_WINAPI_CALL FakeReceive(RevHandle, std::int32_t, std::int32_t* status) {
  Called("RawReceive"); *status = 2; return 0;
}
std::uint32_t KIV_WINAPI_CALL FakeRows(RevHandle) { Called("RawGetNumberOfRows"); return 7; }
std::uint32_t KIV_WINAPI_CALL FakeColumns(RevHandle, std::uint32_t) { Called("RawGetNumberOfColumns"); return 8; }
std::int32_t KIV_WINAPI_CALL FakeDataType(RevHandle, std::uint32_t, std::uint32_t) { Called("RawGetDataType"); return 0; }
const char* KIV_WINAPI_CALL FakeColumn(RevHandle, std::uint32_t, std::uint32_t, std::uint32_t* length) {
  Called("RawGetColumn"); *length = 3; return "abc";
}
std::int32_t KIV_WINAPI_CALL FakeEndRequest(RevHandle) { Called("RevEndRequest"); return 0; }
std::int32_t KIV_WINAPI_CALL FakeCloseQueue(RevHandle) { Called("RevCloseQueue"); return 0; }
std::int32_t KIV_WINAPI_CALL FakeCloseEngine(RevHandle) { Called("RevCloseEngine"); return 0; }
std::int32_t KIV_WINAPI_CALL FakeTerminate() { Called("RevTerminateApi"); return 0; }

// Casts each fake to the generic procedure type so that all of them fit in one map; the binding
// must cast them back to their own signatures.
template <typename Fn>
platform::Procedure AsProcedure(Fn fn) { return reinterpret_cast<platform::Procedure>(fn); }

// Built once; its 14 keys are the entry points the tests count lookups for.
const std::map<std::string, platform::Procedure>& Exports() {
  static const std::map<std::string, platform::Procedure> exports = {
      {"RevInitializeApi", AsProcedure(FakeInitialize)},
      {"RevCreateEngine", AsProcedure(FakeCreateEngine)},
      {"RevCreateQueue", AsProcedure(FakeCreateQueue)},
      {"RevSetScript", AsProcedure(FakeSetScript)},
      {"RevSendScript", AsProcedure(FakeSendScript)},
      {"RawReceive", AsProcedure(FakeReceive)},
      {"RawGetNumberOfRows", AsProcedure(FakeRows)},
      {"RawGetNumberOfColumns", AsProcedure(FakeColumns)},
      {"RawGetDataType", AsProcedure(FakeDataType)},
      {"RawGetColumn", AsProcedure(FakeColumn)},
      {"RevEndRequest", AsProcedure(FakeEndRequest)},
      {"RevCloseQueue", AsProcedure(FakeCloseQueue)},
      {"RevCloseEngine", AsProcedure(FakeCloseEngine)},
      {"RevTerminateApi", AsProcedure(FakeTerminate)},
  };
  return exports;
}

platform::LibraryHandle FakeLoad(const char* fileName) {
  fake->loadedName = fileName;
  return fake->loadable ? &moduleToken : nullptr;
}
// Checks that the handle is the one FakeLoad gave. Counts the lookup even when it fails; at()
// throws for a name outside the map, so a lookup of any other name fails the test.
platform::Procedure FakeFind(platform::LibraryHandle library, const char* name) {
  EXPECT_EQ(library, &moduleToken);
  ++fake->lookups[name];
  return fake->missing.count(name) ? nullptr : Exports().at(name);
}
// Counted so tests can check that release happens once, and not at all when nothing was loaded.
void FakeRelease(platform::LibraryHandle library) {
  EXPECT_EQ(library, &moduleToken);
  ++fake->releases;
}

class RevCapiBindingTest : public testing::Test {
 protected:
  RevCapiBindingTest() { fake = &library_; }
  ~RevCapiBindingTest() override { fake = nullptr; }

  // Every operation once, in the order of a complete run.
  void CallEach(RevCapiBinding& api) {
    RevHandle handle = 0;
    RevStatus status = 0;
    std::uint32_t length = 0;
    api.RevInitializeApi();
    api.RevCreateEngine("e", "a", 66, 1, &handle);
    api.RevCreateQueue(1, "q", "a", "u", "p", &handle);
    api.RevSetScript("s", 1);
    api.RevSendScript(2, 0, &handle);
    api.RawReceive(3, 1, &status);
    api.RawGetNumberOfRows(3);
    api.RawGetNumberOfColumns(3, 1);
    api.RawGetDataType(3, 1, 1);
    api.RawGetColumn(3, 1, 1, &length);
    api.RevEndRequest(3);
    api.RevCloseQueue(2);
    api.RevCloseEngine(1);
    api.RevTerminateApi();
  }

  FakeLibrary library_;
  // Declared after library_, and handed the three fakes in place of a real loader.
  RevCapiBinding api_{LibraryLoader{FakeLoad, FakeFind, FakeRelease}};
};

// Load only opens the file; no entry point is looked up until it is first called.
TEST_F(RevCapiBindingTest, LoadsTheBuildsFileName) {
  ASSERT_TRUE(api_.Load());
  EXPECT_EQ(library_.loadedName, KIV_REVCAPI_FILE_NAME);
  EXPECT_TRUE(library_.lookups.empty());  // nothing before first use
  api_.Release();
  EXPECT_EQ(library_.releases, 1);
}

TEST_F(RevCapiBindingTest, LooksUpEachEntryPointOnceOnFirstUse) {
  ASSERT_TRUE(api_.Load());
  std::uint32_t length = 0;
  // A single call looks up only its own name.
  api_.RawGetColumn(3, 1, 1, &length);
  EXPECT_EQ(library_.lookups, (std::map<std::string, int>{{"RawGetColumn", 1}}));
  // 50 more full rounds add no lookups: each name is found once and kept, while RawGetColumn's
  // call count reaches 51.
  for (int block = 0; block < 50; ++block) CallEach(api_);
  EXPECT_EQ(library_.lookups.size(), 14u);
  for (const auto& [name, count] : library_.lookups) EXPECT_EQ(count, 1) << name;
  for (const auto& [name, count] : library_.calls) {
    EXPECT_EQ(count, name == "RawGetColumn" ? 51 : 50) << name;
  }
  api_.Release();
}

TEST_F(RevCapiBindingTest, PassesResultsThrough) {
  ASSERT_TRUE(api_.Load());
  RevHandle engine = 0;
  EXPECT_EQ(api_.RevCreateEngine("e", "a", 66, 1, &engine), 0);
  EXPECT_EQ(engine, 1u);
  RevStatus status = 0;
  // RawReceive returns a success flag and hands the status back through its pointer.
  EXPECT_TRUE(api_.RawReceive(3, 1, &status));
  EXPECT_EQ(status, 2);
  EXPECT_EQ(api_.RawGetNumberOfRows(3), 7u);
  EXPECT_EQ(api_.RawGetNumberOfColumns(3, 1), 8u);
  std::uint32_t length = 0;
  const char* value = api_.RawGetColumn(3, 1, 1, &length);
  EXPECT_EQ(std::string(value, length), "abc");
  api_.Release();
}

TEST_F(RevCapiBindingTest, MissingEntryPointsGiveTheirFixedOutcomes) {
  // Every name is missing, yet Load still succeeds, since lookups come later.
  for (const auto& [name, procedure] : Exports()) library_.missing.insert(name);
  ASSERT_TRUE(api_.Load());
  for (int round = 0; round < 3; ++round) {
    RevHandle handle = 77;
    RevStatus status = 55;
    std::uint32_t length = 99;
    // A missing entry point with a status result returns 2001 and leaves its output untouched (77,
    // 55). RawReceive gives false, the counts give 0 and RawGetColumn nullptr; the calls without
    // results simply return.
    EXPECT_EQ(api_.RevInitializeApi(), 2001);
    EXPECT_EQ(api_.RevCreateEngine("e", "a", 66, 1, &handle), 2001);
    EXPECT_EQ(api_.RevCreateQueue(1, "q", "a", "u", "p", &handle), 2001);
    EXPECT_EQ(api_.RevSetScript("s", 1), 2001);
    EXPECT_EQ(api_.RevSendScript(2, 0, &handle), 2001);
    EXPECT_EQ(handle, 77u);
    EXPECT_FALSE(api_.RawReceive(3, 1, &status));
    EXPECT_EQ(status, 55);
    EXPECT_EQ(api_.RawGetNumberOfRows(3), 0u);
    EXPECT_EQ(api_.RawGetNumberOfColumns(3, 1), 0u);
    EXPECT_EQ(api_.RawGetColumn(3, 1, 1, &length), nullptr);
    api_.RawGetDataType(3, 1, 1);
    api_.RevEndRequest(3);
    api_.RevCloseQueue(2);
    api_.RevCloseEngine(1);
    EXPECT_EQ(api_.RevTerminateApi(), 2001);
  }
  EXPECT_TRUE(library_.calls.empty());
  EXPECT_EQ(library_.lookups.size(), 14u);
  // A failed lookup is also made only once, even over three rounds.
  for (const auto& [name, count] : library_.lookups) EXPECT_EQ(count, 1) << name;
  api_.Release();
}

TEST_F(RevCapiBindingTest, NothingIsLookedUpUnlessLoaded) {
  library_.loadable = false;
  // After a failed load, every call does nothing and nothing is looked up.
  EXPECT_FALSE(api_.Load());
  CallEach(api_);
  api_.Release();
  EXPECT_EQ(library_.releases, 0);  // nothing was loaded, so nothing is freed
  EXPECT_TRUE(library_.lookups.empty());
  EXPECT_TRUE(library_.calls.empty());

  library_.loadable = true;
  ASSERT_TRUE(api_.Load());
  // Release returns the binding to the unloaded state, so calls after it look nothing up and reach
  // no fake.
  api_.Release();
  CallEach(api_);
  EXPECT_TRUE(library_.lookups.empty());
  EXPECT_EQ(library_.releases, 1);
}

}  // namespace
}  // namespace kiv::rdk
