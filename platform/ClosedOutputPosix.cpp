/*
 * Ignoring SIGPIPE makes a write to a closed pipe fail with EPIPE.
 */
#include "platform/ClosedOutput.h"

#include <csignal>

namespace kiv::platform {

void SurviveClosedOutput() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace kiv::platform
