// telvora-cue.exe as a user runs it on Windows, on a script in a folder the
// ANSI code page cannot name: the path arrives whole through the wide
// command line, and the cues come out in UTF-8.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/win32/child_process.h"
#include "tests/support/win32/scratch_folder.h"

namespace {

using telvora::testing::FinishedProgram;
using telvora::testing::FitsAnsiCodePage;
using telvora::testing::OwnFolder;
using telvora::testing::RunToEnd;
using telvora::testing::ScratchFolder;

// The output's lines, without the console's carriage returns.
std::vector<std::string> Lines(const std::string& output) {
  // Reading by lines gives no extra empty entry after the last line end, so the expected lists
  // hold just the lines written.
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs the built program as a process of its own, so its command line and output pass through
// Windows, which calling Main in the test would not show.
class CueToolOnWindowsTest : public ::testing::Test {
 protected:
  // The folder is declared before the script because members are made in this order and the script
  // is written into it.
  ScratchFolder folder{"telvora_Películas_Фильм_"};
  const std::string script = folder.Write(
      "Café Ωμέγα.srt",
      "\xEF\xBB\xBF"
      "1\r\n00:00:04,000 --> 00:00:06,000\r\n¿Qué tal? Фильм\r\n\r\n"
      "2\r\n00:00:08,000 --> 00:00:09,500\r\nΩμέγα\r\n");
  // The program is looked for in the test's own folder, so both must be built into the same one.
  const std::string tool = OwnFolder() + "telvora-cue.exe";

  // Were the script not written, or its path within the ANSI code page, the tests would say
  // nothing about wide paths; a failed check here keeps their bodies from running.
  void SetUp() override {
    ASSERT_FALSE(script.empty());
    ASSERT_FALSE(FitsAnsiCodePage(script));
  }
};

TEST_F(CueToolOnWindowsTest, LintReadsTheScriptByItsName) {
  const FinishedProgram lint = RunToEnd(tool, {"lint", script});
  // The exit code means something only once the program has ended.
  ASSERT_TRUE(lint.finished);
  EXPECT_EQ(lint.exit_code, 0u) << lint.output;
  EXPECT_EQ(Lines(lint.output),
            (std::vector<std::string>{"lines: 2", "encoding: utf-8", "format: subrip"}));
}

TEST_F(CueToolOnWindowsTest, ScheduleTimesTheCuesAndWritesTheirTextInUtf8) {
  const FinishedProgram schedule = RunToEnd(tool, {"schedule", script});
  ASSERT_TRUE(schedule.finished);
  EXPECT_EQ(schedule.exit_code, 0u) << schedule.output;
  EXPECT_EQ(Lines(schedule.output), (std::vector<std::string>{
                                        "cue\tshow_ms\thide_ms\ttext",
                                        "0\t7000\t10000\t¿Qué tal? Фильм",
                                        "1\t11000\t13500\tΩμέγα",
                                    }));
}

TEST_F(CueToolOnWindowsTest, MissingFileIsNamedWholeInTheMessage) {
  // The folder exists and only the file is missing, so the message has to carry the whole path
  // through unchanged.
  const std::string missing = folder.path() + "Ничего.srt";
  const FinishedProgram lint = RunToEnd(tool, {"lint", missing});
  ASSERT_TRUE(lint.finished);
  EXPECT_EQ(lint.exit_code, 2u);
  EXPECT_NE(lint.output.find(missing), std::string::npos) << lint.output;
}

}  // namespace
