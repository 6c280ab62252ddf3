// telvora-cue on real files: the lint report and the timing table.
#include "cli/cue_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace telvora::cli {
namespace {

class CueToolTest : public ::testing::Test {
 protected:
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("telvora_cue_" + std::to_string(::testing::UnitTest::GetInstance()
                                                                     ->current_test_info()
                                                                     ->line()) +
                                 ".sub");
  std::ostringstream out;
  std::ostringstream err;

  ~CueToolTest() override { std::filesystem::remove(path_); }
  std::string Write(const std::string& content) {
    std::ofstream(path_, std::ios::binary) << content;
    return path_.string();
  }
  int Run(std::vector<std::string> args) { return Main(args, out, err); }
};

TEST_F(CueToolTest, ScheduleOfTheTwoCueExample) {
  const std::string file = Write("{100}{150}A\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", file}), 0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tA\n"
            "1\t11000\t14000\tB\n");
}

TEST_F(CueToolTest, ScheduleTakesTheSettingsAndEscapesTheText) {
  const std::string file = Write("{100}{150}a|b\tc\\d\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", "--fps", "50", "--delay", "0", "--hold", "30", "--speed", "5",
                 file}),
            0);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t2000\t3500\ta\\nb\\tc\\\\d\n"
            "1\t3500\t7500\tB\n");
}

TEST_F(CueToolTest, ScheduleAcceptsEitherDecimalPoint) {
  const std::string file = Write("{100}{150}A\r\n");
  for (const char* fps : {"12.5", "12,5"}) {
    out.str("");
    EXPECT_EQ(Run({"schedule", "--fps", fps, "--delay", "0", file}), 0);
    EXPECT_EQ(out.str(), "cue\tshow_ms\thide_ms\ttext\n0\t8000\t13000\tA\n") << fps;
  }
}

TEST_F(CueToolTest, ScheduleReportsFailuresAsRows) {
  const std::string file = Write("{100}{150}A\r\n\r\n{200}{250}B\r\n");
  EXPECT_EQ(Run({"schedule", file}), 1);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "0\t7000\t10000\tA\n"
            "!\t7000\t-\t'' is not a valid integer value.\n"
            "2\t11000\t14000\tB\n");
}

TEST_F(CueToolTest, ScheduleThatCannotStartIsStillPlayingAfterTwoDays) {
  const std::string file = Write("not a cue\r\n");
  EXPECT_EQ(Run({"schedule", file}), 3);
  EXPECT_EQ(out.str(),
            "cue\tshow_ms\thide_ms\ttext\n"
            "!\t0\t-\t'' is not a valid integer value.\n"
            "# still playing after 48 h\n");
}

TEST_F(CueToolTest, LintListsEveryLineThatWouldFail) {
  const std::string file = Write("{1}{2}ok\r\n\r\n{x}{2}t\r\n{1}{2 }t\r\n{3}{4}ok\r\n");
  EXPECT_EQ(Run({"lint", file}), 1);
  EXPECT_EQ(out.str(),
            "lines: 5\n"
            "2: '' is not a valid integer value\n"
            "3: 'x' is not a valid integer value\n"
            "4: '2 ' is not a valid integer value\n");
}

TEST_F(CueToolTest, BundledSampleIsClean) {
  EXPECT_EQ(Run({"lint", TELVORA_SAMPLE_SCRIPT}), 0);
  EXPECT_EQ(out.str(), "lines: 9\n");
  out.str("");
  EXPECT_EQ(Run({"schedule", TELVORA_SAMPLE_SCRIPT}), 0);
  EXPECT_NE(out.str().find("8\t"), std::string::npos) << out.str();
}

TEST_F(CueToolTest, LintOfAGoodScriptCountsLikeThePanel) {
  EXPECT_EQ(Run({"lint", Write("{1}{2}a\r\n{3}{4}b\r\n")}), 0);
  EXPECT_EQ(out.str(), "lines: 2\n");
}

TEST_F(CueToolTest, UnreadableFileAndBadArgumentsExitWithTwo) {
  EXPECT_EQ(Run({"lint", "/no/such/file.sub"}), 2);
  EXPECT_EQ(err.str(), "Cannot open file /no/such/file.sub.\n");
  EXPECT_EQ(Run({"schedule", "/no/such/file.sub"}), 2);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"lint"}, {"play", "x"}, {"schedule"}, {"schedule", "--fps", "abc", "f"},
           {"schedule", "--speed", "fast", "f"}, {"schedule", "--bogus", "f"}}) {
    EXPECT_EQ(Run(args), 2);
  }
}

}  // namespace
}  // namespace telvora::cli
