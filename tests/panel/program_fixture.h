#pragma once
// The whole program on the headless backend, its windows created in order,
// with a script opened through the real Open command when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/program.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace telvora::testing {

class ProgramFixture : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  Program program{app, {}};
  TForm1& panel = program.panel();
  TForm2& overlay = program.overlay();
  Playback& playback = program.playback();

  ~ProgramFixture() override {
    if (!script_.empty()) std::filesystem::remove(script_);
  }

  void Open(const std::string& content = "{100}{150}A\r\n{200}{250}B\r\n") {
    script_ = (std::filesystem::temp_directory_path() /
               ("telvora_panel_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sub"))
                  .string();
    std::ofstream(script_, std::ios::binary) << content;
    backend.open_dialog_answers.push_back(script_);
    panel.Button1Click();
  }
  std::string Flags() const { return playback.flags().Table(); }
  // The centre of a control, in its form's client coordinates.
  static ui::Point CentreOf(const ui::Control& c) {
    return {c.bounds().left + c.bounds().width / 2, c.bounds().top + c.bounds().height / 2};
  }

 private:
  std::string script_;
};

}  // namespace telvora::testing
