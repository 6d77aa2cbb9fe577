// RevCAPI status codes and their reports.
#ifndef KIV_INSTALLRDK_REVCAPISTATUS_H_
#define KIV_INSTALLRDK_REVCAPISTATUS_H_

#include <cstdint>
#include <string_view>

namespace kiv::rdk {

using RevStatus = std::int32_t;

inline constexpr RevStatus kRevSuccess = 0;
// What a tested step gives when the library does not export its entry point.
inline constexpr RevStatus kRevMissingProcedure = 2001;

inline constexpr std::string_view kRevReportPrefix = "RevCAPI ERROR: ";

// The fixed English message of a status code; empty for a code without one.
std::string_view RevCapiStatusMessage(RevStatus status);

// Writes the prefix and the code's message (the prefix alone for a code
// without one) to standard error: no code number, no line break, so
// consecutive reports run together on one line. Cannot fail.
void ReportRevCapiStatus(RevStatus status);

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_REVCAPISTATUS_H_
