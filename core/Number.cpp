/*
 * Number owns one decimal value, made by the default constructor and freed by the destructor. The
 * other constructors delegate to it, so the value exists before Parse or Set write into it. Parse
 * cuts the text down to its numeric prefix before handing it to the decimal layer. Rounding,
 * comparison and text output are all done by that layer.
 */
#include "core/Number.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/Decimal.h"

namespace kiv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// The numeric prefix after leading white space, found by one forward scan so
// that texts of any length work: [+-]? \d* (\.\d+)? ([eE][+-]?\d+)?
// An optional part that is not complete is left out whole.
std::string_view NumericPrefix(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t pos = begin;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  pos = SkipDigits(text, pos);
  // A point counts only when a digit follows it: "5." gives "5".
  if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
    pos = SkipDigits(text, pos + 1);
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    // An exponent is taken only when a digit follows its optional sign. "2e+" gives "2", and "
    // -1.5e3xyz" gives "-1.5e3".
    if (exponent < text.size() && IsDigit(text[exponent])) pos = SkipDigits(text, exponent);
  }
  return text.substr(begin, pos - begin);
}

}  // namespace

Number::Number() : value_(decimal::Create()) {}

// Delegating: should Parse or Set throw, the destructor frees the value.
Number::Number(String text) : Number() { Parse(std::move(text)); }

Number::Number(std::uint64_t value) : Number() { Set(value); }

Number::Number(const Number& other) : Number() {
  decimal::Copy(value_, other.value_);
}

Number::~Number() { decimal::Free(value_); }

Number& Number::operator=(Number other) noexcept {
  // After the swap, other holds the old value, which its destructor frees on return.
  std::swap(value_, other.value_);
  return *this;
}

void Number::Parse(String text) {
  const std::string_view whole(text.CStr(), static_cast<std::size_t>(text.Length()));
  decimal::SetString(value_, NumericPrefix(whole));
}

// The integer goes in through its decimal text: 42 becomes "42".
void Number::Set(std::uint64_t value) { Parse(String(std::to_string(value))); }

std::uint32_t Number::ToUInt() const {
  const Number whole = Truncate();
  // The clamp is checked first, so only values below 4294967295 are converted through text. For
  // example, 3.7 truncates to 3 and gives 3, and -2.5 becomes -2, whose negative sign gives 0.
  if (Compare(whole, UIntMax) >= 0) return 4294967295u;
  if (decimal::Sign(whole.value_) > 0) return whole.ToString().ToUInt();
  return 0;
}

String Number::ToString() const {
  if (decimal::Sign(value_) == 0) return String("0");
  String text(decimal::ToFixedString(value_));
  // Only whole numbers end in ".0", because fraction digits keep no trailing zero. So "12.0"
  // becomes "12", while "1.05" is left as it is.
  if (text.Length() >= 2 && text.Mid(text.Length() - 2).ToStdString() == ".0") {
    text = text.Remove(text.Length() - 2, 2);
  }
  return text;
}

Number Number::Ceil() const {
  Number result;
  decimal::Ceil(result.value_, value_);
  return result;
}

Number Number::Floor() const {
  Number result;
  decimal::Floor(result.value_, value_);
  return result;
}

Number Number::Truncate() const {
  const int sign = decimal::Sign(value_);
  if (sign < 0) return Ceil();
  if (sign > 0) return Floor();
  return Number();
}

int Number::Compare(const Number& a, const Number& b) {
  return decimal::Compare(a.value_, b.value_);
}

}  // namespace kiv
