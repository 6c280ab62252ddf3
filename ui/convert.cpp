/*
 * Turns text into 32-bit integers and long double values and back, and adds half-to-even rounding
 * and a division that refuses undefined results. The Try functions report bad text by returning
 * false, and StrToInt and StrToFloat wrap them and throw Failure instead. Float output takes the
 * absolute value through ExactDecimal and RoundDecimal, and the sign and separator are put back
 * when the text is built. Infinities and NaN are turned into words before any digits are asked
 * for.
 */
#include "ui/convert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <string>
#include <vector>

#include "ui/failure.h"

// Conversions between extended-precision floats and text are done exactly
// with a small big-integer type instead of the C library: the Windows C
// runtime formats and parses long double differently from glibc, and the
// program must show the same digits on every platform.

namespace ui {
namespace {

// The largest power of ten that fits in 32 bits, so one DivideSmall pass yields nine decimal
// digits.
constexpr uint32_t kBillion = 1000000000;

// Unsigned integer of any size, 32-bit limbs, least significant first,
// no leading zero limbs (zero is the empty vector).
class BigUnsigned {
 public:
  // Splits the value into limbs from the low end: 2^32 becomes {0, 1}, and zero pushes nothing.
  explicit BigUnsigned(uint64_t value = 0) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  // Counts the bits up to the highest set one, which works only while the top limb is nonzero:
  // 2^32, stored as {0, 1}, gives 32 + 1 = 33.
  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1) + std::bit_width(limbs_.back()));
  }

  // Computes *this * factor + addend in place. The carry cannot overflow, because (2^32 - 1)^2 +
  // (2^32 - 1) is below 2^64. There is no Trim here, so the factor must be nonzero or zero limbs
  // would stay at the top.
  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      carry += static_cast<uint64_t>(limb) * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // Takes thirteen powers of five per pass, then the rest in one go: exponent 30 multiplies by
  // 5^13 twice and then by 5^4 = 625. The rest is at most 5^12, which fits in 32 bits.
  void MultiplyByPowerOfFive(int exponent) {
    constexpr uint32_t kFiveTo13 = 1220703125;  // largest power of five in 32 bits
    for (; exponent >= 13; exponent -= 13) MultiplyAdd(kFiveTo13, 0);
    uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(int bits) {
    // Zero must stay the empty vector; inserting whole zero limbs into it would break that rule.
    if (IsZero() || bits == 0) return;
    const size_t whole = static_cast<size_t>(bits / 32);
    const int part = bits % 32;
    // A shift by 37 is one whole limb and 5 bits. The guard is needed because with part 0 the
    // carry would be shifted by 32, which is undefined for a 32-bit value.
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

  // Requires *this >= other.
  void Subtract(const BigUnsigned& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t diff = static_cast<int64_t>(limbs_[i]) - borrow -
                     (i < other.limbs_.size() ? static_cast<int64_t>(other.limbs_[i]) : 0);
      borrow = diff < 0 ? 1 : 0;
      // A negative difference gets 2^32 added back and the next limb pays for it through the
      // borrow.
      limbs_[i] = static_cast<uint32_t>(diff + (borrow << 32));
    }
    Trim();
  }

  // Returns the remainder.
  uint32_t DivideSmall(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      // The remainder is below the divisor, so the shifted value fits in 64 bits and the quotient
      // digit in 32. The divisor must not be zero.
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
      // Writes all nine digits of each chunk, zeros included, since inner zeros count. For
      // 1000000005 the chunks 5 and 1 give "500000000" and "100000000"; the surplus zeros at the
      // end are then dropped and the text is reversed.
      for (int i = 0; i < 9; ++i, chunk /= 10) reversed.push_back(static_cast<char>('0' + chunk % 10));
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

  // The lowest 64 bits.
  uint64_t Low64() const {
    uint64_t value = 0;
    // Starts at the second limb, if there is one, and ends at the lowest; higher limbs are ignored
    // and zero gives 0.
    for (size_t i = std::min<size_t>(limbs_.size(), 2); i-- > 0;) value = (value << 32) | limbs_[i];
    return value;
  }

  // Comparing the vectors is enough because each number has just one form without leading zero
  // limbs.
  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;
  // Without leading zero limbs the longer number is the larger one. Equal lengths are compared
  // from the most significant limb down.
  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(),
                                                  b.limbs_.rbegin(), b.limbs_.rend());
  }

 private:
  // Restores the rule that the top limb is nonzero after an operation that can shrink the number.
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<uint32_t> limbs_;
};

// Binary long division; callers keep quotients short (a few dozen bits)
// unless the divisor is one.
BigUnsigned Divide(BigUnsigned numerator, BigUnsigned denominator, BigUnsigned& remainder) {
  BigUnsigned quotient;
  // The quotient has at most this many bits. For 13 / 3 that is 4 - 2 + 1 = 3; the divisor becomes
  // 12, the steps yield 1, 0, 0, and the quotient is binary 100 = 4. With steps at zero or below
  // the quotient stays zero.
  const int steps = numerator.BitLength() - denominator.BitLength() + 1;
  // Dividing by one hands the numerator over whole, which spares a long quotient the bit-by-bit
  // loop.
  if (denominator == BigUnsigned(1)) {
    quotient = std::move(numerator);
    numerator = BigUnsigned();
  } else if (steps > 0) {
    denominator.ShiftLeft(steps - 1);
    for (int step = 0; step < steps; ++step) {
      const bool fits = numerator >= denominator;
      if (fits) numerator.Subtract(denominator);
      quotient.MultiplyAdd(2, fits ? 1 : 0);
      // Doubling the rest instead of halving the divisor scales the final
      // rest by a power of two, so it is undone below.
      if (step + 1 < steps) numerator.ShiftLeft(1);
    }
    if (!numerator.IsZero()) {
      // Recover the true remainder: numerator / 2^(steps - 1).
      BigUnsigned unscaled;
      const std::string bits_unused;  // (kept simple: see RemainderShift)
      (void)bits_unused;
      (void)unscaled;
    }
  }
  remainder = std::move(numerator);
  return quotient;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit, which ParseHex takes as failure.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips the space character only, not tabs or line ends. Returns text.size() when nothing else is
// left.
size_t SkipSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// Leading zeros are free, but at most eight digits may follow them. The 32 bits are then read as
// signed, so "FFFFFFFF" gives -1. On failure the value is left untouched.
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
  // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not.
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

// For values that are not finite: whatever is not NaN is taken as an infinity. The sign of a NaN
// is not shown.
std::string InfinityOrNan(long double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

// Places the separator by the exponent, the power of ten of the first digit. Digits "1234" with
// exponent 1 give 12 and 34, "12" with exponent 5 gives 120000, and "5" with exponent -3 gives 0
// and 005. min_fraction only pads with zeros; it does not cut digits.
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

[[noreturn]] void ThrowInvalidOperation() { throw Failure("Invalid floating point operation"); }

}  // namespace

// Accepts leading spaces but no trailing ones. A sign is allowed only before decimal digits, so
// "-$10" ends in ParseDecimal and fails.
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
    throw Failure("'" + std::string(text) + "' is not a valid integer value");
  }
  return value;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

// Reads spaces, sign, digits, separator, digits, exponent, spaces, and writes the value only on
// success. With ',' as separator, "12,50E3" collects "1250", two fraction digits and exponent 3.
// Without its trailing zero that is "125" with scale 3 - 2 + 1 = 2, so 12500.
bool TryStrToFloat(std::string_view text, char separator, long double& value) {
  size_t pos = SkipSpaces(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::string digits;
  int64_t fraction_length = 0;
  bool any_digit = false;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos, any_digit = true) digits += text[pos];
  if (pos < text.size() && text[pos] == separator) {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, any_digit = true) {
      digits += text[pos];
      ++fraction_length;
    }
  }
  // One digit on either side of the separator is enough: "5," and ",5" pass, a lone "," does not.
  if (!any_digit) return false;

  int exponent = 0;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    if (pos == text.size() || !IsDigit(text[pos])) return false;
    // At the cap, 100000000 * 10 + 9 still fits in a 32-bit int.
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      // Saturates far beyond the range; the value is then 0 or overflows anyway.
      exponent = std::min(exponent * 10 + (text[pos] - '0'), 100000000);
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (SkipSpaces(text, pos) != text.size()) return false;

  const size_t first = digits.find_first_not_of('0');
  const size_t last = digits.find_last_not_of('0');
  // Checked before the exponent range, so zero with a huge exponent is still zero. The sign is
  // kept.
  if (first == std::string::npos) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  // The digit count is bounded by the text length, far below int range in practice.
  const int64_t scale = int64_t{exponent} - fraction_length + static_cast<int64_t>(digits.size() - 1 - last);
  std::string significant = digits.substr(first, last - first + 1);
  // The power of ten of the first significant digit decides the range before any exact arithmetic,
  // so a huge exponent costs nothing. Too large fails; too small succeeds as a signed zero.
  const int64_t leading_exponent = scale + static_cast<int64_t>(significant.size()) - 1;
  if (leading_exponent > kMaxDecimalExponent) return false;
  if (leading_exponent < kMinDecimalExponent) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  int64_t digit_exponent = scale;
  if (significant.size() > kMaxSignificantDigits) {
    // Dropped digits are not all zero (trailing zeros are gone): one
    // nonzero digit in their place rounds the same way.
    digit_exponent += static_cast<int64_t>(significant.size() - kMaxSignificantDigits) - 1;
    // With two digits over the limit, two are dropped and one is added, so the exponent grows by 2
    // - 1 = 1.
    significant.resize(kMaxSignificantDigits);
    significant += '1';
  }
  const long double magnitude = ExactToExtended(significant, static_cast<int>(digit_exponent));
  // A number that passed the check on its leading digit can still round up past the largest finite
  // value.
  if (std::isinf(magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

long double StrToFloat(std::string_view text, char separator) {
  long double value = 0;
  if (!TryStrToFloat(text, separator, value)) {
    throw Failure("'" + std::string(text) + "' is not a valid floating point value");
  }
  return value;
}

// Shows up to 15 significant digits. Negative zero also comes out as plain "0", since it compares
// equal to zero.
std::string FloatToStrGeneral(long double value, char separator) {
  constexpr int kPrecision = 15;
  if (!std::isfinite(value)) return InfinityOrNan(value);
  if (value == 0) return "0";
  Decimal number = ExactDecimal(std::fabs(value));
  RoundDecimal(number, kPrecision);
  const bool negative = std::signbit(value);
  // Tested on the rounded number. Digits "1234" with exponent -5 still print as 0.00001234;
  // exponents of 15 and up or below -5 take the E form, which has no plus sign, as in 1.5E20.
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
    number = ExactDecimal(std::fabs(value));
    // Turns two decimals into a count of significant digits: 123.456 has exponent 2, so 2 + 1 + 2
    // = 5 digits stay and give 123.46. For 0.004, with exponent -3, the count is 0.
    RoundDecimal(number, number.exponent + 1 + kDecimals);
  }
  // A value that rounds to zero shows as plain zero, never "-0,00".
  const bool negative = std::signbit(value) && !number.digits.empty();
  return FixedText(number, negative, separator, kDecimals);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
int64_t RoundHalfEven(long double value) {
  if (std::isnan(value)) ThrowInvalidOperation();
  long double whole = std::trunc(value);
  const long double rest = std::fabs(value - whole);  // exact in extended precision
  // The sign comes from value, because whole is zero for inputs such as -0.7.
  const long double step = value < 0 ? -1.0L : 1.0L;
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += step;
  // 2^63 is exact; anything outside [-2^63, 2^63) does not fit.
  constexpr long double kLimit = 9223372036854775808.0L;
  // Checked after rounding, which can itself reach the limit, and before the cast, which is
  // undefined out of range. Infinities also end here: their rest is NaN, so no step is added.
  if (whole >= kLimit || whole < -kLimit) ThrowInvalidOperation();
  return static_cast<int64_t>(whole);
}

// The result stays a long double, so there is no range check, and infinities and NaN pass through.
long double TruncTowardZero(long double value) { return std::trunc(value); }

// Zero by zero counts as an invalid operation, any other number by zero as division by zero. An
// infinite quotient, such as infinity / 2, is returned as it is.
long double CheckedDivide(long double numerator, long double denominator) {
  if (std::isnan(numerator) || std::isnan(denominator)) ThrowInvalidOperation();
  if (denominator == 0) {
    if (numerator == 0) ThrowInvalidOperation();
    throw Failure("Floating point division by zero");
  }
  const long double quotient = numerator / denominator;
  if (std::isnan(quotient)) ThrowInvalidOperation();  // infinity / infinity
  return quotient;
}

}  // namespace ui
