#pragma once
// telvora-cue: checks a script and prints its timing without a screen, by
// running the program's own playback model on the headless backend's
// virtual clock.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "script/code_pages.h"

namespace telvora::cli {

// Prints the script's number of entries (lines or cues), its encoding and
// format (and frame rate when its first line gives one), then what playing
// it from the start reports: each run of entries skipped together, by the
// file's line numbers (from 1), with the failure of its first entry; and,
// in the same order, what plays otherwise than written: a cue that ends
// before it starts (it shows for the hold time), a UTF-16 file cut inside
// a character. An ANSI script is read in `ansi_code_page`. Exit codes: 0
// fine, 1 something listed, 2 unreadable file or bad arguments.
int Lint(const std::string& file, std::ostream& out, std::ostream& err,
         const std::string& ansi_code_page = script::kDefaultCodePage);

struct ScheduleOptions {
  // "." or "," as the decimal point; without it the program's 25, or the
  // script's frame-rate line.
  std::optional<std::string> fps;
  std::string delay = "30";
  std::string hold = "10";
  std::string speed = "0";
  std::string encoding = script::kDefaultCodePage;  // of an ANSI script
  std::string file;
  // A second script played beside the first on the same clock (each cue at
  // its own time), while the first plays; its rows are marked 2, the
  // first's 1.
  std::optional<std::string> second;
};

// Settings the panel cannot reach (speed outside -10..10, a negative or
// fractional delay or hold, a frame rate that is not above 0) are refused.
// Exit codes: 0 ended, 1 failures reported (playback ended, or never
// started because no line could be played), 2 bad arguments or unreadable
// file, 3 something still scheduled after 48 virtual hours.
int Schedule(const ScheduleOptions& options, std::ostream& out, std::ostream& err);

// Parses the command line (without the program name) and runs the command.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Cue text for one table cell: CR as \n, tab as \t, backslash as \\.
std::string EscapeCell(const std::string& text);

}  // namespace telvora::cli
