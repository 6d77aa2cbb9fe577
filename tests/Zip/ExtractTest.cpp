// Extracting entries through the shared one-entry cache.
#include <cstring>
#include <string>

#include "tests/Zip/KivZipFixture.h"

namespace kiv::test {
namespace {

using ExtractFailures = KivZipFixture;

// Builds deterministic test bytes from the index alone, so any slice can be rebuilt for
// comparison; with seed 0, byte 14 is 14*7 + 14/13 = 99, and larger values wrap through the char
// conversion.
std::string Pattern(size_t size, char seed = 0) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 13);
  return s;
}

class ExtractFromArchive : public KivZipFixture {
 protected:
  void SetUp() override {
    KivZipFixture::SetUp();
    // Entry indices are 1-based in the order added: 1 "one" (1234 bytes), 2 "two" ("second"), 3
    // "empty", 4 "dir/", 5 "four" (100 bytes).
    MakeArchive("a.zip", {{"one", Pattern(1234)}, {"two", "second"}, {"empty", ""},
                          {"dir/", ""}, {"four", Pattern(100, 3)}});
    h = zip.Open(PathOf("a.zip").c_str(), nullptr);
    ASSERT_NE(0u, h) << LastError();
  }
  void TearDown() override {
    zip.Close(h);
    KivZipFixture::TearDown();
  }
  // One call with a count; returns the size text, copies into buffer.
  std::string Call(std::int32_t index, std::string& buffer, const char* count) {
    // The returned text is always the whole entry's size, not the number of bytes copied; the
    // count caps how much goes into the buffer.
    return zip.ExtractFile(h, index, Address(buffer.data()), count);
  }
  KivZipHandle h = 0;
};

// Repeated calls on the same entry continue from where the last one stopped: 0–499, 500–999, then
// only the 234 bytes left, so 266 '#' remain, and a fourth call copies nothing but still reports
// 1234.
TEST_F(ExtractFromArchive, CopiesInPiecesEachContinuingTheLast) {
  const std::string whole = Pattern(1234);
  std::string buffer(500, '\0');
  EXPECT_EQ("1234", Call(1, buffer, "500"));
  EXPECT_EQ(whole.substr(0, 500), buffer);
  EXPECT_EQ("1234", Call(1, buffer, "500"));
  EXPECT_EQ(whole.substr(500, 500), buffer);
  buffer.assign(500, '#');
  EXPECT_EQ("1234", Call(1, buffer, "500"));
  EXPECT_EQ(whole.substr(1000) + std::string(266, '#'), buffer);
  buffer.assign(500, '#');
  EXPECT_EQ("1234", Call(1, buffer, "500"));
  EXPECT_EQ(std::string(500, '#'), buffer);
}

TEST_F(ExtractFromArchive, CountTextsAreParsedAsNumbers) {
  const struct {
    const char* count;
    size_t copied;
  } cases[] = {{"2000", 1234}, {"0", 0}, {"-5", 0}, {"abc", 0}, {"", 0}, {nullptr, 0},
               {"99.9", 99},   {" 12x", 12}, {"1e2", 100}};
  for (const auto& c : cases) {
    zip.ExtractFile(h, 2, 0, nullptr);  // move the cache off entry 1: each case starts afresh
    std::string buffer(1300, '#');
    EXPECT_EQ("1234", Call(1, buffer, c.count)) << (c.count ? c.count : "null");
    EXPECT_EQ(Pattern(1234).substr(0, c.copied), buffer.substr(0, c.copied));
    EXPECT_EQ(std::string(1300 - c.copied, '#'), buffer.substr(c.copied))
        << (c.count ? c.count : "null");
  }
}

TEST_F(ExtractFromArchive, IndexOutsideTheArchiveKeepsTheCache) {
  std::string buffer(10, '\0');
  EXPECT_EQ("1234", Call(1, buffer, "10"));
  // Index 0, 6 (one past the five entries) and the int32 extremes are all refused: the cached size
  // text comes back, the error is set and the buffer is not written.
  for (std::int32_t index : {0, -1, 6, INT32_MIN, INT32_MAX}) {
    std::string untouched(10, '#');
    EXPECT_EQ("1234", Call(index, untouched, "10")) << index;
    EXPECT_STREQ("Index Out of Bounds.", zip.GetLastError());
    EXPECT_EQ(std::string(10, '#'), untouched);
  }
  EXPECT_EQ("1234", Call(1, buffer, "10"));
  // The refused calls did not move the cache, so entry 1 resumes at byte 10 rather than restarting
  // at 0.
  EXPECT_EQ(Pattern(1234).substr(10, 10), buffer);  // continued, not refilled
}

TEST_F(ExtractFromArchive, EmptyEntriesAndDirectories) {
  // Entry 4 is the directory "dir/": it returns the last size text, which is empty before any
  // extraction, and sets no error.
  EXPECT_STREQ("", zip.ExtractFile(h, 4, 0, nullptr));  // nothing extracted yet
  EXPECT_STREQ("", zip.GetLastError());
  EXPECT_STREQ("0", zip.ExtractFile(h, 3, 0, "5"));
  EXPECT_STREQ("6", zip.ExtractFile(h, 2, 0, nullptr));
  EXPECT_STREQ("6", zip.ExtractFile(h, 4, 0, nullptr));  // the previous size stays
  EXPECT_STREQ("", zip.GetLastError());
}

// Closing, removing and adding each reset the cache key, so the next call on any index refills
// from byte 0 even when the index is the same.
TEST_F(ExtractFromArchive, ChangesAndClosesResetTheCacheKey) {
  std::string buffer(10, '\0');
  Call(1, buffer, "10");
  // Closing any archive, even another one, makes the next call refill.
  const KivZipHandle other = zip.Create(PathOf("b.zip").c_str(), nullptr);
  zip.Close(other);
  Call(1, buffer, "10");
  EXPECT_EQ(Pattern(1234).substr(0, 10), buffer);

  // Entry 5 moves to 4 when entry 1 goes: index 4 then gives its bytes.
  std::string four(100, '\0');
  // Caching the empty entry 3 first makes sure the later index-4 call cannot be a continuation of
  // a cached entry.
  EXPECT_EQ("0", Call(3, four, "0"));
  ASSERT_EQ(1, zip.RemoveFile(h, 1));
  // After removing entry 1, indices shift down by one, so index 4 now names "four", formerly 5.
  EXPECT_EQ("100", Call(4, four, "100"));
  EXPECT_EQ(Pattern(100, 3), four);

  // Adding resets it too: index 1 now names "two".
  Call(1, buffer, "3");
  ASSERT_EQ(1, Add(h, "new", "n"));
  // Without the reset after Add, this would continue "two" from byte 3 instead of returning all of
  // "second".
  EXPECT_EQ("6", Call(1, buffer, "6"));
  EXPECT_EQ("second", buffer.substr(0, 6));
}

// There is one cache for all handles: extracting from b replaces it, so returning to h's entry 1
// starts again at byte 0.
TEST_F(ExtractFromArchive, CacheIsSharedBetweenArchivesAndRefilledFromTheStart) {
  MakeArchive("b.zip", {{"b", "bee"}});
  const KivZipHandle b = zip.Open(PathOf("b.zip").c_str(), nullptr);
  std::string buffer(10, '\0');
  Call(1, buffer, "10");
  EXPECT_STREQ("3", zip.ExtractFile(b, 1, Address(buffer.data()), "3"));
  EXPECT_EQ("bee", buffer.substr(0, 3));
  EXPECT_EQ("1234", Call(1, buffer, "10"));
  EXPECT_EQ(Pattern(1234).substr(0, 10), buffer);  // from the start again
  zip.Close(b);
}

TEST_F(ExtractFailures, WrongOrMissingPasswordEmptiesTheCache) {
  MakeArchive("secret.zip", {{"s", "top secret"}, {"t", "more secrets"}}, "pw");
  const KivZipHandle plain = zip.Open(PathOf("secret.zip").c_str(), nullptr);
  std::string buffer(20, '\0');
  // Without a password, extraction returns an empty size text and sets the password error; the
  // Close that follows clears the error.
  EXPECT_STREQ("", zip.ExtractFile(plain, 1, Address(buffer.data()), "20"));
  EXPECT_STREQ("Incorrect password set for the file being decrypted", zip.GetLastError());
  zip.Close(plain);
  EXPECT_STREQ("", zip.GetLastError());

  const KivZipHandle h = zip.Open(PathOf("secret.zip").c_str(), "pw");
  EXPECT_EQ("top secret", Extract(h, 1));
  // The cache now holds entry 2, "more secrets" (12 bytes), with 4 bytes taken.
  zip.ExtractFile(h, 2, Address(buffer.data()), "4");  // cached, 4 bytes taken
  zip.Close(h);
  const KivZipHandle wrong = zip.Open(PathOf("secret.zip").c_str(), "nope");
  // With the wrong password the size text stays the previous "12" while the error is set.
  EXPECT_STREQ("12", zip.ExtractFile(wrong, 2, 0, nullptr));  // previous size text
  EXPECT_STREQ("Incorrect password set for the file being decrypted", zip.GetLastError());
  zip.Close(wrong);
}

TEST_F(ExtractFailures, CrcMismatchLeavesTheArchiveUsable) {
  const std::string good = Pattern(64, 1), bad = "0123456789abcdef";
  const KivZipHandle w = zip.Create(PathOf("c.zip").c_str(), nullptr);
  // Level 0 stores the data uncompressed, so the bytes of "bad" appear verbatim in the file and
  // can be found and damaged.
  ASSERT_EQ(1, Add(w, "bad", bad, 0));
  ASSERT_EQ(1, Add(w, "good", good, 0));
  zip.Close(w);
  std::string bytes = ReadFileBytes(FilePath("c.zip"));
  const auto at = bytes.find(bad);
  ASSERT_NE(std::string::npos, at);
  // Flipping one bit inside the stored data changes the content but not the recorded CRC, so
  // extracting entry 1 fails the CRC check.
  bytes[at + 3] ^= 1;
  WriteFileBytes(FilePath("c.zip"), bytes);

  const KivZipHandle h = zip.Open(PathOf("c.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  zip.ExtractFile(h, 1, 0, nullptr);
  EXPECT_STREQ("Crc mismatched", zip.GetLastError());
  EXPECT_EQ(good, Extract(h, 2));
  ASSERT_EQ(1, Add(h, "later", "still writable"));
  zip.Close(h);
  EXPECT_STREQ("", zip.GetLastError());
  const KivZipHandle again = zip.Open(PathOf("c.zip").c_str(), nullptr);
  // The entry added after the failure is written at close and reads back from a fresh open as
  // entry 3.
  EXPECT_EQ("still writable", Extract(again, 3));
  zip.Close(again);
}

}  // namespace
}  // namespace kiv::test
