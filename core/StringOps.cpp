#include "core/StringOps.h"

#include <cerrno>
#include <exception>
#include <limits>

#include <boost/regex.hpp>

#include "core/StringBase.h"

namespace kiv::detail {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

// The magnitude of the digit run at `text`, saturated just above `limit` so
// that any number of digits is read without overflow. `found` tells whether
// there was a digit at all.
std::uint64_t ReadMagnitude(const char* text, std::uint64_t limit, bool& found) {
  std::uint64_t value = 0;
  found = false;
  for (; IsDigit(*text); ++text) {
    found = true;
    if (value <= limit) value = value * 10 + static_cast<std::uint64_t>(*text - '0');
  }
  return value;
}

const char* SkipBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

}  // namespace

std::int32_t ParseInt32(const char* text) {
  errno = 0;
  text = SkipBlanks(text);
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  constexpr std::uint64_t kMaxMagnitude = 2147483648u;
  bool found = false;
  const std::uint64_t magnitude = ReadMagnitude(text, kMaxMagnitude, found);
  if (!found) return 0;
  if (magnitude > kMaxMagnitude || (!negative && magnitude == kMaxMagnitude)) {
    errno = ERANGE;  // as strtol: only errno tells this 0 from the text 0
    return 0;
  }
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                  : static_cast<std::int32_t>(magnitude);
}

std::uint32_t ParseUInt32(const char* text) {
  text = SkipBlanks(text);
  // Nothing or a negative number: 0 before any conversion, errno untouched.
  if (*text == '\0' || *text == '-') return 0;
  errno = 0;
  if (*text == '+') ++text;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  bool found = false;
  const std::uint64_t value = ReadMagnitude(text, kMax, found);
  if (!found) return 0;
  if (value > kMax) {
    errno = ERANGE;
    return 0;
  }
  return static_cast<std::uint32_t>(value);
}

// Boost's matcher keeps its backtracking state on the heap, not on the
// stack, and throws once a search visits more states than a bound that
// grows with the text's length and the pattern's size, or once that state
// outgrows its memory cap. So no text or nesting depth is too long for the
// caller's stack, and no text needs cutting short.
void CollectGroups(const std::string& text, const boost::regex& pattern,
                   std::vector<String>& groups) {
  if (pattern.empty()) return;  // searching with no expression is not allowed
  try {
    boost::smatch match;
    // Boost's defaults are Perl's; these two flags give ECMAScript's:
    // '^' and '$' only at the text's ends, '.' never a line break.
    const boost::match_flag_type ecmaScriptDefaults =
        boost::match_single_line | boost::match_not_dot_newline;
    if (!boost::regex_search(text, match, pattern, ecmaScriptDefaults)) return;
    for (std::size_t i = 1; i < match.size(); ++i) {
      groups.emplace_back(match[i].matched ? match[i].str() : std::string());
    }
  } catch (const std::exception&) {
    // The engine gave up or memory ran out: keep what was collected.
  }
}

std::string AsciiLower(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ExpandDigitWildcards(std::string_view pattern) {
  std::string result;
  result.reserve(pattern.size());
  std::size_t pos = 0;
  for (std::size_t star; (star = pattern.find('*', pos)) != std::string_view::npos;
       pos = star + 1) {
    result.append(pattern, pos, star - pos);
    result.append("\\d*");
  }
  result.append(pattern, pos);
  return result;
}

}  // namespace kiv::detail
