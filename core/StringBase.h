// The core library's string: one standard string of its character type,
// held by value.
//
//   String  (char, StringTraits)     bytes; read as UTF-8 only when a wide
//                                    text is made from them, never validated.
//   WString (wchar_t, WStringTraits) UTF-16: one wchar_t is one code unit on
//                                    every host.
//
// Every source is taken by one rule: text of the string's own width is taken
// unchanged, narrow text given to the wide string is decoded from UTF-8, wide
// text given to the narrow string is encoded as UTF-8 (invalid sequences
// become U+FFFD, see core/Utf.h). A null NUL-terminated pointer gives the
// empty text. Class-typed arguments are taken by value; results are returned
// by value. Members other than constructors, assignment and Clear never
// change the string. Members marked "narrow" exist on String only.
//
// Failures: running out of memory throws std::bad_alloc, an oversized length
// std::length_error; a failed constructor or assignment leaves nothing
// allocated and the target unchanged.
#ifndef KIV_CORE_STRINGBASE_H_
#define KIV_CORE_STRINGBASE_H_

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/regex.hpp>

#include "core/StringOps.h"
#include "core/StringTraits.h"
#include "core/Utf.h"

namespace kiv {

template <class Ch, class Traits>
class StringBase {
 public:
  using StdString = std::basic_string<Ch>;
  static constexpr bool kNarrow = std::same_as<Ch, char>;
  static constexpr bool kWide = std::same_as<Ch, wchar_t>;

  StringBase() = default;

  // The bytes before the first NUL; decoded from UTF-8 for the wide string.
  StringBase(const char* text) : text_(FromNarrow(text)) {}

  // The code units before the first NUL, unchanged.
  StringBase(const wchar_t* text)
    requires kWide
      : text_(text == nullptr ? StdString() : StdString(text, std::wcslen(text))) {}

  // A bare null pointer names no text of either width: the empty text.
  StringBase(std::nullptr_t) {}

  // The narrow string takes no wide pointer. Without this a wide pointer
  // would reach the std::wstring constructor, which throws on null.
  StringBase(const wchar_t*) requires kNarrow = delete;

  // Exactly `length` units, NULs included, unchanged. REQUIRES: `units`
  // points to `length` readable units; it may be null only when length is 0.
  StringBase(const Ch* units, std::uint64_t length) {
    if (length != 0) text_ = StdString(units, CheckedSize(length));
  }

  StringBase(std::string text) : text_(Traits::Convert(std::move(text))) {}
  StringBase(std::wstring text) : text_(Traits::Convert(std::move(text))) {}

  StringBase(const StringBase& other) : text_(other.text_) {}
  // Leaves `other` empty; the text changes owner without a copy.
  StringBase(StringBase&& other) noexcept { text_.swap(other.text_); }

  virtual ~StringBase() = default;

  // Serves as copy and move assignment: the old text leaves with `other`.
  StringBase& operator=(StringBase other) noexcept {
    text_.swap(other.text_);
    return *this;
  }

  StringBase& operator=(std::string text) {
    StdString converted = Traits::Convert(std::move(text));
    text_.swap(converted);
    return *this;
  }

  // Borrowed, NUL-terminated; valid until the string is next changed or
  // destroyed (Clear keeps it readable: it then reads as empty).
  const Ch* CStr() const noexcept { return text_.c_str(); }
  // Code units, NULs inside counted, the terminator not.
  std::uint64_t Length() const noexcept { return text_.size(); }
  // Empties the text but keeps its storage.
  void Clear() noexcept { text_.clear(); }

  StdString ToStdString() const { return text_; }

  // narrow: the whole text decoded from UTF-8.
  StringBase<wchar_t, WStringTraits> ToWide() const
    requires kNarrow
  {
    return StringBase<wchar_t, WStringTraits>(text_);
  }

  // narrow: the bytes unchanged.
  std::string ToUtf8() const
    requires kNarrow
  {
    return StringTraits::Convert(text_);
  }

  // narrow: the base-10 number at the start of the text (up to its first NUL)
  // after white space; 0 when there is none or it does not fit. errno is
  // cleared, then set to ERANGE when the number does not fit.
  std::int32_t ToInt() const
    requires kNarrow
  {
    return detail::ParseInt32(text_.c_str());
  }

  // narrow: as ToInt for 0 ... 4294967295; a negative text gives 0. errno is
  // left alone for an empty, blank or negative text.
  std::uint32_t ToUInt() const
    requires kNarrow
  {
    return detail::ParseUInt32(text_.c_str());
  }

  // narrow
  StringBase operator+(StringBase other) const
    requires kNarrow
  {
    return StringBase(text_ + other.text_);
  }

  // narrow: the texts of capture groups 1..n of the first match (the empty
  // text for a group that took no part). Empty when nothing matches, the
  // pattern has no groups or no expression, or the search fails; standard
  // exceptions are dropped. Texts of any length are searched: the engine
  // gives up on a search that grows too costly in work or in depth rather
  // than exhaust the stack or run on without end. The search keeps
  // ECMAScript's defaults: '^' and '$' match only at the text's ends and
  // '.' matches no line break (the engine counts a form feed as one).
  std::vector<StringBase> GetMatches(boost::regex pattern) const
    requires kNarrow
  {
    std::vector<StringBase> groups;
    detail::CollectGroups(text_, pattern, groups);
    return groups;
  }

  // narrow: a copy without the `count` bytes at `pos` (fewer when the text
  // ends first); an unchanged copy when pos is at or past the end.
  StringBase Remove(std::uint64_t pos, std::uint64_t count) const
    requires kNarrow
  {
    StdString copy = text_;
    if (pos < copy.size()) copy.erase(pos, Clamped(count));
    return StringBase(std::move(copy));
  }

  // narrow: the bytes from `pos` to the end; empty when pos is at or past it.
  StringBase Mid(std::uint64_t pos) const
    requires kNarrow
  {
    if (pos >= text_.size()) return StringBase();
    return StringBase(text_.substr(pos));
  }

  // narrow: the first `count` bytes, or the whole text when it is shorter.
  StringBase Left(std::uint64_t count) const
    requires kNarrow
  {
    return StringBase(text_.substr(0, Clamped(count)));
  }

  // Tokens between the code units of the NUL-terminated set `delimiters`
  // (each unit a delimiter of its own). The narrow split keeps empty tokens
  // (d delimiters give d + 1 tokens); the wide split drops them. An empty
  // text gives no tokens. REQUIRES: `delimiters` is not null.
  std::vector<StringBase> Split(const Ch* delimiters) const {
    std::vector<StringBase> tokens;
    const std::size_t length = text_.size();
    if (length == 0) return tokens;
    for (std::size_t start = 0; start <= length;) {
      std::size_t end = start < length ? text_.find_first_of(delimiters, start) : length;
      if (end == StdString::npos) end = length;
      if (kNarrow || end > start) tokens.emplace_back(text_.substr(start, end - start));
      start = end + 1;
    }
    return tokens;
  }

  // narrow: equal length and equal bytes after lowering ASCII capitals.
  bool EqualsNoCase(StringBase other) const
    requires kNarrow
  {
    return detail::EqualsAsciiNoCase(text_, other.text_);
  }

  // narrow: a copy with the ASCII capitals lowered; other bytes unchanged.
  StringBase ToLower() const
    requires kNarrow
  {
    return StringBase(detail::AsciiLower(text_));
  }

  // narrow: the lookup key: the text itself when case counts, else ToLower.
  std::string MapKey(bool caseSensitive) const
    requires kNarrow
  {
    return caseSensitive ? text_ : detail::AsciiLower(text_);
  }

  // narrow: each '*' becomes "\d*" (any run of digits); nothing is escaped.
  StringBase DigitWildcardToRegex() const
    requires kNarrow
  {
    return StringBase(detail::ExpandDigitWildcards(text_));
  }

 private:
  static StdString FromNarrow(const char* text) {
    if (text == nullptr) return StdString();
    const std::size_t count = std::strlen(text);
    if constexpr (kNarrow) {
      return StdString(text, count);
    } else {
      return Utf8ToWide(text, ConvertibleCount(count));
    }
  }

  static std::size_t Clamped(std::uint64_t count) {
    return count > StdString::npos ? StdString::npos : static_cast<std::size_t>(count);
  }

  static std::size_t CheckedSize(std::uint64_t length) {
    if (length > StdString().max_size()) throw std::length_error("string length too large");
    return static_cast<std::size_t>(length);
  }

  StdString text_;
};

using String = StringBase<char, StringTraits>;
using WString = StringBase<wchar_t, WStringTraits>;

}  // namespace kiv

#endif  // KIV_CORE_STRINGBASE_H_
