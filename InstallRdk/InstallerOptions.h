// The installer's command line.
#ifndef KIV_INSTALLRDK_INSTALLEROPTIONS_H_
#define KIV_INSTALLRDK_INSTALLEROPTIONS_H_

#include <string>

namespace kiv::rdk {

// The texts the run connects with, as the arguments' bytes, unchanged.
struct InstallerOptions {
  std::string application;
  std::string user;
  std::string password;     // a copy of user when no non-empty value was given
  std::string rdkArgument;  // the one positional value
};

// Reads arguments 1 to count - 1 (argument 0, the program's name, is
// skipped). An argument starting with '-', '/' or '\' is an option named by
// its next byte; the next value after A/a, U/u or P/p goes to application,
// user or password, any other value to rdkArgument, and a later value
// replaces an earlier one. Never fails and writes nothing.
InstallerOptions ParseInstallerOptions(int count, const char* const* arguments);

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_INSTALLEROPTIONS_H_
