#pragma once
// The mpv source on this platform's IPC. The program creates it once, after
// its event loop exists, and sets the source's callbacks before the loop runs.
#include <memory>
#include <string>

#include "follow/mpv/mpv_source.h"

namespace ui {
class Application;
}

namespace follow {

#ifdef _WIN32
// A named pipe client (`path` is \\.\pipe\NAME; a bare NAME is taken as
// that). The system's wait threads post a message when the pipe moves; it
// is read on the program's thread, and the source's alarm is one of
// `app`'s timers. Nothing polls.
std::unique_ptr<MpvSource> CreateMpvSource(ui::Application& app, const std::string& path);
#else
// A Unix socket client driven by Qt's event loop (QCoreApplication or
// QApplication on the program's thread).
std::unique_ptr<MpvSource> CreateMpvSource(const std::string& path);
#endif

}  // namespace follow
