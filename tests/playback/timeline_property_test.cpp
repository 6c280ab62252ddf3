// The timeline against the scheduler it replaced: for every script of the
// reader fuzz corpus and for seeded random scripts, under many settings,
// `telvora-cue schedule` (the model on the timeline) prints the same cues
// at the same milliseconds, and the same report rows, as the relative chain.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cue_tool.h"
#include "relative_chain.h"

namespace telvora::testing {
namespace {

namespace fs = std::filesystem;

struct Settings {
  const char* fps;
  const char* delay;
  const char* hold;
  const char* speed;
};

constexpr Settings kSettings[] = {
    {"25", "30", "10", "0"},   {"23.976", "0", "0", "0"}, {"50", "5", "30", "5"},
    {"0.5", "30", "10", "-10"}, {"100", "0", "1", "10"},  {"25", "300", "0", "-3"},
};

std::string TimelineTable(const cli::ScheduleOptions& options) {
  std::ostringstream out;
  std::ostringstream err;
  cli::Schedule(options, out, err);
  EXPECT_EQ(err.str(), "") << options.file;
  // Both stop looking after 48 virtual hours; only the table is compared.
  std::string table;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("#")) table += line + "\n";
  }
  return table;
}

void ExpectSameTables(const std::string& file, const std::string& what) {
  for (const Settings& s : kSettings) {
    cli::ScheduleOptions options;
    options.file = file;
    options.fps = s.fps;
    options.delay = s.delay;
    options.hold = s.hold;
    options.speed = s.speed;
    ASSERT_EQ(TimelineTable(options), RelativeChainTable(options))
        << what << " at fps " << s.fps << ", delay " << s.delay << ", hold " << s.hold
        << ", speed " << s.speed;
  }
}

TEST(TimelineProperty, EveryScriptOfTheFuzzCorpusPlaysAsTheRelativeChainDid) {
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(TELVORA_FUZZ_CORPUS)) {
    ExpectSameTables(entry.path().string(), entry.path().filename().string());
    ++files;
  }
  EXPECT_GT(files, 0);
}

// MicroDVD and SubRip scripts with gaps of every size, cues out of order,
// overlaps, blank and broken lines and times past any timer.
std::string RandomScript(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string text;
  const int cues = pick(0, 40);
  if (pick(0, 1) == 0) {
    int64_t frame = pick(0, 500);
    for (int i = 0; i < cues; ++i) {
      switch (pick(0, 12)) {
        case 0: text += "\r\n"; continue;
        case 1: text += "{x}{10}broken\r\n"; continue;
        case 2: frame = pick(0, 100); break;                    // back in time
        case 3: frame += int64_t{pick(0, 2'000'000'000)}; break;  // a huge gap
        default: frame += pick(0, 400);
      }
      const int64_t end = frame + pick(-20, 300);
      text += "{" + std::to_string(frame) + "}{" + std::to_string(end) + "}line " +
              std::to_string(i) + (pick(0, 3) == 0 ? "|second" : "") + "\r\n";
    }
  } else {
    int64_t ms = pick(0, 20'000);
    const auto stamp = [](int64_t t) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld,%03lld",
                    static_cast<long long>(t / 3'600'000), static_cast<long long>(t / 60'000 % 60),
                    static_cast<long long>(t / 1000 % 60), static_cast<long long>(t % 1000));
      return std::string(buffer);
    };
    for (int i = 0; i < cues; ++i) {
      switch (pick(0, 10)) {
        case 0: ms = pick(0, 5000); break;
        case 1: ms += int64_t{pick(0, 90'000'000)}; break;
        default: ms += pick(0, 8000);
      }
      const int64_t end = std::max<int64_t>(0, ms + pick(-500, 6000));
      text += std::to_string(i + 1) + "\r\n" + stamp(ms) + " --> " + stamp(end) + "\r\ncue " +
              std::to_string(i) + "\r\n\r\n";
    }
  }
  return text;
}

TEST(TimelineProperty, SeededRandomScriptsPlayAsTheRelativeChainDid) {
  const fs::path file = fs::temp_directory_path() /
                        ("telvora_timeline_property_" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".sub");
  std::mt19937 random(20261216);
  for (int i = 0; i < 200; ++i) {
    const std::string script = RandomScript(random);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
    ExpectSameTables(file.string(), "random script " + std::to_string(i) + ":\n" + script);
  }
  fs::remove(file);
}

}  // namespace
}  // namespace telvora::testing
