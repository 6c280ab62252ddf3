#pragma once
// What the playback model needs from around it: a monotonic clock with
// one-shot alarms, the file read, the system's ANSI decoding and the user's
// decimal separator. The program gives it the platform's (through the ui
// layer); the checker and the model's own tests give it a virtual clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/text_buffer.h"

namespace telvora {

// One pending call at a time on the host's monotonic clock.
class Alarm {
 public:
  virtual ~Alarm() = default;
  // Calls back once at `due_ms` (at the first chance when that has passed);
  // replaces a call still pending.
  virtual void ArmAt(int64_t due_ms) = 0;
  virtual void Cancel() = 0;
  virtual bool armed() const = 0;
  virtual int64_t due_ms() const = 0;
};

class PlaybackHost {
 public:
  virtual ~PlaybackHost() = default;

  virtual int64_t NowMs() = 0;
  virtual std::unique_ptr<Alarm> NewAlarm(std::function<void()> on_due) = 0;

  // The file's bytes, writers kept out while it is read where the system
  // can; nothing when it cannot be read, with the system's reason.
  virtual std::optional<std::string> ReadFile(const std::string& path, std::string* why_not) = 0;
  // The same for a script, in a buffer a host may map the file into.
  virtual std::optional<base::TextBuffer> ReadText(const std::string& path, std::string* why_not) {
    std::optional<std::string> bytes = ReadFile(path, why_not);
    if (!bytes) return std::nullopt;
    return base::TextBuffer(std::move(*bytes));
  }
  virtual std::string AnsiToUtf8(std::string_view bytes) = 0;
  virtual char DecimalSeparator() = 0;
};

}  // namespace telvora
