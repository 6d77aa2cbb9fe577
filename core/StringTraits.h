// The conversion policy of each string kind: text of the target width passes
// unchanged (its storage moves into the result), text of the other width is
// converted as UTF-8 <-> UTF-16 over its whole length, NULs included.
// Converting a text of 2^31 units or more throws std::length_error.
#ifndef KIV_CORE_STRINGTRAITS_H_
#define KIV_CORE_STRINGTRAITS_H_

#include <string>

namespace kiv {

struct StringTraits {
  StringTraits() = delete;
  static std::string Convert(std::string text);
  static std::string Convert(std::wstring text);
};

struct WStringTraits {
  WStringTraits() = delete;
  static std::wstring Convert(std::string text);
  static std::wstring Convert(std::wstring text);
};

}  // namespace kiv

#endif  // KIV_CORE_STRINGTRAITS_H_
