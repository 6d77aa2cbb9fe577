// Writing to an output whose reader has gone (a pipe closed at the other
// end) must fail like any refused write, not end the process: a program
// that is cut off mid-run still has its own resources to release.
#ifndef KIV_PLATFORM_CLOSEDOUTPUT_H_
#define KIV_PLATFORM_CLOSEDOUTPUT_H_

namespace kiv::platform {

// From now on such a write fails with an error and the process goes on.
// Windows already behaves this way; elsewhere the broken-pipe signal is
// ignored for the whole process.
void SurviveClosedOutput();

}  // namespace kiv::platform

#endif  // KIV_PLATFORM_CLOSEDOUTPUT_H_
