// The entry points' common sequence, on the headless backend: what is
// answered where, when the program is built, and how a failure is reported.
#include "shell/program_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "ui/headless/headless_backend.h"

namespace telvora {
namespace {

// No session to share here: a small stand-in that answers as told and
// records what it was asked.
class RecordedSingleCopy : public ui::SingleCopy {
 public:
  explicit RecordedSingleCopy(bool running, std::vector<std::string>& handed, bool& listening)
      : running_(running), handed_(handed), listening_(listening) {}
  bool HandToRunningCopy(const std::string& script_path) override {
    handed_.push_back(script_path);
    return running_;
  }
  void Listen(std::function<void(const std::string&)> receiver) override {
    listening_ = receiver != nullptr;
  }

 private:
  bool running_;
  std::vector<std::string>& handed_;
  bool& listening_;
};

enum class Answers { kOnConsole, kInWindow };

class ProgramStartTest : public ::testing::TestWithParam<Answers> {
 protected:
  // Each part records its call; the backend's message boxes and loop are
  // read while it lives (it goes with the routine).
  ProgramStart Start() {
    ProgramStart start;
    start.arguments = [this] {
      if (arguments_failure) throw base::Failure(*arguments_failure);
      return arguments;
    };
    if (GetParam() == Answers::kOnConsole) {
      start.answer_on_console = [this](const CommandLine& line) {
        EXPECT_EQ(backends_made, 0) << "answered with a backend up";
        answered.push_back(line.action);
      };
    } else {
      start.answer_in_window = [this](ui::Backend& backend, const CommandLine& line) {
        EXPECT_EQ(&backend, backend_) << "answered through another backend";
        answered.push_back(line.action);
      };
    }
    start.create_backend = [this] {
      ++backends_made;
      auto backend = std::make_unique<ui::headless::HeadlessBackend>();
      backend->while_message_box = [this](const ui::MessageBoxRequest& box) {
        boxes.push_back(box.caption + ": " + box.text);
      };
      backend->loop_body = [this, raw = backend.get()] { hooks_in_loop = raw->hooks_installed; };
      backend_ = backend.get();
      return std::unique_ptr<ui::Backend>(std::move(backend));
    };
    start.claim_single_copy = [this](ui::Backend& backend) -> std::unique_ptr<ui::SingleCopy> {
      EXPECT_EQ(&backend, backend_);
      if (claim_failure) throw base::Failure(*claim_failure);
      return std::make_unique<RecordedSingleCopy>(copy_running, handed, listening);
    };
    return start;
  }

  // What the test sets.
  std::vector<std::string> arguments;
  std::optional<std::string> arguments_failure;
  std::optional<std::string> claim_failure;
  bool copy_running = false;
  // What the test reads.
  std::vector<CommandLine::Action> answered;
  std::vector<std::string> boxes;
  std::vector<std::string> handed;
  bool listening = false;
  int backends_made = 0;
  std::optional<int> hooks_in_loop;  // set when the event loop ran

 private:
  ui::Backend* backend_ = nullptr;
};

TEST_P(ProgramStartTest, HelpVersionAndARefusalAreAnsweredAndNothingRuns) {
  const struct {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    int exit_code;
  } cases[] = {
      {{"--help"}, CommandLine::Action::kHelp, 0},
      {{"--version"}, CommandLine::Action::kVersion, 0},
      {{"--frobnicate"}, CommandLine::Action::kRefuse, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    arguments = c.arguments;
    answered.clear();
    backends_made = 0;
    EXPECT_EQ(StartAndReport(Start()), c.exit_code);
    EXPECT_EQ(answered, std::vector<CommandLine::Action>{c.action});
    // A console answer needs no display: no backend at all.
    EXPECT_EQ(backends_made, GetParam() == Answers::kOnConsole ? 0 : 1);
    EXPECT_TRUE(handed.empty()) << "the session was claimed";
    EXPECT_FALSE(hooks_in_loop.has_value()) << "the program ran";
  }
}

TEST_P(ProgramStartTest, TheFirstCopyBuildsTheProgramListensAndRuns) {
  EXPECT_EQ(StartAndReport(Start()), 0);
  EXPECT_EQ(handed, std::vector<std::string>{""}) << "no script: the running copy comes forward";
  EXPECT_TRUE(listening);
  EXPECT_EQ(hooks_in_loop, 1) << "the program with its panel ran its loop";
  EXPECT_TRUE(boxes.empty());
}

TEST_P(ProgramStartTest, ALaterCopyHandsItsScriptOverAndEnds) {
  copy_running = true;
  for (const auto& [given, sent] : {std::pair<std::vector<std::string>, std::string>{{}, ""},
                                    {{"film.srt"}, "film.srt"}}) {
    arguments = given;
    handed.clear();
    EXPECT_EQ(StartAndReport(Start()), 0);
    EXPECT_EQ(handed, std::vector<std::string>{sent});
    EXPECT_FALSE(listening);
    EXPECT_FALSE(hooks_in_loop.has_value()) << "the program was built";
  }
}

// A failure that escapes start-up is reported as any other (the message with
// "." added, the title as caption: none yet before the program sets it) and
// ends the run with exit code 1.
TEST_P(ProgramStartTest, AFailureOfStartUpIsReportedAndEndsTheRun) {
  claim_failure = "The session cannot be claimed: Permission denied";
  EXPECT_EQ(StartAndReport(Start()), 1);
  EXPECT_EQ(boxes,
            std::vector<std::string>{": The session cannot be claimed: Permission denied."});
  EXPECT_FALSE(hooks_in_loop.has_value());
}

// Read through the backend, a command line the system cannot give is
// reported in the window. (On a console the arguments are argv: nothing to fail.)
class ProgramStartInWindowTest : public ProgramStartTest {};

TEST_P(ProgramStartInWindowTest, AnUnreadableCommandLineIsReported) {
  arguments_failure = "The command line cannot be read";
  EXPECT_EQ(StartAndReport(Start()), 1);
  EXPECT_EQ(boxes, std::vector<std::string>{": The command line cannot be read."});
  EXPECT_TRUE(answered.empty());
  EXPECT_TRUE(handed.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ProgramStartTest,
                         ::testing::Values(Answers::kOnConsole, Answers::kInWindow),
                         [](const ::testing::TestParamInfo<Answers>& param) {
                           return param.param == Answers::kOnConsole ? "OnConsole" : "InWindow";
                         });

INSTANTIATE_TEST_SUITE_P(Answers, ProgramStartInWindowTest, ::testing::Values(Answers::kInWindow),
                         [](const ::testing::TestParamInfo<Answers>&) { return "InWindow"; });

}  // namespace
}  // namespace telvora
