// A write to a closed pipe already fails with an error on Windows.
#include "platform/ClosedOutput.h"

namespace kiv::platform {

void SurviveClosedOutput() {}

}  // namespace kiv::platform
