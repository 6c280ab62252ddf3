// A stand-in for mpv's IPC server on Windows, for the named-pipe test: no
// mpv runs under Wine here. It speaks the part of the protocol the source
// uses (observe_property, set_property pause, seek, stop, the events they
// cause) over \\.\pipe\NAME and plays a virtual film on its own clock,
// telling time-pos every 100 ms while playing, as mpv does.
//
//   fake_mpv_pipe_server NAME [START_SECONDS [SPEED]]
//
// One client at a time; when it leaves, the next one is awaited. The
// process ends when the test ends it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// A film position that needs no timer: position_ is the place at the moment at_, and the present
// place is worked out from the time since. Whatever changes how the place moves must call Rebase
// first.
class Film {
 public:
  Film(double start, double speed) : position_(start), speed_(speed) { at_ = GetTickCount64(); }
  double position() const {
    if (paused_ || idle_) return position_;
    // Ticks are milliseconds, hence the division: from 10 s at speed 1.5, 2000 ticks later gives
    // 10 + 2 * 1.5 = 13 s.
    return position_ + static_cast<double>(GetTickCount64() - at_) / 1000.0 * speed_;
  }
  // Folds the time played so far into position_. The order matters: position() reads at_, so
  // moving at_ first would lose that time.
  void Rebase() {
    position_ = position();
    at_ = GetTickCount64();
  }
  void SetPaused(bool paused) {
    // Must run under the old flag. On a pause it keeps the time just played; on a resume it moves
    // at_ to now, so the time spent paused is not counted as film.
    Rebase();
    paused_ = paused;
  }
  void SeekTo(double seconds) {
    // Called for at_ alone, as the position it works out is replaced on the next line.
    Rebase();
    position_ = seconds;
  }
  // Freezes the film where it is. No method clears idle_, so the film stays stopped for later
  // clients too.
  void Stop() {
    Rebase();
    idle_ = true;
  }
  bool paused() const { return paused_; }
  bool idle() const { return idle_; }
  double speed() const { return speed_; }

 private:
  double position_;
  double speed_;
  bool paused_ = false;
  bool idle_ = false;
  ULONGLONG at_ = 0;
};

class Client {
 public:
  // Reads and writes each have their own event: a write's end must not
  // look like the pending read's.
  Client(HANDLE pipe, Film& film) : pipe_(pipe), film_(film) {
    // Manual-reset events stay signalled after a wait has seen them, until the next read or write
    // that uses them starts.
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    write_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~Client() {
    CloseHandle(event_);
    CloseHandle(write_event_);
  }

  // Serves until the client leaves.
  void Serve() {
    char buffer[4096];
    std::string pending;
    ULONGLONG next_tell = GetTickCount64() + 100;
    for (;;) {
      OVERLAPPED read{};
      read.hEvent = event_;
      DWORD got = 0;
      // A read that completes at once also signals the event, so both outcomes go through the same
      // wait below.
      if (!ReadFile(pipe_, buffer, sizeof(buffer), nullptr, &read) &&
          GetLastError() != ERROR_IO_PENDING) {
        return;
      }
      for (;;) {
        // The short wait lets one thread keep a read pending and still tell the time, at most
        // about 20 ms late while the client is silent.
        const DWORD wait = WaitForSingleObject(event_, 20);
        if (wait == WAIT_OBJECT_0) break;
        if (GetTickCount64() >= next_tell) {
          // Stepping from the due time, not from now, keeps the average pace at 100 ms despite
          // late wake-ups. It also steps while paused or idle, so no backlog is told on resuming.
          next_tell += 100;
          if (observing_time_pos_ && !film_.paused() && !film_.idle() && !TellTimePos()) {
            CancelIo(pipe_);
            return;
          }
        }
      }
      if (!GetOverlappedResult(pipe_, &read, &got, FALSE)) return;
      pending.append(buffer, got);
      size_t newline;
      // The pipe carries bytes, not messages: one read may bring several lines or part of one. The
      // unfinished rest stays in `pending` until its newline comes.
      while ((newline = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, newline);
        pending.erase(0, newline + 1);
        // False means a write failed, which ends the service. A bad command answered with an error
        // still returns true.
        if (!Handle(line)) return;
      }
    }
  }

 private:
  // Waits until the write has finished, so `line` and `write` outlive it and one event is enough
  // for all writes.
  bool Write(const json& message) {
    const std::string line = message.dump() + "\n";
    OVERLAPPED write{};
    write.hEvent = write_event_;
    DWORD written = 0;
    if (!WriteFile(pipe_, line.data(), static_cast<DWORD>(line.size()), nullptr, &write) &&
        GetLastError() != ERROR_IO_PENDING) {
      return false;
    }
    return GetOverlappedResult(pipe_, &write, &written, TRUE) && written == line.size();
  }
  bool Change(int id, const char* name, const json& data) {
    json message{{"event", "property-change"}, {"id", id}, {"name", name}};
    // A property without a value is told by leaving "data" out, as for time-pos once the film is
    // idle.
    if (!data.is_null()) message["data"] = data;
    return Write(message);
  }
  bool TellTimePos() {
    return Change(1, "time-pos", film_.idle() ? json() : json(film_.position()));
  }
  // The ids are fixed at 1 to 4, and the one in observe_property is not read, so a client must
  // number these properties the same way. An unknown name sends nothing and counts as success.
  bool Tell(const std::string& name) {
    if (name == "time-pos") return TellTimePos();
    if (name == "pause") return Change(2, "pause", film_.paused());
    if (name == "speed") return Change(3, "speed", film_.speed());
    if (name == "idle-active") return Change(4, "idle-active", film_.idle());
    return true;
  }

  bool Handle(const std::string& line) {
    try {
      // Values of the wrong type, such as a number for the command's name, throw in get() and end
      // up below as an error reply, with the connection kept.
      return HandleCommand(line);
    } catch (const json::exception&) {
      return Write({{"error", "invalid parameter"}});
    }
  }

  bool HandleCommand(const std::string& line) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object() test.
    const json message = json::parse(line, nullptr, false);
    if (!message.is_object() || !message.contains("command") || !message["command"].is_array()) {
      return Write({{"error", "invalid parameter"}});
    }
    const json& command = message["command"];
    const json id = message.value("request_id", json(0));
    const std::string name = command.empty() ? "" : command[0].get<std::string>();
    if (name == "observe_property" && command.size() == 3) {
      const std::string property = command[2].get<std::string>();
      // Only time-pos is repeated on the clock. The client gets the current value right after the
      // reply.
      if (property == "time-pos") observing_time_pos_ = true;
      return Write({{"request_id", id}, {"error", "success"}}) && Tell(property);
    }
    if (name == "set_property" && command.size() == 3 && command[1] == "pause") {
      const bool pause = command[2].get<bool>();
      // Compared before the film is changed. Setting the state it already has gets a reply but no
      // events.
      const bool changed = pause != film_.paused();
      film_.SetPaused(pause);
      return Write({{"request_id", id}, {"error", "success"}}) &&
             (!changed || (Tell("pause") && TellTimePos()));
    }
    // Works while paused too, where time-pos is told from here since the clock's telling is off.
    // An idle film falls through to the error at the end.
    if (name == "seek" && command.size() >= 2 && command[1].is_number() && !film_.idle()) {
      film_.SeekTo(command[1].get<double>());
      return Write({{"data", nullptr}, {"request_id", id}, {"error", "success"}}) &&
             Write({{"event", "seek"}}) && TellTimePos() && Write({{"event", "playback-restart"}});
    }
    if (name == "stop") {
      film_.Stop();
      return Write({{"data", nullptr}, {"request_id", id}, {"error", "success"}}) &&
             TellTimePos() && Write({{"event", "end-file"}, {"reason", "stop"}}) &&
             Write({{"event", "idle"}}) && Tell("idle-active");
    }
    return Write({{"request_id", id}, {"error", "invalid parameter"}});
  }

  HANDLE pipe_;
  Film& film_;
  HANDLE event_;
  HANDLE write_event_;
  bool observing_time_pos_ = false;
};

}  // namespace

// The film is made once, outside the loop, so it plays on between clients and keeps its pause or
// stop. What a client observes is forgotten with its Client.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: fake_mpv_pipe_server NAME [START_SECONDS [SPEED]]\n", stderr);
    return 2;
  }
  // The test's names are ASCII.
  std::wstring path = L"\\\\.\\pipe\\";
  for (const char* c = argv[1]; *c != 0; ++c) path += static_cast<wchar_t>(*c);
  Film film(argc > 2 ? std::strtod(argv[2], nullptr) : 0.0,
            argc > 3 ? std::strtod(argv[3], nullptr) : 1.0);
  for (;;) {
    const HANDLE pipe =
        CreateNamedPipeW(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                         4096, 4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 1;
    OVERLAPPED connect{};
    connect.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool connected = ConnectNamedPipe(pipe, &connect) != 0;
    if (!connected) {
      const DWORD error = GetLastError();
      // A client may connect between the pipe's creation and this call; that is reported as an
      // error but is a working connection.
      if (error == ERROR_PIPE_CONNECTED) {
        connected = true;
      } else if (error == ERROR_IO_PENDING) {
        DWORD ignored = 0;
        connected = GetOverlappedResult(pipe, &connect, &ignored, TRUE) != 0;
      }
    }
    CloseHandle(connect.hEvent);
    if (connected) {
      // Scoped to this block, so its events are closed before the pipe it was lent.
      Client client(pipe, film);
      client.Serve();
    }
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
  }
}
