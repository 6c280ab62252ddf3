// libFuzzer target for what mpv's IPC server sends: bytes cut into chunks
// at random, fed to the mpv source (line cutting, JSON reading, the state
// it keeps), with the user's commands and the clock moving in between.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "follow/mpv/mpv_protocol.h"
#include "follow/mpv/mpv_source.h"
#include "tests/follow/mpv/fake_ipc_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto fake = std::make_unique<follow::testing::FakeIpcLink>();
  follow::testing::FakeIpcLink* link = fake.get();
  link->listening = true;
  follow::MpvSource source("/tmp/fuzz.sock", std::move(fake));
  const std::string id = source.player_id();
  source.OnReport = [](const std::string&, const follow::PlayerReport& report) {
    if (report.rate && !(*report.rate > 0)) __builtin_trap();
  };
  source.Watch(id);
  link->Advance(0);
  while (!input.empty()) {
    // One control byte: how much comes next, and what happens after it.
    const uint8_t control = static_cast<uint8_t>(input.front());
    input.remove_prefix(1);
    const size_t length = std::min<size_t>(input.size(), (control & 0x3f) * 8 + 1);
    const std::string_view chunk = input.substr(0, length);
    input.remove_prefix(length);
    for (size_t start = 0; start < chunk.size();) {
      const size_t end = chunk.find('\n', start);
      const std::string_view line = chunk.substr(start, end == std::string_view::npos ? end : end - start);
      follow::mpv::ParseLine(line);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    link->Receive(chunk);
    switch (control >> 6) {
      case 0: link->Advance(100'000); break;
      case 1: source.Pause(id); source.SetPosition(id, 3'000'000'000); break;
      case 2: link->Drop(); link->listening = true; link->Advance(1'000'000); break;
      default: source.Play(id); source.Stop(id); break;
    }
    if (source.Players().size() > 1) __builtin_trap();
  }
  return 0;
}
