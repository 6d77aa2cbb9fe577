/*
 * Builds the RDKINSTALL script in a fixed buffer, but only for an argument that RdkArgumentRefusal
 * accepts, so the three copies always fit.
 */
#include "InstallRdk/RdkScript.h"

#include <algorithm>

namespace kiv::rdk {
namespace {

constexpr std::string_view kScriptStart = "RUN RDKINSTALL \"";
constexpr std::string_view kScriptEnd = "\"";
// 16 + 2030 + 1 + 1 = 2048: the longest accepted argument leaves exactly one byte, the zero-filled
// NUL.
static_assert(kScriptStart.size() + kMaxRdkArgumentLength + kScriptEnd.size() + 1 ==
              kScriptBufferSize);

}  // namespace

std::string RdkArgumentRefusal(std::string_view rdkArgument) {
  // Length is tested first, so an argument that is too long and also holds a quote is reported for
  // its length.
  if (rdkArgument.size() > kMaxRdkArgumentLength) {
    return "The RDK argument is refused: it is " + std::to_string(rdkArgument.size()) +
           " bytes long, and at most " + std::to_string(kMaxRdkArgumentLength) +
           " bytes fit in the RDKINSTALL script.\n";
  }
  if (rdkArgument.find('"') != std::string_view::npos) {
    return "The RDK argument is refused: it contains a double quote, which would end its "
           "quoted text in the RDKINSTALL script.\n";
  }
  return {};
}

std::optional<RdkScript> ComposeRdkScript(std::string_view rdkArgument) {
  if (!RdkArgumentRefusal(rdkArgument).empty()) return std::nullopt;
  RdkScript script;
  char* out = script.text.data();
  out = std::copy(kScriptStart.begin(), kScriptStart.end(), out);
  out = std::copy(rdkArgument.begin(), rdkArgument.end(), out);
  out = std::copy(kScriptEnd.begin(), kScriptEnd.end(), out);
  // Counts the bytes before the NUL: "abc" gives 16 + 3 + 1 = 20, and the most is 2047, which fits
  // in int32.
  script.length = static_cast<std::int32_t>(out - script.text.data());
  return script;
}

}  // namespace kiv::rdk
