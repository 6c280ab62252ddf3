#pragma once
// Real media players as test peers, on a private session bus:
//
//   const std::string folder = MakeTestFolder("follow");  // socket, logs
//   PrivateSessionBus bus(folder);
//   const std::string tone = ToneFile("/tmp/tone.wav");    // an hour of 440 Hz, kept
//   MpvPeer mpv(MpvOptions(bus.address(), tone, folder));  // playing when it returns
//   mpv.TimePosUs();  mpv.SetPause(true);  mpv.Seek(60);  mpv.SetSpeed(1.5);
//   mpv.Quit();  mpv.Start();  // gone from the bus, then back under the same name
//
// mpv runs with the null audio output (which still plays in real time, its
// time-pos in steps of about 35 ms), the
// mpv-mpris plugin and its JSON IPC socket, which the test reads for mpv's
// own time-pos as the ground truth and uses to command it; no video, or a
// window of its own on $DISPLAY (MpvOptions::window) for keys typed into it.
// VlcPeer runs VLC (dummy interface and audio, its D-Bus control) as an
// unprivileged user, since VLC refuses root. Every peer ends with its object;
// each call that fails raises base::Failure.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/players/child_process.h"

namespace telvora::testing {

// Writes `seconds` of a 440 Hz tone, 8 kHz 8-bit mono, with sox, unless the
// file is there already; returns `path`. A file plays and seeks both ways
// (a generated lavfi source cannot seek back).
std::string ToneFile(const std::string& path, int seconds = 3600);

// Where the mpv-mpris plugin is (Debian's path, or $TELVORA_MPV_MPRIS).
std::string MpvMprisPlugin();

struct MpvOptions {
  MpvOptions(std::string bus, std::string file, std::string in_folder)
      : bus_address(std::move(bus)), media(std::move(file)), folder(std::move(in_folder)) {}
  std::string bus_address;  // DBUS_SESSION_BUS_ADDRESS for mpv
  std::string media;        // the file to play
  std::string folder;       // its IPC socket and log go here
  bool start_paused = false;
  // A window (on $DISPLAY) instead of no video, to type keys into.
  bool window = false;
  std::vector<std::string> extra_arguments;
};

class MpvPeer {
 public:
  // Starts mpv and waits until its IPC answers; raises base::Failure if not.
  explicit MpvPeer(MpvOptions options);
  ~MpvPeer();
  MpvPeer(const MpvPeer&) = delete;
  MpvPeer& operator=(const MpvPeer&) = delete;

  void Start();  // again, after Quit()
  // The IPC "quit", then waits for the process to end.
  void Quit();
  bool running();
  const std::string& socket_path() const { return socket_path_; }
  pid_t pid() const;

  // One IPC command (a JSON array, e.g. R"(["seek", 60, "absolute"])"); the
  // reply's "data" as JSON text. Raises base::Failure on an error reply or
  // no reply within 5 s.
  std::string Command(const std::string& json_array);

  // mpv's own position, in microseconds.
  int64_t TimePosUs();
  bool Paused();
  double Speed();
  void SetPause(bool paused);
  // Absolute seek to `seconds`, exact (mpv waits for the new position).
  void Seek(double seconds);
  void SetSpeed(double speed);

 private:
  void Connect();
  void Disconnect();

  MpvOptions options_;
  std::string socket_path_;
  std::unique_ptr<ChildProcess> process_;
  int socket_ = -1;
  std::string received_;  // bytes read past the last reply
  int64_t next_request_ = 1;
};

struct VlcOptions {
  VlcOptions(std::string bus, std::string file, std::string in_folder, std::string as_user)
      : bus_address(std::move(bus)),
        media(std::move(file)),
        folder(std::move(in_folder)),
        user(std::move(as_user)) {}
  std::string bus_address;
  std::string media;
  std::string folder;  // its log goes here
  // The user VLC runs as when the test is root ($TELVORA_TEST_USER, else
  // "telvora-test"); tools/mpris-test.sh makes it.
  std::string user;
};

// The user VLC runs as (see VlcOptions::user); nullopt when the test is root
// and there is no such user.
std::optional<std::string> VlcUser();

class VlcPeer {
 public:
  explicit VlcPeer(const VlcOptions& options);
  ~VlcPeer();
  VlcPeer(const VlcPeer&) = delete;
  VlcPeer& operator=(const VlcPeer&) = delete;

  void Stop();
  bool running();

 private:
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace telvora::testing
