/*
 * Thin wrappers over the C standard streams, keeping values and error reports in run order.
 */
#include "InstallRdk/ConsoleOutput.h"

#include <cstdio>

namespace kiv::rdk {

void PrepareConsole() {
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void WriteError(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void WriteValueLine(const char* value, std::uint32_t length) {
  // A null value or a zero length still writes the line feed, so each value takes exactly one
  // line.
  if (value != nullptr && length != 0) std::fwrite(value, 1, length, stdout);
  std::fputc('\n', stdout);
}

}  // namespace kiv::rdk
