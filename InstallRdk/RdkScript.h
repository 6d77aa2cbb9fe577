// The script that runs RDKINSTALL on the installer's positional argument:
// "RUN RDKINSTALL " and the argument between two double quotes, in a
// zero-filled 2048-byte buffer with its terminating NUL.
#ifndef KIV_INSTALLRDK_RDKSCRIPT_H_
#define KIV_INSTALLRDK_RDKSCRIPT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::rdk {

inline constexpr std::size_t kScriptBufferSize = 2048;
// What is left of the buffer after the fixed text and the NUL.
inline constexpr std::size_t kMaxRdkArgumentLength = 2030;

struct RdkScript {
  std::array<char, kScriptBufferSize> text{};  // NUL-terminated
  std::int32_t length = 0;                     // bytes before the NUL
};

// Why the argument cannot go into the script, as one line for standard
// error; empty when it can. An argument is refused when it is longer than
// kMaxRdkArgumentLength (it would not fit) or holds a double quote (it would
// end the quoted text early and let the rest be read as script).
std::string RdkArgumentRefusal(std::string_view rdkArgument);

// The script for an argument; none when RdkArgumentRefusal refuses it.
std::optional<RdkScript> ComposeRdkScript(std::string_view rdkArgument);

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_RDKSCRIPT_H_
