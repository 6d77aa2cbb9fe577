// The installer's two output streams.
//
// Standard error is unbuffered and standard output is flushed before every
// write to it, so on one console the values and the reports appear in the
// order the run produced them. A write that a stream refuses is dropped.
#ifndef KIV_INSTALLRDK_CONSOLEOUTPUT_H_
#define KIV_INSTALLRDK_CONSOLEOUTPUT_H_

#include <cstdint>
#include <string_view>

namespace kiv::rdk {

// Makes standard error unbuffered. Call once, before any output.
void PrepareConsole();

// Writes the bytes to standard error as they are, after flushing standard
// output.
void WriteError(std::string_view text);

// Writes length bytes from value (NULs and line feeds included), then a line
// feed, to standard output in its default mode (text mode on Windows, where
// each line feed goes out as CR LF). A null value writes no bytes.
void WriteValueLine(const char* value, std::uint32_t length);

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_CONSOLEOUTPUT_H_
