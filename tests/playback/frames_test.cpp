// The quick conversions a script's lines are timed with give exactly what
// the step-by-step checked ones give: the same milliseconds, the same
// failures with the same messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "playback/frames.h"

namespace telvora {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// "ok <ms>" or "fails <message>", the message taken when asked for.
using Conversion = bool (*)(long double fps, int64_t value, int64_t delay, int32_t& ms,
                            std::string* failure);

std::string Outcome(Conversion convert, long double fps, int64_t value, int64_t delay,
                    bool with_message) {
  // Both sides start from the same odd value, so a conversion that reports success without writing
  // ms shows up as "ok -7". On failure ms is left out of the text and is not compared.
  int32_t ms = -7;
  std::string failure;
  if (convert(fps, value, delay, ms, with_message ? &failure : nullptr)) {
    return "ok " + std::to_string(ms);
  }
  return "fails " + failure;
}

struct Pair {
  const char* name;
  Conversion quick;
  Conversion checked;
};

// The lambdas capture nothing, which is what lets them turn into plain function pointers. "frames"
// and "scaled" take no delay and leave that argument unnamed, so for them the delay changes
// nothing.
const Pair kPairs[] = {
    {"frames",
     [](long double fps, int64_t frames, int64_t, int32_t& ms, std::string* failure) {
       return TryFramesToMs(frames, fps, ',', ms, failure);
     },
     [](long double fps, int64_t frames, int64_t, int32_t& ms, std::string* failure) {
       return CheckedFramesToMs(frames, fps, ',', ms, failure);
     }},
    {"first cue",
     [](long double fps, int64_t frames, int64_t delay, int32_t& ms, std::string* failure) {
       return TryFirstCueDelayMs(frames, fps, delay, ',', ms, failure);
     },
     [](long double fps, int64_t frames, int64_t delay, int32_t& ms, std::string* failure) {
       return CheckedFirstCueDelayMs(frames, fps, delay, ',', ms, failure);
     }},
    {"scaled",
     [](long double fps, int64_t ms_in, int64_t, int32_t& ms, std::string* failure) {
       return TryScaledMs(ms_in, fps, ',', ms, failure);
     },
     [](long double fps, int64_t ms_in, int64_t, int32_t& ms, std::string* failure) {
       return CheckedScaledMs(ms_in, fps, ',', ms, failure);
     }},
    {"first scaled",
     [](long double fps, int64_t ms_in, int64_t delay, int32_t& ms, std::string* failure) {
       return TryFirstScaledDelayMs(ms_in, fps, delay, ',', ms, failure);
     },
     [](long double fps, int64_t ms_in, int64_t delay, int32_t& ms, std::string* failure) {
       return CheckedFirstScaledDelayMs(ms_in, fps, delay, ',', ms, failure);
     }},
};

// Fails the test when a quick conversion and its checked one disagree;
// returns how many agreeing cases succeeded.
int ExpectSameOutcomes(long double fps, int64_t value, int64_t delay) {
  int succeeded = 0;
  for (const Pair& pair : kPairs) {
    // Without a message the failure pointer is null, and the two must still agree on success and
    // on ms; a failure then compares as the bare "fails ".
    for (const bool with_message : {false, true}) {
      const std::string quick = Outcome(pair.quick, fps, value, delay, with_message);
      const std::string checked = Outcome(pair.checked, fps, value, delay, with_message);
      if (quick != checked) {
        // At the default 6 digits the rates just beside 25 would print as 25; 21 digits tell
        // neighbouring 80-bit extended values apart.
        std::ostringstream where;
        where.precision(21);
        where << pair.name << ": fps " << fps << ", value " << value << ", delay " << delay;
        ADD_FAILURE() << where.str() << ": quick " << quick << ", checked " << checked;
        return succeeded;
      }
      succeeded += quick.starts_with("ok") ? 1 : 0;
    }
  }
  return succeeded;
}

TEST(QuickConversionTest, AgreesWithTheCheckedOneOnAwkwardValues) {
  const long double rates[] = {
      25, 23.976L, 29.97L, 24, 30, 50, 59.94L, 1000, 3, 1.0L / 3, 0.001L, 1e-300L, 7e-4933L,
      std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::max(),
      1e300L, kInfinity, -kInfinity, -25, 0, -0.0L, std::numeric_limits<long double>::quiet_NaN(),
      // Just beside the common rates, where truncation is most fragile.
      std::nextafter(25.0L, 0.0L), std::nextafter(25.0L, kInfinity),
      std::nextafter(23.976L, 0.0L), std::nextafter(23.976L, kInfinity)};
  // Several values sit on either side of where int32_t overflows. At 25 fps a frame lasts 40 ms,
  // so 53687091 frames make 2147483640 ms, which still fits, and 53687092 make 2147483680, which
  // does not. Likewise 2147483 and 2147484 straddle the limit when multiplied by 1000.
  const int64_t values[] = {0,          1,           -1,          24,          25,
                            1001,       1500,        -100,        53687091,    53687092,
                            2147483,    2147484,     2147483647,  2147483648,  -2147483648,
                            -2147483649, 4294967296, 85899345,    85899346,    1LL << 40,
                            -(1LL << 40), 1LL << 62,  std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  // Multiplied by 100, 21474836 gives 2147483600 and still fits int32_t, while 21474837 gives
  // 2147483700 and does not.
  const int64_t delays[] = {0, 1, 5, 30, -1, -30, 21474836, 21474837, 2147483647, -2147483648,
                            1LL << 60};
  int succeeded = 0;
  for (const long double fps : rates) {
    for (const int64_t value : values) {
      for (const int64_t delay : delays) succeeded += ExpectSameOutcomes(fps, value, delay);
    }
  }
  EXPECT_GT(succeeded, 0);  // the table reaches the quick way, not only failures
}

TEST(QuickConversionTest, AgreesWithTheCheckedOneOnASeededSweep) {
  // The fixed seed makes a failing case come back on the next run. The cases share this one
  // engine, so one draw more or less changes those after it.
  std::mt19937_64 random(2024);
  const auto any = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const long double usual_rates[] = {25, 23.976L, 29.97L, 24, 30, 50, 60, 59.94L, 0.001L};
  int succeeded = 0;
  for (int i = 0; i < 100000; ++i) {
    long double fps = 0;
    switch (i % 3) {
      // Multiples of 3 get here, so i % 9 would pick just entries 0, 3 and 6; dividing by 3 first
      // walks through the nine in turn: i = 0, 3, 6 give 0, 1, 2.
      case 0: fps = usual_rates[i / 3 % std::size(usual_rates)]; break;
      case 1:  // a rate the arrows reach: hundredths from 0,01 to 200
        fps = static_cast<long double>(any(1, 20000)) / 100;
        break;
      default:  // any positive extended value from about 1e-6 to 1e6
        // Setting the top bit puts the integer between 2^63 and 2^64, so the exponent decides the
        // size: -83 gives 2^-20 or a little more, -43 stays under 2^21. The other 63 bits stay
        // random.
        fps = std::ldexp(static_cast<long double>(random() | (uint64_t{1} << 63)),
                         static_cast<int>(any(-83, -43)));
        break;
    }
    // Frame counts and times of real scripts, and some far beyond.
    const int64_t value = i % 5 == 0 ? any(-(int64_t{1} << 36), int64_t{1} << 36)
                                     : any(-300000, 3000000);
    // 3, 5 and 7 share no factor, so each kind of rate meets each kind of value and delay within
    // 105 rounds. The wide range ends at 2^31, one past what int32_t holds.
    const int64_t delay = i % 7 == 0 ? any(-(int64_t{1} << 31), int64_t{1} << 31) : any(0, 600);
    succeeded += ExpectSameOutcomes(fps, value, delay);
  }
  // A round makes 8 comparisons, four pairs with and without a message, so of 800000 more than one
  // in eight has to succeed.
  EXPECT_GT(succeeded, 100000);
}

}  // namespace
}  // namespace telvora
