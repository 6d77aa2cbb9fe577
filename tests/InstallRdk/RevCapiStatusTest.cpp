/*
 * Pins the text of each status and the format of the report written to standard error. One table
 * maps every code that has a message to its exact text, and lists codes around them, negatives and
 * the int32 extremes, all of which give an empty string. A second test captures standard error
 * around a series of reports. It checks that each report is the prefix plus the message with no
 * line break, so successive reports run together.
 */
#include "InstallRdk/RevCapiStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::rdk {
namespace {

TEST(RevCapiStatusMessage, Table) {
  const struct {
    RevStatus code;
    const char* message;
  } cases[] = {
      {2, "Out of memory."},
      {3, "Unable to locate server."},
      {5, "Functionality not implemented."},
      {11, "Invalid request handle."},
      {14, "Undefined error."},
      {15, "Queue does not exist."},
      {20, "Invalid queue handle."},
      {21, "Invalid parameter passed."},
      {24, "Data is not available."},
      {25, "Error accessing template."},
      {27, "Invalid type."},
      {28, "Maximum queues exceeded."},
      {29, "The buffer is too small for data."},
      {30, "Invalid Send or Receive sequence."},
      {31, "Invalid user name."},
      {32, "Invalid password."},
      {37, "Unable to shutdown engine."},
      {38, "Unable to create new engine."},
      {1000, "Invalid engine handle."},
      {1001, "The engine is busy."},
      {1003, "Invalid logon."},
      {1004, "Out of server memory."},
      {1005, "Request made while another request is active."},
      {1006, "No active request available."},
      {1007, "Unexpected parameter."},
      {1008, "Missing object."},
      {2000, "Unable to load RecCAPI DLL."},
      {2001, "Unable to locate RecCAPI DLL procedure."},
      {2002, "Unable to locate RevCAPI."},
      // Codes without a message.
      {0, ""}, {1, ""}, {4, ""}, {39, ""}, {999, ""}, {1002, ""}, {1009, ""},
      {1999, ""}, {2003, ""}, {-1, ""}, {-2001, ""}, {INT32_MIN, ""}, {INT32_MAX, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RevCapiStatusMessage(c.code), c.message) << "code " << c.code;
  }
}

// Captures standard error around the reports, made in the given order, and returns what they
// wrote.
std::string Reported(std::initializer_list<RevStatus> codes) {
  testing::internal::CaptureStderr();
  for (RevStatus code : codes) ReportRevCapiStatus(code);
  return testing::internal::GetCapturedStderr();
}

TEST(ReportRevCapiStatus, WritesPrefixAndMessageWithoutLineBreak) {
  EXPECT_EQ(Reported({38}), "RevCAPI ERROR: Unable to create new engine.");
  // 15 bytes of prefix plus 28 of message: no line end follows.
  EXPECT_EQ(Reported({38}).size(), 43u);
  // A code without a message still writes the prefix.
  EXPECT_EQ(Reported({1002}), "RevCAPI ERROR: ");
  EXPECT_EQ(Reported({38, 37}),
            "RevCAPI ERROR: Unable to create new engine.RevCAPI ERROR: Unable to shutdown engine.");
}

}  // namespace
}  // namespace kiv::rdk
