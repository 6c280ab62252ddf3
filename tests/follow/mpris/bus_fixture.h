#pragma once
// Each test's own session bus and folder, removed after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/players/media_peers.h"
#include "tests/support/players/private_session_bus.h"

namespace telvora::testing {

class PrivateBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("telvora-mpris");
    bus_ = std::make_unique<PrivateSessionBus>(folder_);
  }
  void TearDown() override {
    bus_.reset();
    std::filesystem::remove_all(folder_);
  }
  // One tone file for the whole run (written once; sox takes a second).
  static std::string Tone() {
    const char* cache = std::getenv("TELVORA_TONE_FILE");
    return ToneFile(cache && *cache ? cache : "/tmp/telvora-test-tone-3600s.wav");
  }

  std::string folder_;
  std::unique_ptr<PrivateSessionBus> bus_;
};

}  // namespace telvora::testing
