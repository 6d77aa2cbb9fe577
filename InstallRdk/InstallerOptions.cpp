/*
 * Turns the argument list into InstallerOptions by remembering the last option letter and sending
 * the next non-option argument to that letter's field.
 */
#include "InstallRdk/InstallerOptions.h"

namespace kiv::rdk {
namespace {

bool IsOption(const char* argument) {
  // An empty argument starts with its NUL, so it counts as a value, not an option.
  return argument[0] == '-' || argument[0] == '/' || argument[0] == '\\';
}

std::string& FieldFor(InstallerOptions& options, char letter) {
  switch (letter) {
    case 'A': case 'a': return options.application;
    case 'U': case 'u': return options.user;
    case 'P': case 'p': return options.password;
    default: return options.rdkArgument;
  }
}

}  // namespace

InstallerOptions ParseInstallerOptions(int count, const char* const* arguments) {
  InstallerOptions options;
  char pending = 0;
  for (int i = 1; i < count; ++i) {
    const char* argument = arguments[i];
    if (IsOption(argument)) {
      pending = argument[1];  // the NUL for an introducer alone
    } else {
      // A pending of 0 (no option yet, or its value already taken) goes to rdkArgument: "-u bob x"
      // sets user to bob and rdkArgument to x.
      FieldFor(options, pending) = argument;
      pending = 0;
    }
  }
  if (options.password.empty()) options.password = options.user;
  return options;
}

}  // namespace kiv::rdk
