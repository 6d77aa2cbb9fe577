// An exact decimal number of unlimited precision, used for the byte counts
// and sizes that cross the zip interface as decimal text.
//
// A Number owns one decimal value from construction to destruction; copies
// own values of their own. Parse and Set replace the value, assignment
// exchanges it. Nothing here rejects a text or writes anything; running out
// of memory throws std::bad_alloc and leaves an existing object's value as
// it was. Not thread-safe: no two Number operations may overlap, even on
// different objects (the decimal layer keeps process-wide state).
#ifndef KIV_CORE_NUMBER_H_
#define KIV_CORE_NUMBER_H_

#include <cstdint>

#include "core/StringBase.h"

namespace kiv {

namespace decimal {
struct Value;
}

class Number {
 public:
  Number();  // zero
  explicit Number(String text);
  explicit Number(std::uint64_t value);
  Number(const Number& other);
  virtual ~Number();

  Number& operator=(Number other) noexcept;

  // The value of the numeric prefix of `text`: after white space (space,
  // \t, \n, \v, \f, \r) an optional sign, digits, optionally '.' and at least
  // one digit, optionally 'e' or 'E', an optional sign and at least one
  // digit. A text without mantissa digits gives zero. Any length works.
  void Parse(String text);
  void Set(std::uint64_t value);

  // Truncated toward zero and clamped to 0 ... 4294967295.
  std::uint32_t ToUInt() const;
  // Plain fixed-point decimal: "0" for zero, no ".0" for a whole number,
  // never an exponent (so the text grows with the exponent's magnitude).
  String ToString() const;

  Number Ceil() const;
  Number Floor() const;
  Number Truncate() const;  // toward zero

  // -1, 0 or +1 as `a` is below, equal to or above `b`.
  static int Compare(const Number& a, const Number& b);

  // Built from their decimal texts at load, in this order; destroyed in
  // reverse at unload.
  static const Number Zero, One, Ten;
  static const Number CharMin, CharMax, UCharMax;
  static const Number ShortMin, ShortMax, UShortMax;
  static const Number IntMin, IntMax, UIntMax;
  static const Number LongMin, LongMax, ULongMax;
  static const Number Int64Min, Int64Max, UInt64Max;
  static const Number FloatMax, FloatMin, NegFloatMax, NegFloatMin;
  static const Number DoubleMax, DoubleMin, NegDoubleMax, NegDoubleMin;

 private:
  decimal::Value* value_;
};

}  // namespace kiv

#endif  // KIV_CORE_NUMBER_H_
