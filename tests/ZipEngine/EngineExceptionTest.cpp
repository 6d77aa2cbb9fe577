// The failure texts: fixed texts per cause, and the fallbacks to the host's
// last system error and the C library's error number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ZipEngine/ZipException.h"
#include "platform/SystemError.h"

namespace {

// The text of cause with the host's last error 0 and errno set as given.
std::wstring TextWith(int cause, int errnoValue) {
  CZipException e(cause, L"ignored.zip");
  kiv::platform::SetLastSystemError(0);
  errno = errnoValue;
  return e.GetCauseText();
}

TEST(EngineException, CauseTexts) {
  const struct {
    int cause;
    int errnoValue;
    const wchar_t* text;
  } cases[] = {
      {2, 0, L"No such file or directory"},
      {13, 0, L"Permission denied"},
      {27, 0, L"File too large"},
      {101, 0, L"Damaged or not a zip file"},
      {110, 0, L"Incorrect password set for the file being decrypted"},
      {116, 0,
       L"The central directory was not found in the archive (or you were trying to open not "
       L"the last disk of a multi-disk archive)"},
      {505, 0, L"Not enough memory"},
      {113, 2, L"Error while removing a file (No such file or directory)"},
      {114, 13, L"Error while renaming a file (Permission denied)"},
      {100, 0, L"Unknown error"},
      {501, 0, L"Unknown error"},
      {3, 0, L"Unknown error"},  // an error number without a text
      {100, 28, L"No space left on device"},
      {502, 28, L"No space left on device"},
      {502, 0, L"Unknown error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextWith(c.cause, c.errnoValue), c.text) << c.cause << " errno " << c.errnoValue;
  }
}

// Without a last system error the text falls back to errno taken as a
// cause. An errno of 113 or 114 (EISCONN, ELOOP on Windows) names the two
// file causes, whose text once fell back again until the stack ran out;
// there they take the C library's own words for the number.
TEST(EngineException, FallbackToErrnoNeverNests) {
  const auto removing = [](const std::wstring& detail) {
    return L"Error while removing a file (" + detail + L")";
  };
  const auto renaming = [](const std::wstring& detail) {
    return L"Error while renaming a file (" + detail + L")";
  };
  for (const int errnoValue : {113, 114}) {
    const char* own = std::strerror(errnoValue);
    const std::wstring ownText(own, own + std::strlen(own));
    const std::wstring fallback = errnoValue == 113 ? removing(ownText) : renaming(ownText);
    const struct {
      int cause;
      std::wstring text;
    } cases[] = {
        {CZipException::genericError, fallback},
        {CZipException::notRemoved, removing(fallback)},
        {CZipException::notRenamed, renaming(fallback)},
        {CZipException::errNo, errnoValue == 113 ? removing(fallback) : renaming(fallback)},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(TextWith(c.cause, errnoValue), c.text) << c.cause << " errno " << errnoValue;
    }
  }
}

TEST(EngineException, CausesWithoutTextUseTheHostsLastError) {
  CZipException e(CZipException::genericError);
  kiv::platform::SetLastSystemError(2);
  errno = 0;
  const unsigned long code = kiv::platform::LastSystemError();
  const std::wstring text = e.GetCauseText();
  if (code == 0) {
    EXPECT_EQ(text, L"Unknown error");  // a host without such a code
  } else {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, kiv::platform::SystemErrorText(2));
  }
}

TEST(EngineException, WhatIsUtf8OfTheCauseTextAndStable) {
  CZipException e(CZipException::badCrc);
  const char* first = e.what();
  EXPECT_STREQ(first, "Crc mismatched");
  EXPECT_EQ(e.what(), first);
  EXPECT_EQ(e.GetFileName(), L"");
  CZipException named(2, L"a.zip");
  EXPECT_EQ(named.GetFileName(), L"a.zip");
  EXPECT_STREQ(named.what(), "No such file or directory");  // the name is never in it
}

TEST(EngineException, ZlibStatuses) {
  const int pairs[][2] = {{1, 500}, {2, 501}, {-1, 502}, {-2, 503}, {-3, 504},
                          {-4, 505}, {-5, 506}, {-6, 507}, {0, 100},  {7, 100}};
  for (const auto& p : pairs) EXPECT_EQ(CZipException::CauseFromZlibStatus(p[0]), p[1]);
}

}  // namespace
