// The named limits of Number. They live in this one file so that they are
// built in this order at load and destroyed in reverse at unload.
#include "core/Number.h"

namespace kiv {

const Number Number::Zero{String("0")};
const Number Number::One{String("1")};
const Number Number::Ten{String("10")};
const Number Number::CharMin{String("-128")};
const Number Number::CharMax{String("127")};
const Number Number::UCharMax{String("255")};
const Number Number::ShortMin{String("-32768")};
const Number Number::ShortMax{String("32767")};
const Number Number::UShortMax{String("65535")};
const Number Number::IntMin{String("-2147483648")};
const Number Number::IntMax{String("2147483647")};
const Number Number::UIntMax{String("4294967295")};
const Number Number::LongMin{String("-2147483648")};
const Number Number::LongMax{String("2147483647")};
const Number Number::ULongMax{String("4294967295")};
const Number Number::Int64Min{String("-9223372036854775808")};
const Number Number::Int64Max{String("9223372036854775807")};
const Number Number::UInt64Max{String("18446744073709551615")};
const Number Number::FloatMax{String("3.402823466e38")};
const Number Number::FloatMin{String("1.175494351e-38")};
const Number Number::NegFloatMax{String("-3.402823466e38")};
const Number Number::NegFloatMin{String("-1.175494351e-38")};
const Number Number::DoubleMax{String("1.7976931348623158e308")};
const Number Number::DoubleMin{String("2.2250738585072014e-308")};
const Number Number::NegDoubleMax{String("-1.7976931348623158e308")};
const Number Number::NegDoubleMin{String("-2.2250738585072014e-308")};

}  // namespace kiv
