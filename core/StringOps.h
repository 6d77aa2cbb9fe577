// The narrow string's text algorithms, kept out of the class template so
// they are compiled once. kiv::StringBase forwards to them; call them
// through its members.
#ifndef KIV_CORE_STRINGOPS_H_
#define KIV_CORE_STRINGOPS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/regex_fwd.hpp>

#include "core/StringTraits.h"

namespace kiv {

template <class Ch, class Traits>
class StringBase;
using String = StringBase<char, StringTraits>;

namespace detail {

// Base-10 integer at the start of a NUL-terminated text after white space
// (space, \t, \n, \v, \f, \r), independent of the process locale. 0 when
// there is no digit or the value is out of range (never clamped). As strtol,
// errno is cleared first and set to ERANGE for an out-of-range value.
std::int32_t ParseInt32(const char* text);
// As ParseInt32, for 0 ... 4294967295; a leading '-' gives 0. A text that
// is empty, white space only or negative gives 0 before errno is cleared,
// leaving it as it was.
std::uint32_t ParseUInt32(const char* text);

// Appends the texts of capture groups 1..n of the first match of `pattern`
// in `text` (every byte, NULs included) to `groups`. A standard exception on
// the way ends the list where it stands; any other exception propagates.
void CollectGroups(const std::string& text, const boost::regex& pattern,
                   std::vector<String>& groups);

// Lowers the 26 ASCII capitals only: bytes 0x80-0xFF are never touched.
std::string AsciiLower(std::string text);
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

// Each '*' becomes "\d*"; nothing else is changed or escaped.
std::string ExpandDigitWildcards(std::string_view pattern);

}  // namespace detail
}  // namespace kiv

#endif  // KIV_CORE_STRINGOPS_H_
