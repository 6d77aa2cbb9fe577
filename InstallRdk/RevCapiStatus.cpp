/*
 * Maps RevCAPI status codes to fixed messages by a linear search of a small table, and writes each
 * report, with the shared prefix, through WriteError.
 */
#include "InstallRdk/RevCapiStatus.h"

#include <string>

#include "InstallRdk/ConsoleOutput.h"

namespace kiv::rdk {
namespace {

struct StatusMessage {
  RevStatus code;
  std::string_view message;
};

// The library's texts, misspellings included: callers match on them.
constexpr StatusMessage kMessages[] = {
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
};

}  // namespace

std::string_view RevCapiStatusMessage(RevStatus status) {
  // A linear scan over the table; each code in it appears once, so at most one entry can match.
  for (const StatusMessage& entry : kMessages) {
    if (entry.code == status) return entry.message;
  }
  // Any code not listed, 0 included, gives an empty view, so the report is the prefix alone.
  return {};
}

void ReportRevCapiStatus(RevStatus status) {
  // The prefix and the message are built into one string so that they go out in a single write to
  // standard error.
  std::string report(kRevReportPrefix);
  report += RevCapiStatusMessage(status);
  // No line feed is added; a report that follows another continues right after it.
  WriteError(report);
}

}  // namespace kiv::rdk
