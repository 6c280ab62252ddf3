#include "tests/layers/layer_table.h"

namespace layers {

// docs/architecture.md describes these layers; keep the two in step.
const std::vector<Layer>& LayerTable() {
  static const std::vector<Layer> table{
      // Number conversions and the failure type; the hook library's contract
      // with the program (message, window class, key names).
      {"base", 0, {"base/"}, {}},
      {"hook contract", 0, {"hook_contract/"}, {}},
      // The script's own styling as runs over a cue's text, for the
      // readers and the windows that draw it.
      {"style runs", 0, {"script/style_runs.h"}, {}},
      // Reading a script's text: encodings and formats.
      {"script", 1, {"script/"}, {"style runs", "base"}},
      // The settings file: its text, typed values, where it lives, its
      // atomic write (one file of system calls per platform).
      {"settings", 1, {"settings/"}, {"base"}},
      // What the model shows, for the windows that show it.
      {"playback views", 1,
       {"playback/cue_display.h", "playback/transport_view.h", "playback/idle_banner.h"},
       {"style runs"}},

      // The component layer's core: forms, controls, timers, the backend
      // interface. The hook library is Win32 code beside its contract.
      {"ui", 1, {"ui/"}, {"base"}},
      {"hook library", 1, {"hook_library/"}, {"hook contract"}},

      // The backends, seen only from the top; the pictures; the playback model.
      {"headless backend", 2, {"ui/headless/"}, {"ui", "script", "base"}},
      {"win32 backend", 2, {"ui/win32/"}, {"ui", "base"}},
      // On Linux the backend watches the keys itself, in the hook library's
      // place, so it speaks the same contract.
      {"qt backend", 2, {"ui/qt/"}, {"ui", "script", "base", "hook contract"}},
      {"resources", 2, {"resources/"}, {"ui", "base"}},
      {"playback", 2, {"playback/"}, {"playback views", "script", "base"}},

      // Following a player: the sources' interface, the user's choice, the
      // clock that follows a player's reports. Platform-free.
      {"follow", 3, {"follow/"}, {"playback", "base"}},
      // The Windows media session as a player source: the WinRT ABI, its
      // events brought to the program's thread (its timeline arithmetic is
      // platform-free).
      {"media session source", 4, {"follow/media_session/"}, {"follow", "ui", "base"}},
      // MPRIS players on the session bus (Linux, Qt D-Bus): one source.
      {"mpris source", 4, {"follow/mpris/"}, {"follow", "base"}},
      // mpv over its JSON IPC: the platform-free source and protocol, and
      // the links of each platform (a Unix socket on Qt's event loop, a
      // named pipe read from the component layer's timers).
      {"mpv source", 4, {"follow/mpv/"}, {"follow", "ui", "base"}},

      // The transcript's rows, search and copy, without a window.
      {"transcript", 3, {"transcript/"}, {"playback", "base"}},

      // Hot keys reaching the model.
      {"hot-key bridge", 3, {"hotkeys/"}, {"playback", "ui", "base", "hook contract"}},

      // The windows.
      // The overlay keeps its cue style in the settings file.
      {"overlay", 4, {"overlay/"},
       {"playback views", "style runs", "ui", "settings", "base", "hook contract"}},
      {"panel", 4, {"panel/"},
       {"playback", "playback views", "hot-key bridge", "resources", "ui", "base",
        "hook contract"}},
      {"shell forms", 4, {"shell/"}, {"ui", "base"}},
      // The program's options and the hot keys --help lists, from the key table.
      {"command line", 4, {"shell/command_line."}, {"follow", "base", "hook contract"}},

      // The program: every window and the model, wired together.
      // It remembers, in the settings file, what the user set and where the
      // windows were.
      {"program", 5,
       {"shell/program.", "shell/panel_menu.", "shell/ui_playback_host.",
        "shell/remembered_settings.", "shell/settings_window.", "shell/transcript_window."},
       {"overlay", "panel", "shell forms", "playback", "playback views", "hot-key bridge", "follow",
        "settings", "transcript", "script", "ui", "base"}},

      // The entry points' common sequence, the backend's parts as parameters.
      {"program start", 6, {"shell/program_start."},
       {"program", "command line", "follow", "settings", "resources", "ui", "base"}},

      // Entry points, tools and tests.
      // A later copy's request goes to the running panel, found by its class.
      {"windows entry point", 7, {"shell/main_win32.cpp"},
       {"program start", "follow", "media session source", "mpv source", "command line",
        "win32 backend", "ui", "base", "hook contract"}},
      {"linux entry point", 7, {"shell/main_qt.cpp"},
       {"program start", "follow", "mpris source", "mpv source", "command line", "qt backend", "ui",
        "base"}},
      {"cli", 6, {"cli/"}, {"playback", "script", "base"}},
      // Real media players and a private session bus as peers, for the
      // tests and the benchmarks that follow a player.
      {"player test harness", 5, {"tests/support/players/"}, {"base"}},
      {"bench", 6, {"bench/"}, {}, true},
      {"tools", 6, {"tools/"}, {}, true},
      {"tests", 8, {"tests/"}, {}, true},
  };
  return table;
}

}  // namespace layers
