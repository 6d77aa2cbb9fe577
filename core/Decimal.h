// Exact decimal arithmetic beneath kiv::Number: the few operations it needs
// on values of unlimited precision.
//
// A value is a sign, n >= 1 significant digits d1..dn and a signed 32-bit
// exponent e: magnitude 0.d1...dn x 10^e, normalized (d1 and dn non-zero);
// zero has sign 0, the digit 0 and exponent 0. Exponents beyond the 32-bit
// range saturate at its ends. No operation expands digits by the exponent
// except ToFixedString, whose text is that long.
//
// Running out of memory throws std::bad_alloc and leaves the value being
// changed as it was; nothing here exits the process. Not thread-safe: no two
// calls may overlap.
#ifndef KIV_CORE_DECIMAL_H_
#define KIV_CORE_DECIMAL_H_

#include <string>
#include <string_view>

namespace kiv::decimal {

struct Value;

// A new value equal to zero, owned by the caller until Free.
Value* Create();

// Releases a value made by Create. A pointer that is not a live value (null,
// already freed, never made here) is left alone and the line
// "MAPM Warning: 'm_apm_free', Invalid M_APM variable" goes to stderr.
void Free(Value* value);

// Replaces the value by that of `text`: after spaces and tabs an optional
// sign, a mantissa of digits with at most one '.', then optionally 'e' or
// 'E', an optional sign and digits. Reading stops at the first character
// outside that form. A mantissa without a non-zero digit gives zero.
void SetString(Value* value, std::string_view text);

// Every digit, never an exponent: '-' when negative, the integer digits
// ("0" below one), '.', the fraction digits ("0" for a whole number).
// Zero gives "0.0".
std::string ToFixedString(const Value* value);

// -1, 0 or +1 as `a` is below, equal to or above `b`.
int Compare(const Value* a, const Value* b);

// -1, 0 or +1.
int Sign(const Value* value);

// `result` becomes the greatest whole number not above `source`, the least
// one not below it, or a copy of it. `result` may be `source`.
void Floor(Value* result, const Value* source);
void Ceil(Value* result, const Value* source);
void Copy(Value* result, const Value* source);

}  // namespace kiv::decimal

#endif  // KIV_CORE_DECIMAL_H_
