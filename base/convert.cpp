#include "base/convert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <string>
#include <vector>

#include "base/failure.h"

// Conversions between extended-precision floats and text are done exactly
// with a small big-integer type instead of the C library: the Windows C
// runtime formats and parses long double differently from glibc (or not at
// all), and the program must show the same digits on every platform.

namespace base {
namespace {

constexpr uint32_t kBillion = 1000000000;

// Unsigned integer of any size, 32-bit limbs, least significant first,
// no leading zero limbs (zero is the empty vector).
class BigUnsigned {
 public:
  explicit BigUnsigned(uint64_t value = 0) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1) + std::bit_width(limbs_.back()));
  }

  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      carry += static_cast<uint64_t>(limb) * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(int exponent) {
    constexpr uint32_t kFiveTo13 = 1220703125;  // largest power of five in 32 bits
    for (; exponent >= 13; exponent -= 13) MultiplyAdd(kFiveTo13, 0);
    uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(int bits) {
    if (IsZero() || bits == 0) return;
    const size_t whole = static_cast<size_t>(bits / 32);
    const int part = bits % 32;
    if (part != 0) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
  }

  void ShiftRightOne() {
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
  }

  // Requires *this >= other.
  void Subtract(const BigUnsigned& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t diff = static_cast<int64_t>(limbs_[i]) - borrow -
                     (i < other.limbs_.size() ? static_cast<int64_t>(other.limbs_[i]) : 0);
      borrow = diff < 0 ? 1 : 0;
      limbs_[i] = static_cast<uint32_t>(diff + (borrow << 32));
    }
    Trim();
  }

  // Returns the remainder.
  uint32_t DivideSmall(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
  }

  std::string ToDecimal() const {
    if (IsZero()) return "0";
    BigUnsigned rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
      uint32_t chunk = rest.DivideSmall(kBillion);
      for (int i = 0; i < 9; ++i, chunk /= 10) reversed.push_back(static_cast<char>('0' + chunk % 10));
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

  // The lowest 64 bits.
  uint64_t Low64() const {
    uint64_t value = 0;
    for (size_t i = std::min<size_t>(limbs_.size(), 2); i-- > 0;) value = (value << 32) | limbs_[i];
    return value;
  }

  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;
  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(),
                                                  b.limbs_.rbegin(), b.limbs_.rend());
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<uint32_t> limbs_;
};

// Binary long division; callers keep quotients short (a few dozen bits)
// unless the divisor is one.
BigUnsigned Divide(BigUnsigned numerator, BigUnsigned denominator, BigUnsigned& remainder) {
  BigUnsigned quotient;
  const int steps = numerator.BitLength() - denominator.BitLength() + 1;
  if (denominator == BigUnsigned(1)) {
    std::swap(quotient, numerator);
  } else if (steps > 0) {
    denominator.ShiftLeft(steps - 1);
    for (int step = 0; step < steps; ++step) {
      const bool fits = numerator >= denominator;
      if (fits) numerator.Subtract(denominator);
      quotient.MultiplyAdd(2, fits ? 1 : 0);
      denominator.ShiftRightOne();
    }
  }
  remainder = std::move(numerator);
  return quotient;
}

// Extended format: 64-bit mantissa with explicit leading bit.
constexpr int kMantissaBits = 64;
constexpr int kMaxExponent = 16383;      // of the leading bit
constexpr int kMinUlpExponent = -16445;  // weight of the lowest subnormal bit
// Decimal exponents outside these bounds overflow or round to zero for sure.
constexpr int kMaxDecimalExponent = 4933;
constexpr int kMinDecimalExponent = -4952;
// Enough digits to tell apart any two neighbouring halfway points; the rest
// only matters as "nonzero".
constexpr size_t kMaxSignificantDigits = 12000;

// value = digits[0].digits[1..] x 10^exponent, plus a nonzero rest below the
// last digit when `inexact`; no leading or trailing zeros; empty digits
// mean zero (or only the rest).
struct Decimal {
  std::string digits;
  int exponent = 0;
  bool inexact = false;
};

// floor(value * 10^scale) of a finite positive value, exactly.
Decimal ScaledDecimal(long double value, int scale) {
  int binary_exponent = 0;
  const long double fraction = std::frexp(value, &binary_exponent);
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, kMantissaBits));
  // value * 10^scale == mantissa * 5^scale * 2^twos
  const int twos = binary_exponent - kMantissaBits + scale;
  BigUnsigned numerator(mantissa);
  BigUnsigned denominator(1);
  if (scale >= 0) numerator.MultiplyByPowerOfFive(scale); else denominator.MultiplyByPowerOfFive(-scale);
  if (twos >= 0) numerator.ShiftLeft(twos); else denominator.ShiftLeft(-twos);
  BigUnsigned remainder;
  const BigUnsigned quotient = Divide(std::move(numerator), std::move(denominator), remainder);

  Decimal result;
  if (!quotient.IsZero()) result.digits = quotient.ToDecimal();
  result.exponent = static_cast<int>(result.digits.size()) - 1 - scale;
  result.inexact = !remainder.IsZero();
  while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// The leading decimal digits of a finite positive value: at least
// `count` + 2, so that rounding to `count` digits is exact.
Decimal LeadingDigits(long double value, int count) {
  int binary_exponent = 0;
  std::frexp(value, &binary_exponent);
  // value >= 2^(binary_exponent - 1), so this never overestimates the
  // decimal exponent, and underestimates it by at most one.
  const int decimal_exponent =
      static_cast<int>(std::floor((binary_exponent - 1) * 0.30102999566398120));
  return ScaledDecimal(value, count + 1 - decimal_exponent);
}

// Keeps `keep` significant digits (may be zero or negative), rounding to
// nearest with exact halves going to the even neighbour, as printf does.
// The caller provides at least one digit beyond the kept ones.
void RoundDecimal(Decimal& number, int keep) {
  if (keep >= static_cast<int>(number.digits.size())) return;
  if (keep < 0) {
    number.digits.clear();
    return;
  }
  const size_t cut = static_cast<size_t>(keep);
  const char first_dropped = number.digits[cut];
  const bool more_dropped = number.digits.size() > cut + 1 || number.inexact;
  const bool last_kept_odd = cut > 0 && (number.digits[cut - 1] - '0') % 2 == 1;
  const bool round_up =
      first_dropped > '5' || (first_dropped == '5' && (more_dropped || last_kept_odd));
  number.digits.resize(cut);
  number.inexact = false;
  if (round_up) {
    size_t i = cut;
    while (i > 0 && number.digits[i - 1] == '9') --i;
    number.digits.resize(i);
    if (i == 0) {
      number.digits = "1";
      ++number.exponent;
    } else {
      ++number.digits[i - 1];
    }
  }
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
}

// The correctly rounded extended value of digits x 10^exponent (digits
// without leading zeros, at most kMaxSignificantDigits + 1 of them).
long double ExactToExtended(std::string_view digits, int exponent) {
  BigUnsigned numerator;
  for (size_t pos = 0; pos < digits.size(); pos += 9) {
    const std::string_view chunk = digits.substr(pos, 9);
    uint32_t value = 0;
    uint32_t factor = 1;
    for (char c : chunk) {
      value = value * 10 + static_cast<uint32_t>(c - '0');
      factor *= 10;
    }
    numerator.MultiplyAdd(factor, value);
  }
  // value = numerator / denominator * 2^exponent
  BigUnsigned denominator(1);
  if (exponent >= 0) numerator.MultiplyByPowerOfFive(exponent); else denominator.MultiplyByPowerOfFive(-exponent);

  // floor(log2(numerator / denominator)) is the bit-length difference or one less.
  int log2 = numerator.BitLength() - denominator.BitLength();
  {
    BigUnsigned a = numerator;
    BigUnsigned b = denominator;
    if (log2 >= 0) b.ShiftLeft(log2); else a.ShiftLeft(-log2);
    if (a < b) --log2;
  }
  const int ulp_exponent = std::max(log2 + exponent - (kMantissaBits - 1), kMinUlpExponent);

  // mantissa = floor(value / 2^ulp_exponent), below 2^64 by the choice above.
  const int shift = exponent - ulp_exponent;
  if (shift >= 0) numerator.ShiftLeft(shift); else denominator.ShiftLeft(-shift);
  BigUnsigned remainder;
  uint64_t mantissa = Divide(numerator, denominator, remainder).Low64();
  remainder.ShiftLeft(1);
  const std::strong_ordering rest_to_half = remainder <=> denominator;
  int result_exponent = ulp_exponent;
  if (rest_to_half > 0 || (rest_to_half == 0 && (mantissa & 1) != 0)) {
    if (++mantissa == 0) {
      mantissa = uint64_t{1} << (kMantissaBits - 1);
      ++result_exponent;
    }
  }
  if (result_exponent + static_cast<int>(std::bit_width(mantissa)) - 1 > kMaxExponent) {
    return HUGE_VALL;
  }
  return std::ldexp(static_cast<long double>(mantissa), result_exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

bool ParseHex(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  uint32_t bits = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 8) return false;
    bits = (bits << 4) | static_cast<uint32_t>(digit);
  }
  value = static_cast<int32_t>(bits);
  return true;
}

bool ParseDecimal(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return false;  // stops before int64 could overflow
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

std::string InfinityOrNan(long double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

std::string FixedText(const Decimal& number, bool negative, char separator, int min_fraction) {
  std::string whole;
  std::string fraction;
  const int length = static_cast<int>(number.digits.size());
  if (number.exponent >= 0) {
    const int whole_length = number.exponent + 1;
    whole = number.digits.substr(0, static_cast<size_t>(std::min(whole_length, length)));
    whole.append(static_cast<size_t>(std::max(whole_length - length, 0)), '0');
    if (length > whole_length) fraction = number.digits.substr(static_cast<size_t>(whole_length));
  } else {
    whole = "0";
    if (length > 0) {
      fraction.assign(static_cast<size_t>(-number.exponent - 1), '0');
      fraction += number.digits;
    }
  }
  if (static_cast<int>(fraction.size()) < min_fraction) {
    fraction.append(static_cast<size_t>(min_fraction) - fraction.size(), '0');
  }
  std::string text = negative ? "-" : "";
  text += whole;
  if (!fraction.empty()) {
    text += separator;
    text += fraction;
  }
  return text;
}

// Decimal text split up: the value is ±digits x 10^exponent.
struct DecimalText {
  bool negative = false;
  std::string digits;
  int64_t exponent = 0;
};

bool ScanDecimalText(std::string_view text, char separator, DecimalText& scanned) {
  size_t pos = SkipSpaces(text, 0);
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    scanned.negative = text[pos] == '-';
    ++pos;
  }
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) scanned.digits += text[pos];
  if (pos < text.size() && text[pos] == separator) {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
      scanned.digits += text[pos];
      --scanned.exponent;
    }
  }
  if (scanned.digits.empty()) return false;

  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    if (pos == text.size() || !IsDigit(text[pos])) return false;
    int64_t written = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      // Saturates far beyond the range; the value is then 0 or overflows anyway.
      written = std::min<int64_t>(written * 10 + (text[pos] - '0'), 1000000000);
    }
    scanned.exponent += exponent_negative ? -written : written;
  }
  return SkipSpaces(text, pos) == text.size();
}

// False when the value is too large for the extended format.
bool DecimalToExtended(const DecimalText& scanned, long double& value) {
  const long double zero = scanned.negative ? -0.0L : 0.0L;
  const size_t first = scanned.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value = zero;
    return true;
  }
  const size_t last = scanned.digits.find_last_not_of('0');
  std::string significant = scanned.digits.substr(first, last - first + 1);
  int64_t exponent = scanned.exponent + static_cast<int64_t>(scanned.digits.size() - 1 - last);
  const int64_t leading_exponent = exponent + static_cast<int64_t>(significant.size()) - 1;
  if (leading_exponent > kMaxDecimalExponent) return false;
  if (leading_exponent < kMinDecimalExponent) {
    value = zero;
    return true;
  }
  if (significant.size() > kMaxSignificantDigits) {
    // Dropped digits are not all zero (trailing zeros are gone): one
    // nonzero digit in their place rounds the same way.
    exponent += static_cast<int64_t>(significant.size() - kMaxSignificantDigits) - 1;
    significant.resize(kMaxSignificantDigits);
    significant += '1';
  }
  // Both bounds above keep the exponent well inside int range.
  const long double magnitude = ExactToExtended(significant, static_cast<int>(exponent));
  if (std::isinf(magnitude)) return false;
  value = scanned.negative ? -magnitude : magnitude;
  return true;
}

constexpr const char* kInvalidOperation = "Invalid floating point operation";
constexpr const char* kDivisionByZero = "Floating point division by zero";

[[noreturn]] void ThrowInvalidOperation() { throw Failure(kInvalidOperation); }

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  const std::string_view rest = text.substr(SkipSpaces(text, 0));
  if (rest.empty()) return false;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return ParseHex(rest.substr(1), value);
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    return ParseHex(rest.substr(2), value);
  }
  return ParseDecimal(rest, value);
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw Failure(NotAnIntegerMessage(text));
  }
  return value;
}

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

bool TryStrToFloat(std::string_view text, char separator, long double& value) {
  DecimalText scanned;
  return ScanDecimalText(text, separator, scanned) && DecimalToExtended(scanned, value);
}

long double StrToFloat(std::string_view text, char separator) {
  long double value = 0;
  if (!TryStrToFloat(text, separator, value)) {
    throw Failure(NotAFloatMessage(text));
  }
  return value;
}

std::string NotAFloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

std::string FloatToStrGeneral(long double value, char separator) {
  constexpr int kPrecision = 15;
  if (!std::isfinite(value)) return InfinityOrNan(value);
  if (value == 0) return "0";
  Decimal number = LeadingDigits(std::fabs(value), kPrecision);
  RoundDecimal(number, kPrecision);
  const bool negative = std::signbit(value);
  if (number.exponent >= -5 && number.exponent < kPrecision) {
    return FixedText(number, negative, separator, 0);
  }
  std::string text = negative ? "-" : "";
  text += number.digits[0];
  if (number.digits.size() > 1) {
    text += separator;
    text.append(number.digits, 1);
  }
  text += 'E';
  text += std::to_string(number.exponent);
  return text;
}

std::string FormatFixed2(long double value, char separator) {
  constexpr int kDecimals = 2;
  if (!std::isfinite(value)) return InfinityOrNan(value);
  Decimal number;
  if (value != 0) {
    // One digit beyond the second decimal decides the rounding.
    number = ScaledDecimal(std::fabs(value), kDecimals + 1);
    RoundDecimal(number, number.exponent + 1 + kDecimals);
  }
  // A value that rounds to zero shows as plain zero, never "-0,00".
  const bool negative = std::signbit(value) && !number.digits.empty();
  return FixedText(number, negative, separator, kDecimals);
}

int64_t RoundHalfEven(long double value) {
  if (std::isnan(value)) ThrowInvalidOperation();
  long double whole = std::trunc(value);
  const long double rest = std::fabs(value - whole);  // exact in extended precision
  const long double step = value < 0 ? -1.0L : 1.0L;
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += step;
  // 2^63 is exact; anything outside [-2^63, 2^63) does not fit.
  constexpr long double kLimit = 9223372036854775808.0L;
  if (whole >= kLimit || whole < -kLimit) ThrowInvalidOperation();
  return static_cast<int64_t>(whole);
}

long double TruncTowardZero(long double value) { return std::trunc(value); }

bool TryTruncToInt32(long double value, int32_t& result) {
  // The whole part fits exactly when the value lies strictly between these.
  if (!(value > -2147483649.0L && value < 2147483648.0L)) return false;
  // Converting extended values to integers directly switches the x87
  // rounding mode twice, which costs more than the rest of a line's timing.
  // Through double instead: rounding to double moves the value by far less
  // than one, so its truncation is off by at most one, toward the integer
  // the value was rounded up (or down) to; integers compare exactly. That
  // neighbour may lie just outside 32 bits, hence 64 until it is corrected.
  int64_t whole = static_cast<int64_t>(static_cast<double>(value));
  if (value >= 0 && static_cast<long double>(whole) > value) --whole;
  if (value < 0 && static_cast<long double>(whole) < value) ++whole;
  result = static_cast<int32_t>(whole);
  return true;
}

bool TryDivide(long double numerator, long double denominator, long double& quotient,
               const char*& failure) {
  if (std::isnan(numerator) || std::isnan(denominator)) {
    failure = kInvalidOperation;
    return false;
  }
  if (denominator == 0) {
    failure = numerator == 0 ? kInvalidOperation : kDivisionByZero;
    return false;
  }
  quotient = numerator / denominator;
  if (std::isnan(quotient)) {  // infinity / infinity
    failure = kInvalidOperation;
    return false;
  }
  return true;
}

long double CheckedDivide(long double numerator, long double denominator) {
  long double quotient = 0;
  const char* failure = nullptr;
  if (!TryDivide(numerator, denominator, quotient, failure)) throw Failure(failure);
  return quotient;
}

}  // namespace base
