#include "core/Decimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace kiv::decimal {

struct Value {
  int sign = 0;
  std::int32_t exponent = 0;
  std::string digits = "0";
};

// Every operation builds its result aside and moves it in, which cannot fail.
static_assert(std::is_nothrow_move_assignable_v<Value>);

namespace {

constexpr std::int64_t kMinExponent = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxExponent = std::numeric_limits<std::int32_t>::max();
// Exponent digits past this magnitude no longer change the saturated result.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

// Every value made by Create and not yet freed. Kept by address so that Free
// can refuse a stale or foreign pointer without reading through it. Built on
// the first Create, so it outlives every value made at static-init time.
std::unordered_set<const Value*>& LiveValues() {
  static std::unordered_set<const Value*> live;
  return live;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t SaturatedExponent(std::int64_t e) {
  return static_cast<std::int32_t>(std::clamp(e, kMinExponent, kMaxExponent));
}

void MakeZero(Value& v) {
  v.sign = 0;
  v.exponent = 0;
  v.digits.assign(1, '0');
}

void DropTrailingZeros(std::string& digits) {
  const std::size_t last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 1 : last + 1);
}

// The decimal exponent written after 'e', saturated; `pos` moves past it.
std::int64_t ReadExponent(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !IsDigit(text[i])) return 0;
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (magnitude < kExponentCap) magnitude = magnitude * 10 + (text[i] - '0');
  }
  pos = i;
  return negative ? -magnitude : magnitude;
}

// The magnitude plus one unit in the last whole place of a whole number
// 0.digits x 10^exponent (digits.size() <= exponent).
void AddOneUnit(Value& v) {
  v.digits.resize(static_cast<std::size_t>(v.exponent), '0');
  std::size_t i = v.digits.size();
  while (i > 0 && v.digits[i - 1] == '9') v.digits[--i] = '0';
  if (i == 0) {
    v.digits.insert(v.digits.begin(), '1');
    v.exponent = SaturatedExponent(std::int64_t{v.exponent} + 1);
  } else {
    ++v.digits[i - 1];
  }
  DropTrailingZeros(v.digits);
}

// Rounds to a whole number, away from zero when `awayFromZero` and the value
// has a fraction, toward zero otherwise.
Value WholePart(const Value& source, bool awayFromZero) {
  Value r = source;
  const auto n = static_cast<std::int64_t>(source.digits.size());
  if (source.sign == 0 || source.exponent >= n) return r;
  if (source.exponent <= 0) {
    if (!awayFromZero) {
      MakeZero(r);
    } else {
      r.digits.assign(1, '1');
      r.exponent = 1;
    }
    return r;
  }
  r.digits.erase(static_cast<std::size_t>(source.exponent));
  DropTrailingZeros(r.digits);
  if (awayFromZero) AddOneUnit(r);
  return r;
}

// The value of `text` by the rule of SetString, built apart from any value
// in use.
Value Parsed(std::string_view text) {
  Value value;
  std::size_t pos = text.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return value;
  int sign = 1;
  if (text[pos] == '+' || text[pos] == '-') sign = text[pos++] == '-' ? -1 : 1;

  // Mantissa: digits with at most one point.
  const std::size_t begin = pos;
  std::size_t point = std::string_view::npos;
  for (; pos < text.size(); ++pos) {
    if (text[pos] == '.' && point == std::string_view::npos) {
      point = pos;
    } else if (!IsDigit(text[pos])) {
      break;
    }
  }
  const std::string_view mantissa = text.substr(begin, pos - begin);
  std::int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    exponent = ReadExponent(text, pos);
  }

  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return value;
  const std::size_t last = mantissa.find_last_of("123456789");
  const std::size_t pointAt = point == std::string_view::npos ? mantissa.size() : point - begin;

  // Digits between the first and last non-zero digit, the point left out.
  std::string digits;
  digits.reserve(last - first + 1);
  for (std::size_t i = first; i <= last; ++i) {
    if (i != pointAt) digits.push_back(mantissa[i]);
  }
  // The first significant digit stands at 10^(e-1).
  const std::int64_t placesBeforePoint =
      first < pointAt ? static_cast<std::int64_t>(pointAt - first)
                      : -static_cast<std::int64_t>(first - pointAt - 1);
  value.digits = std::move(digits);
  value.exponent = SaturatedExponent(placesBeforePoint + exponent);
  value.sign = sign;
  return value;
}

}  // namespace

Value* Create() {
  auto value = std::make_unique<Value>();
  LiveValues().insert(value.get());
  return value.release();
}

void Free(Value* value) {
  if (value == nullptr || LiveValues().erase(value) == 0) {
    std::fputs("MAPM Warning: 'm_apm_free', Invalid M_APM variable\n", stderr);
    return;
  }
  delete value;
}

// The new value is complete before the old one is touched, so running out
// of memory leaves the old value whole.
void SetString(Value* value, std::string_view text) { *value = Parsed(text); }

std::string ToFixedString(const Value* value) {
  if (value->sign == 0) return "0.0";
  const std::string& d = value->digits;
  const std::int64_t e = value->exponent;
  const auto n = static_cast<std::int64_t>(d.size());
  std::string text;
  text.reserve(static_cast<std::size_t>((e > 0 ? e - 1 : 1 - e) + n + 4));
  if (value->sign < 0) text.push_back('-');
  if (e <= 0) {
    text.append("0.");
    text.append(static_cast<std::size_t>(-e), '0');
    text.append(d);
  } else if (e >= n) {
    text.append(d);
    text.append(static_cast<std::size_t>(e - n), '0');
    text.append(".0");
  } else {
    text.append(d, 0, static_cast<std::size_t>(e));
    text.push_back('.');
    text.append(d, static_cast<std::size_t>(e));
  }
  return text;
}

int Compare(const Value* a, const Value* b) {
  if (a->sign != b->sign) return a->sign < b->sign ? -1 : 1;
  if (a->sign == 0) return 0;
  int magnitude;
  if (a->exponent != b->exponent) {
    magnitude = a->exponent < b->exponent ? -1 : 1;
  } else {
    // Normalized digits: where one is a prefix of the other, it is smaller.
    const int c = a->digits.compare(b->digits);
    magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return a->sign * magnitude;
}

int Sign(const Value* value) { return value->sign; }

void Floor(Value* result, const Value* source) {
  *result = WholePart(*source, source->sign < 0);
}

void Ceil(Value* result, const Value* source) {
  *result = WholePart(*source, source->sign > 0);
}

// Copied aside first: a memberwise copy that ran out of memory half way
// would leave the old digits under the new sign and exponent.
void Copy(Value* result, const Value* source) {
  if (result == source) return;
  Value copy = *source;
  *result = std::move(copy);
}

}  // namespace kiv::decimal
