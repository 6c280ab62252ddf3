#pragma once
// Number <-> text conversions with exact, locale-aware rules. All of them are
// pure; the decimal separator is always passed in, never read from globals.
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Integer text: leading spaces (not tabs), then an optional sign and decimal
// digits, or unsigned hex introduced by "$", "x", "X", "0x", "0X" (at most
// eight significant digits, the 32-bit pattern read as signed). Nothing may
// follow. Throws Failure("'<text>' is not a valid integer value").
int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int32_t& value);
// The message StrToInt fails with for `text`.
std::string NotAnIntegerMessage(std::string_view text);

std::string IntToStr(int64_t value);

// Decimal text with `separator` as the decimal point (optional sign,
// digits, optional fraction, optional exponent "E[+-]n"), leading and
// trailing spaces allowed. Correctly rounded; values beyond the extended
// range fail, values below it read as zero. Throws
// Failure("'<text>' is not a valid floating point value").
long double StrToFloat(std::string_view text, char separator);
bool TryStrToFloat(std::string_view text, char separator, long double& value);
// The message StrToFloat fails with for `text`.
std::string NotAFloatMessage(std::string_view text);

// General format: at most 15 significant digits, no trailing zeros; plain
// digits when 1e-5 <= |value| and at most 15 integer digits, otherwise
// exponent form such as "2,77555756156289E-18" or "1E15". Exact halves
// round to even, as printf does; infinities and NaN give "INF", "-INF", "NAN".
std::string FloatToStrGeneral(long double value, char separator);

// "%2.2f" with the locale separator: "25,00". A value that rounds to zero
// shows as "0,00", never "-0,00".
std::string FormatFixed2(long double value, char separator);

// Round to nearest, halves to the even neighbour. Throws
// Failure("Invalid floating point operation") for NaN or a result outside int64.
int64_t RoundHalfEven(long double value);
// Truncate toward zero, kept in extended precision (the result may not fit
// any integer type; callers convert it through text).
long double TruncTowardZero(long double value);
// Truncates toward zero into 32 bits: false when the whole part does not
// fit (or for NaN), otherwise exactly what TruncTowardZero gives. Cheap
// enough for once per script line: no switch of the rounding mode.
bool TryTruncToInt32(long double value, int32_t& result);

// Checked arithmetic with the platform's messages.
// Throws Failure("Floating point division by zero") for x/0 with x != 0 and
// Failure("Invalid floating point operation") for 0/0, inf/inf or a NaN operand.
long double CheckedDivide(long double numerator, long double denominator);
// The same without throwing: false, with the message CheckedDivide would
// fail with in `failure`.
bool TryDivide(long double numerator, long double denominator, long double& quotient,
               const char*& failure);

}  // namespace base
