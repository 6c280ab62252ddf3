#pragma once
// What the mpv source needs from the platform: the byte stream to mpv's IPC
// server (a Unix socket, a Windows named pipe), one alarm and a monotonic
// clock. Its calls never call back from inside; every callback comes on the
// program's thread from the event loop.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace follow::mpv {

class IpcLink {
 public:
  virtual ~IpcLink() = default;

  // Connects now. False when nothing answers there, with the system's
  // reason in `why_not`. A link already open is closed first.
  virtual bool Open(std::string* why_not) = 0;
  // Sends on the open connection (kept until the system takes it); a
  // connection that fails is told through OnLost, later.
  virtual void Send(std::string_view bytes) = 0;
  // Closes the connection; no OnLost follows.
  virtual void Close() = 0;

  virtual int64_t NowUs() = 0;
  // Calls OnAlarm once at `due_us` (at once when that has passed); replaces
  // a call still pending.
  virtual void ArmAt(int64_t due_us) = 0;
  // Cancels a call still pending.
  virtual void Disarm() = 0;

  std::function<void(std::string_view bytes)> OnReceived;
  // The server closed the connection, or it failed.
  std::function<void()> OnLost;
  std::function<void()> OnAlarm;
};

}  // namespace follow::mpv
