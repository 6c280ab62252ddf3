/*
 * Checks the conversions between text and numbers, and the rounding, truncation and division that
 * go with them. Tables pin down the accepted forms, limits and messages, while random values are
 * compared with std::to_chars or with a second way to the same result. The generators have fixed
 * seeds, so a failing value comes up again on the next run. The expected values rest on a long
 * double with a 64-bit mantissa; a detour through double would lose the last bits that many cases
 * depend on.
 */
#include "base/convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"

namespace base {
namespace {

// The message of the Failure thrown by `action`, or "" when none is thrown.
template <typename Action>
std::string FailureMessage(Action action) {
  // Another type of exception is not caught here and goes on to the test.
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// Text of std::to_chars, which formats extended values exactly on both
// platforms and so serves as an independent reference.
std::string ToChars(long double value, std::chars_format format, int precision) {
  // Room for the longest request in these tests, 12000 decimals with the first digit, point and
  // exponent. Were it too small, result.ec would say so.
  std::vector<char> buffer(13000);
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  EXPECT_EQ(result.ec, std::errc{});
  return {buffer.data(), result.ptr};
}

std::string WithSeparator(std::string text, char separator) {
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

// A random finite extended value anywhere in the range, subnormals included.
long double RandomExtended(std::mt19937_64& random) {
  // The top bit is set, so the mantissa has its full 64 bits and the exponent alone fixes the
  // magnitude.
  const uint64_t mantissa = random() | (uint64_t{1} << 63);
  // The leading bit stands 63 places above the lowest, so it lands between 2^-16445, the smallest
  // subnormal step, and 2^16383, the top power of two. Near the lower end ldexp rounds to the few
  // bits that are left.
  const int exponent = std::uniform_int_distribution<int>(-16445 - 63, 16383 - 63)(random);
  const long double magnitude = std::ldexp(static_cast<long double>(mantissa), exponent);
  return (random() & 1) != 0 ? -magnitude : magnitude;
}

// A digit string halved, one digit longer, its first digit in the same place.
std::string HalveDigits(const std::string& digits) {
  // Long division by two from the left, each remainder carried into the next digit. The added "0"
  // takes up the last remainder: "3" gives 1 with carry 1, then 10 / 2 = 5, so "15".
  std::string half;
  int carry = 0;
  for (char c : digits + "0") {
    const int current = carry * 10 + (c - '0');
    half += static_cast<char>('0' + current / 2);
    carry = current % 2;
  }
  return half;
}

// ---------------------------------------------------------------- integers

TEST(StrToIntTest, AcceptsDecimalAndHexText) {
  // Hex text gives a 32-bit pattern, so $80000000 is the smallest value and $FFFFFFFF is -1, where
  // decimal text stops at 2147483647. Leading zeros do not count towards the length: "$000000001"
  // has nine digits and is still 1.
  const struct {
    std::string text;
    int32_t expected;
  } cases[] = {
      {"0", 0},
      {"10", 10},
      {" 10", 10},
      {"    10", 10},
      {"+5", 5},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"$A", 10},
      {"$14", 20},
      {"$a", 10},
      {"x1F", 31},
      {"X1F", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {" $10", 16},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", std::numeric_limits<int32_t>::min()},
      {"$FFFFFFFF", -1},
      {"$000000001", 1},
      {"0x0000000000FFFFFFFF", -1},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_TRUE(TryStrToInt(c.text, value)) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
  }
}

TEST(StrToIntTest, RejectsOtherTextNamingIt) {
  // Leading spaces are allowed, but not trailing ones or tabs. A sign goes with decimal text and
  // not with hex, and a prefix needs at least one digit after it. The limits are tried one step
  // outside: 2147483648, -2147483649 and $100000000.
  const std::string cases[] = {
      "",
      " ",
      "10 ",
      "\t10",
      "1 2",
      "1.5",
      "+",
      "-",
      "--1",
      "+-1",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "-99999999999999999999999999999",
      "$",
      "x",
      "0x",
      "0X",
      "$G",
      "0x1g",
      "$100000000",
      "$1FFFFFFFF",
      "-$A",
      "+$A",
      "-0x1",
      "$ A",
      "0 x1",
      "00x1",
      "1x1",
      "\xC2\xB2",  // superscript two is not a digit
  };
  for (const auto& text : cases) {
    // A value that no case could produce by chance, to show that a failed conversion leaves the
    // output alone.
    int32_t value = 12345;
    EXPECT_FALSE(TryStrToInt(text, value)) << text;
    EXPECT_EQ(value, 12345) << "untouched on failure: " << text;
    // The message quotes the text as it was given, blanks included.
    EXPECT_EQ(FailureMessage([&] { StrToInt(text); }), "'" + text + "' is not a valid integer value");
  }
}

TEST(StrToIntTest, ReadsBackItsOwnText) {
  for (int64_t value : {int64_t{0}, int64_t{-1}, int64_t{2147483647}, int64_t{-2147483648}}) {
    EXPECT_EQ(StrToInt(IntToStr(value)), value);
  }
  // The smallest 64-bit value has no positive counterpart in int64_t, so text made by negating
  // first would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

// ------------------------------------------------------------ float parsing

TEST(StrToFloatTest, AcceptsDecimalText) {
  // Spaces are allowed on both sides here, unlike for integers, and digits may be missing on one
  // side of the separator. Values too small become zero. Digits and exponent have to be weighed
  // together: 63 zeros and a 1 after the separator are 1E-64, which E64 brings back to 1.
  const struct {
    std::string text;
    char separator;
    long double expected;
  } cases[] = {
      {"25,05", ',', 25.05L},
      {"25.05", '.', 25.05L},
      {"  25,05  ", ',', 25.05L},
      {"-0,5", ',', -0.5L},
      {"+2,5E+2", ',', 250.0L},
      {"1E3", ',', 1000.0L},
      {"1,5e-3", ',', 1.5e-3L},
      {"0,05", ',', 0.05L},
      {"0,1", ',', 0.1L},
      {",5", ',', 0.5L},
      {"5,", ',', 5.0L},
      {"007", ',', 7.0L},
      {"0,00001", ',', 0.00001L},
      {"12345678901234567890123", ',', 12345678901234567890123.0L},
      {"2,77487993520509E-18", ',', 2.77487993520509e-18L},
      {"1,18973149535723176502E4932", ',', LDBL_MAX},
      {"3,36210314311209350626E-4932", ',', LDBL_MIN},
      {"3,6451995318824746025E-4951", ',', LDBL_TRUE_MIN},
      {"1E-5000", ',', 0.0L},
      {"1E-99999999999999999999", ',', 0.0L},
      {"0E99999999999999999999", ',', 0.0L},
      {"0," + std::string(63, '0') + "1E64", ',', 1.0L},
      {"1" + std::string(63, '0') + "E-62", ',', 10.0L},
  };
  for (const auto& c : cases) {
    long double value = 0;
    EXPECT_TRUE(TryStrToFloat(c.text, c.separator, value)) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_EQ(StrToFloat(c.text, c.separator), c.expected) << c.text;
  }
  // -0.0 compares equal to 0.0, so the sign bit has to be looked at by itself.
  EXPECT_TRUE(std::signbit(StrToFloat("-0", ',')));
}

TEST(StrToFloatTest, RejectsOtherTextNamingIt) {
  // Only the separator passed in counts, so "25.05" fails with a comma. A value too large is
  // refused, where one too small is accepted as zero, and an exponent mark needs digits on both
  // sides.
  const struct {
    std::string text;
    char separator;
  } cases[] = {
      {"", ','},
      {" ", ','},
      {",", ','},
      {"-", ','},
      {"+,", ','},
      {"25.05", ','},
      {"25,05", '.'},
      {"1,2,3", ','},
      {"--1", ','},
      {"1E", ','},
      {"1E+", ','},
      {"E5", ','},
      {"1 5", ','},
      {"\t1", ','},
      {"1\t", ','},
      {"1x", ','},
      {"0x10", ','},
      {"inf", ','},
      {"nan", ','},
      {"1E5000", ','},
      {"-1E99999999999999999999", ','},
      {"1,18973149535723176509E4932", ','},  // rounds past the largest value
  };
  for (const auto& c : cases) {
    long double value = 42;
    EXPECT_FALSE(TryStrToFloat(c.text, c.separator, value)) << c.text;
    EXPECT_EQ(value, 42) << "untouched on failure: " << c.text;
    EXPECT_EQ(FailureMessage([&] { StrToFloat(c.text, c.separator); }),
              "'" + c.text + "' is not a valid floating point value");
  }
}

TEST(StrToFloatTest, HalfwayTextRoundsToEven) {
  // 1 + 2^-64 lies exactly between 1 and the next value up.
  const std::string halfway = "1,0000000000000000000542101086242752217003726400434970855712890625";
  // One step above 1 is 2^-63, so the tie lies half a step up. The mantissa of 1 is even and that
  // of next_up is odd, which is why the bare tie goes down to 1.
  const long double next_up = std::nextafter(1.0L, 2.0L);
  EXPECT_EQ(StrToFloat(halfway, ','), 1.0L);
  EXPECT_EQ(StrToFloat(halfway + "0000", ','), 1.0L);
  EXPECT_EQ(StrToFloat(halfway + "0000000001", ','), next_up);
  // A nonzero digit far beyond any stored digit still decides the tie.
  EXPECT_EQ(StrToFloat(halfway + std::string(20000, '0') + "1", ','), next_up);
  // The exponent alone is far beyond the range, but the 1 stands in decimal place 20001, so the
  // value is exactly 1.
  EXPECT_EQ(StrToFloat("0," + std::string(20000, '0') + "1E20001", ','), 1.0L);
  // 1 + 3 * 2^-64 lies between two values; the even one is above.
  EXPECT_EQ(StrToFloat("1,0000000000000000001626303258728256651011179201304912567138671875", ','),
            std::nextafter(next_up, 2.0L));
}

TEST(StrToFloatTest, SubnormalHalfwayTextRoundsToEven) {
  // Exact digits of one, three and five smallest subnormal steps, halved:
  // ties at 0.5, 1.5 and 2.5 steps, whose even sides are 0, 2 and 2.
  const auto halved_text = [](long double value) {
    // The smallest step, 2^-16445, has about 11500 significant digits, so 12000 decimals print it
    // and its small multiples exactly, with zeros at the end. Rounded digits would not give a true
    // tie once halved.
    const std::string exact = ToChars(value, std::chars_format::scientific, 12000);
    const size_t e = exact.find('e');
    // Takes the point out, since HalveDigits works on bare digits; the next line puts a comma in
    // the same place and keeps the exponent.
    const std::string half = HalveDigits(exact.substr(0, 1) + exact.substr(2, e - 2));
    return half.substr(0, 1) + "," + half.substr(1) + exact.substr(e);
  };
  const long double smallest = LDBL_TRUE_MIN;
  const std::string half_step = halved_text(smallest);
  const std::string one_and_half_steps = halved_text(3 * smallest);
  // Checks the constructed texts before they are used: 3,64...E-4951 halves to 1,82..., and three
  // steps, 1,09...E-4950, to 0,54....
  ASSERT_EQ(half_step.substr(0, 4), "1,82");
  ASSERT_EQ(one_and_half_steps.substr(0, 4), "0,54");
  EXPECT_EQ(StrToFloat(half_step, ','), 0.0L);
  EXPECT_EQ(StrToFloat(one_and_half_steps, ','), 2 * smallest);
  // Cut the exponent off, add a nonzero digit, put it back: just above the tie.
  const auto just_above = [](const std::string& text) {
    // The digit goes in before the exponent; at the end of the text it would change the exponent
    // instead.
    const size_t e = text.find('e');
    return text.substr(0, e) + "1" + text.substr(e);
  };
  EXPECT_EQ(StrToFloat(just_above(half_step), ','), smallest);
  EXPECT_EQ(StrToFloat(halved_text(5 * smallest), ','), 2 * smallest);
  // Half a step is about 1,82E-4951, so 1,8 falls below it and goes to zero, while 1,9 lies above
  // and goes to the smallest value.
  EXPECT_EQ(StrToFloat("1,8E-4951", ','), 0.0L);
  EXPECT_EQ(StrToFloat("1,9E-4951", ','), smallest);
  // Both zeros compare equal, so this checks the size of the result and not its sign.
  EXPECT_EQ(StrToFloat("-9E-4952", ','), -0.0L);
}

TEST(StrToFloatTest, ReadsBackEveryValueFromTwentyOneDigits) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 3000; ++i) {
    const long double value = RandomExtended(random);
    // 20 decimals make 21 significant digits, enough to tell any two neighbouring values with a
    // 64-bit mantissa apart. The result must therefore be equal, not just close.
    const std::string text = WithSeparator(ToChars(value, std::chars_format::scientific, 20), ',');
    EXPECT_EQ(StrToFloat(text, ','), value) << text;
  }
}

// ----------------------------------------------------------- general format

TEST(FloatToStrGeneralTest, FormatsFifteenSignificantDigits) {
  // At most fifteen significant digits, without zeros at the end and without a sign on zero. The
  // form is chosen after rounding: 999999999999999.5 becomes 1E15, and 0.00001, stored slightly
  // too low, still gets the fixed form. The exponent form begins at 1E15 and for values below
  // 0,00001.
  const struct {
    long double value;
    char separator;
    std::string expected;
  } cases[] = {
      {0.0L, ',', "0"},
      {-0.0L, ',', "0"},
      {26.0L, ',', "26"},
      {100.0L, ',', "100"},
      {static_cast<double>(25) + 0.05, ',', "25,05"},
      {static_cast<double>(25) + 0.05, '.', "25.05"},
      {-25.05L, ',', "-25,05"},
      {0.1, ',', "0,1"},  // the double's tail lies beyond fifteen digits
      {1.0L / 3, ',', "0,333333333333333"},
      {-2.0L / 3, '.', "-0.666666666666667"},
      {123456.789L, '.', "123456.789"},
      {0.0001L, ',', "0,0001"},
      {0.00001L, ',', "0,00001"},  // stored just below 1e-5, rounds up to it
      {0.000012345L, ',', "0,000012345"},
      {-0.00001L, ',', "-0,00001"},
      {0.000001L, ',', "1E-6"},
      {-0.000001L, '.', "-1E-6"},
      {0.0000015L, ',', "1,5E-6"},
      {999999999999999.0L, ',', "999999999999999"},
      {-999999999999999.0L, ',', "-999999999999999"},
      {1e15L, ',', "1E15"},
      {999999999999999.5L, ',', "1E15"},  // tie after an odd digit rounds up
      {1234567890123445.0L, ',', "1,23456789012344E15"},  // tie after an even digit stays
      {1234567890123455.0L, ',', "1,23456789012346E15"},
      {9999999999999999.0L, ',', "1E16"},
      {-1.5e20L, ',', "-1,5E20"},
      {-1.5e20L, '.', "-1.5E20"},
      {LDBL_MAX, ',', "1,18973149535723E4932"},
      {LDBL_TRUE_MIN, ',', "3,64519953188247E-4951"},
      {std::numeric_limits<long double>::infinity(), ',', "INF"},
      {-std::numeric_limits<long double>::infinity(), ',', "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), ',', "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrGeneral(c.value, c.separator), c.expected) << c.expected;
  }
}

TEST(FloatToStrGeneralTest, FrameRateStepLeavesExponentForm) {
  // The frame-rate step subtracts the double constant 0.05 from the value
  // read from "0,05"; the two differ in the 18th decimal place.
  const long double difference = StrToFloat("0,05", ',') - 0.05;
  // The fifteen digits count from the first nonzero one, so even this tiny remainder shows in
  // full, while two decimals leave a zero without a sign.
  EXPECT_EQ(FloatToStrGeneral(difference, ','), "-2,77487993520509E-18");
  EXPECT_EQ(FormatFixed2(difference, ','), "0,00");
}

TEST(FloatToStrGeneralTest, StepsThroughTextStayOnHundredths) {
  // Each step reads the shown text back and adds a double step, as the
  // frame-rate buttons do; the shown text must never drift.
  const auto hundredths_text = [](int hundredths) {
    // Builds the expected text from whole numbers, so no floating point error can enter it: 2505
    // gives "25,05", 2490 gives "24,9" and 2600 gives "26".
    std::string text = std::to_string(hundredths / 100);
    const int rest = hundredths % 100;
    if (rest != 0) {
      text += ',' + std::to_string(rest / 10);
      if (rest % 10 != 0) text += std::to_string(rest % 10);
    }
    return text;
  };
  for (const double step : {0.05, -0.05}) {
    double value = 25;
    for (int i = 1; i <= 20; ++i) {
      // Reading the shown text back drops the error of the step before, so errors do not add up
      // over the twenty steps.
      value = static_cast<double>(StrToFloat(FloatToStrGeneral(value, ','), ',')) + step;
      EXPECT_EQ(FloatToStrGeneral(value, ','), hundredths_text(2500 + (step > 0 ? 5 : -5) * i)) << i;
    }
  }
  double value = 25;
  for (int i = 0; i < 20; ++i) value = static_cast<double>(StrToFloat(FloatToStrGeneral(value, ','), ',')) + 0.05;
  EXPECT_EQ(FloatToStrGeneral(value, ','), "26");
  value = 25;
  for (int i = 0; i < 2; ++i) value = static_cast<double>(StrToFloat(FloatToStrGeneral(value, ','), ',')) - 0.05;
  EXPECT_EQ(FloatToStrGeneral(value, ','), "24,9");
}

TEST(FloatToStrGeneralTest, MatchesReferenceDigitsAcrossTheRange) {
  // "1.23450000000000e-07" -> "1,2345E-7"
  const auto reference = [](long double value) {
    // 14 decimals after the first digit make the fifteen significant digits of the general format.
    const std::string text = ToChars(value, std::chars_format::scientific, 14);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    // A mantissa whose decimals were all zeros has only its point left, as in "1.", which has to
    // go too.
    if (mantissa.back() == '.') mantissa.pop_back();
    // Going through stoi drops the plus sign and the leading zeros of the exponent: "-07" becomes
    // "-7" and "+20" becomes "20".
    return WithSeparator(mantissa, ',') + "E" + std::to_string(std::stoi(text.substr(e + 1)));
  };
  std::mt19937_64 random(7);
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const long double value = RandomExtended(random);
    const std::string text = FloatToStrGeneral(value, ',');
    if (text.find('E') == std::string::npos) continue;  // fixed form, checked above
    EXPECT_EQ(text, reference(value));
    ++checked;
  }
  // Makes sure the skip above has not emptied the test. The fixed form covers some 20 of nearly
  // 9900 powers of ten, so only a few of the 3000 values should be left out.
  EXPECT_GT(checked, 2900);
}

// ----------------------------------------------------------- fixed format

TEST(FormatFixed2Test, FormatsTwoDecimals) {
  // Rounding looks at the stored value, not at the literal: 0.125 is held exactly and is a real
  // tie, which goes to the even 0,12, while 2.675 is held a little too low and goes down. The sign
  // is dropped when the digits shown are all zero. Large values keep the fixed form, with no
  // exponent.
  const struct {
    long double value;
    char separator;
    std::string expected;
  } cases[] = {
      {25.0L, ',', "25,00"},
      {0.0L, ',', "0,00"},
      {-0.0L, ',', "0,00"},
      {2.8e-18L, ',', "0,00"},
      {-2.8e-18L, ',', "0,00"},  // no "-0,00" for a value that rounds to zero
      {-0.004L, ',', "0,00"},
      {-0.05L, ',', "-0,05"},
      {24.9L, ',', "24,90"},
      {24.9L, '.', "24.90"},
      {0.006L, ',', "0,01"},
      {0.125L, ',', "0,12"},  // exact halves go to the even neighbour
      {0.375L, ',', "0,38"},
      {2.675L, ',', "2,67"},  // stored just below the half
      {0.995L, ',', "1,00"},  // stored just above the half
      {999.999L, ',', "1000,00"},
      {-1.005L, ',', "-1,00"},
      {1e20L, ',', "100000000000000000000,00"},
      {std::numeric_limits<long double>::infinity(), ',', "INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed2(c.value, c.separator), c.expected) << c.expected;
  }
}

TEST(FormatFixed2Test, MatchesReferenceDigits) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> magnitude(-12, 12);
  for (int i = 0; i < 2000; ++i) {
    // The power of ten is drawn, not the value, so small and large magnitudes come up equally
    // often between 1E-12 and 1E12.
    const long double value = std::pow(10.0L, magnitude(random)) * ((random() & 1) != 0 ? -1 : 1);
    const std::string expected = WithSeparator(ToChars(value, std::chars_format::fixed, 2), ',');
    if (expected == "-0.00" || expected == "-0,00") continue;  // shown without sign, see above
    EXPECT_EQ(FormatFixed2(value, ','), expected);
  }
}

// ------------------------------------------------------------- rounding

TEST(RoundingTest, RoundsHalvesToEven) {
  // Ties go to the even neighbour on both sides of zero. 4503599627370497.5 needs 54 bits, one
  // more than a double has, so it comes out right only if the value stays extended. The last two
  // cases are the ends of int64_t.
  const struct {
    long double value;
    int64_t expected;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {0.498L, 0},
      {0.513L, 1},
      {-0.513L, -1},
      {132.0L / 265, 0},
      {136.0L / 265, 1},
      {0.49999999999999999995L, 0},  // just below the half, must not round up
      {4503599627370497.5L, 4503599627370498},
      {9223372036854775807.0L, 9223372036854775807},
      {-9223372036854775808.0L, std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << static_cast<double>(c.value);
  }
}

TEST(RoundingTest, RejectsWhatFitsNoInteger) {
  // The first two lie just one past each end of int64_t, and extended precision holds both
  // exactly, so the limits are tested without rounding.
  for (long double value : {9223372036854775808.0L, -9223372036854775809.0L, 1e30L,
                            std::numeric_limits<long double>::infinity(),
                            std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_EQ(FailureMessage([&] { RoundHalfEven(value); }), "Invalid floating point operation")
        << static_cast<double>(value);
  }
}

TEST(RoundingTest, TruncatesTowardZeroInExtendedPrecision) {
  // The result is a long double, so unlike RoundHalfEven this has no integer limit, and 1e30 comes
  // back unchanged.
  const struct {
    long double value;
    long double expected;
  } cases[] = {
      {2.7L, 2.0L},
      {-2.7L, -2.0L},
      {0.999L, 0.0L},
      {1e30L, 1e30L},
      {4503599627370497.5L, 4503599627370497.0L},  // beyond double precision
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncTowardZero(c.value), c.expected) << static_cast<double>(c.value);
  }
}

// The whole part through TruncTowardZero, kept when it fits 32 bits: what
// TryTruncToInt32 must agree with.
std::optional<int32_t> TruncatedWithinInt32(long double value) {
  const long double whole = TruncTowardZero(value);
  // Written as a negated range test so that NaN, for which both comparisons are false, also gives
  // no value. It looks at the whole part, so 2147483647.9 still fits.
  if (!(whole >= std::numeric_limits<int32_t>::min() &&
        whole <= std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<int32_t>(whole);
}

// Turns the flag and output parameter into an optional, so one comparison covers both whether the
// value fits and what it is.
std::optional<int32_t> TryTruncated(long double value) {
  int32_t result = 0;
  if (!TryTruncToInt32(value, result)) return std::nullopt;
  return result;
}

TEST(RoundingTest, TruncatesIntoInt32AsTheExtendedTruncationDoes) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // Whole numbers where the truncation changes, or 32 bits end, or double
  // precision ends: each with its nearest extended neighbours and halves.
  const long double wholes[] = {0,          1,           2,           40,
                                1000,       2147483646,  2147483647,  2147483648.0L,
                                16777216,   1LL << 53,   1LL << 62,   -1,
                                -40,        -2147483647, -2147483648.0L, -2147483649.0L};
  std::vector<long double> values = {kInfinity, -kInfinity,
                                     std::numeric_limits<long double>::quiet_NaN(),
                                     std::numeric_limits<long double>::denorm_min(),
                                     -std::numeric_limits<long double>::denorm_min(),
                                     std::numeric_limits<long double>::max(), -0.0L,
                                     0.49999999999999999995L, 2147483647.9999999995L,
                                     -2147483648.9999999995L};
  for (const long double whole : wholes) {
    // The neighbours lie just inside and just outside each whole number, where a truncation that
    // rounds first would give itself away; -whole adds the same number on the other side of zero.
    for (const long double value :
         {whole, std::nextafter(whole, kInfinity), std::nextafter(whole, -kInfinity),
          whole + 0.5L, whole - 0.5L, -whole}) {
      values.push_back(value);
    }
  }
  // Anywhere near the range, and values close to a whole number in it.
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    // Reaches to 2^32 on both sides, twice as far as int32_t or more, so values that fit and
    // values that do not both come up often.
    const long double near = static_cast<long double>(
        std::uniform_int_distribution<int64_t>(-(int64_t{1} << 32), int64_t{1} << 32)(random));
    const int scale = std::uniform_int_distribution<int>(60, 130)(random);
    // The shifted number is below 2^63, so the offset stays below 8 at scale 60 and below 2^-67 at
    // scale 130. Most values therefore lie very close to a whole number.
    const long double offset = std::ldexp(static_cast<long double>(random() >> 1), -scale);
    values.push_back(near + ((random() & 1) != 0 ? offset : -offset));
    // Adds a value of any magnitude, which is mostly far too large for 32 bits or far below 1.
    values.push_back(RandomExtended(random));
  }
  for (const long double value : values) {
    EXPECT_EQ(TryTruncated(value), TruncatedWithinInt32(value)) << static_cast<double>(value);
  }
}

// ------------------------------------------------------------- division

TEST(CheckedDivideTest, DividesOrNamesTheFault) {
  constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // A zero divisor is named as such for any numerator that is neither zero nor NaN, infinity
  // included. 0 / 0, infinity / infinity and NaN on either side are invalid operations, and NaN /
  // 0 belongs to these, so NaN takes precedence over the zero divisor.
  const struct {
    long double numerator;
    long double denominator;
    std::string failure;
  } failing[] = {
      {1.0L, 0.0L, "Floating point division by zero"},
      {-1.0L, 0.0L, "Floating point division by zero"},
      {1.0L, -0.0L, "Floating point division by zero"},
      {kInfinity, 0.0L, "Floating point division by zero"},
      {0.0L, 0.0L, "Invalid floating point operation"},
      {-0.0L, 0.0L, "Invalid floating point operation"},
      {kNan, 1.0L, "Invalid floating point operation"},
      {1.0L, kNan, "Invalid floating point operation"},
      {kNan, 0.0L, "Invalid floating point operation"},
      {kInfinity, kInfinity, "Invalid floating point operation"},
  };
  for (const auto& c : failing) {
    EXPECT_EQ(FailureMessage([&] { CheckedDivide(c.numerator, c.denominator); }), c.failure)
        << static_cast<double>(c.numerator) << " / " << static_cast<double>(c.denominator);
  }
  // The quotient must equal the extended one to the last bit; a result rounded to double would
  // differ for 1 / 3.
  EXPECT_EQ(CheckedDivide(1.0L, 3.0L), 1.0L / 3.0L);
  EXPECT_EQ(CheckedDivide(0.0L, 5.0L), 0.0L);
  EXPECT_EQ(CheckedDivide(-6.0L, 0.5L), -12.0L);
}

}  // namespace
}  // namespace base
