// The text a failure's report shows.
#include "base/failure.h"

#include <gtest/gtest.h>

namespace {

// A full stop is added when the last byte's code is above that of '.' (0x2E): '/' is 0x2F and gets
// one, ',' and '-' lie below. \xE9 counts as 233, not as a negative char; empty text stays empty.
TEST(FailureReportText, AddsAFullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Cannot open file x", "Cannot open file x."},
      {"'' is not a valid integer value", "'' is not a valid integer value."},
      {"Already done.", "Already done."},
      {"Ends in a comma,", "Ends in a comma,"},
      {"Ends in a dash-", "Ends in a dash-"},
      {"Ends in a slash/", "Ends in a slash/."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"", ""},
      {"Ends in \xE9", "Ends in \xE9."},
  };
  for (const auto& c : cases) EXPECT_EQ(base::FailureReportText(c.message), c.shown) << c.message;
}

}  // namespace
