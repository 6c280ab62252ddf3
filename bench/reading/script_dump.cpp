// Every entry of every script given, as the program reads it: the format,
// the encoding, the report when nothing plays, and for each entry where it
// starts, what it shows and how it is timed; then the file's lines as the
// MicroDVD store holds them. A styled cue's runs follow on a line of
// their own ("runs N: begin-end ibu#rgb ..."). Two builds reading the same files alike print
// the same bytes.
//   script_dump FILE...        the dump, on standard output
//   script_dump --make DIR     writes the million-cue films to DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/whole_file.h"
#include "bench/reading/big_scripts.h"
#include "playback/cue_display.h"
#include "playback/cue_timing.h"
#include "playback/line_scan.h"
#include "playback/line_store.h"
#include "playback/loaded_script.h"
#include "playback/virtual_host.h"

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void DumpLoaded(const std::string& file, std::ostream& out) {
  telvora::VirtualHost host;
  telvora::LoadedScript script;
  try {
    script.Load(host, file);
  } catch (const base::Failure& failure) {
    out << "failure: " << Escaped(failure.what()) << "\n";
    return;
  }
  out << "format: " << script::FormatName(script.format())
      << "\nencoding: " << script::EncodingName(script.encoding())
      << "\ncount: " << script.Count()
      << "\nframe rate: " << script.frame_rate().value_or("-")
      << "\ncut off line: " << script.cut_off_line()
      << "\nwhy no cue: " << Escaped(script.WhyNoCue().value_or("-")) << "\n";
  const telvora::CueTiming timing("23,976", ',', "10", "30", 2);
  for (int i = 0; i < script.Count(); ++i) {
    out << i << "@" << script.SourceLine(i);
    for (const telvora::TimedFrom from : {telvora::TimedFrom::kPlay, telvora::TimedFrom::kCue}) {
      telvora::TimedCue cue;
      std::string failure;
      if (script.Read(i, timing, from, 1000, cue, &failure)) {
        out << " " << cue.start << "/" << cue.wait_ms << "/" << cue.hide_ms;
      } else {
        out << " !" << Escaped(failure);
      }
    }
    if (script.EndsBeforeStart(i)) out << " " << script.EndsBeforeStartNote(i);
    out << "|" << Escaped(script.ShownText(i)) << "\n";
    // Apart from the cue's line, so dumps made before runs were kept still
    // compare with those lines left out.
    if (const std::optional<telvora::CueStyling> styling = script.Styling(i)) {
      out << "runs " << i << ":";
      for (const script::StyleRun& run : styling->runs) {
        out << " " << run.begin << "-" << run.end << (run.italic ? "i" : "")
            << (run.bold ? "b" : "") << (run.underline ? "u" : "");
        if (run.rgb) out << "#" << std::hex << *run.rgb << std::dec;
      }
      out << "\n";
    }
  }
  for (const telvora::SkippedRun& run : telvora::RunsSkippedFromStart(script, timing)) {
    out << "skipped " << run.first << "-" << run.last << ": " << Escaped(run.failure) << "\n";
  }
}

void DumpLines(const std::string& file, std::ostream& out) {
  std::string why_not;
  std::optional<std::string> bytes = base::ReadWholeFile(file, &why_not);
  if (!bytes) return;
  telvora::LineStore store;
  try {
    store.SetText(std::move(*bytes));
  } catch (const base::Failure& failure) {
    out << "lines failure: " << failure.what() << "\n";
    return;
  }
  out << "lines: " << store.LineCount() << "\n";
  for (int i = 0; i < store.LineCount(); ++i) out << Escaped(store.Line(i)) << "\n";
}

int Make(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    std::string (*make)();
  } kFiles[] = {{"big.sub", telvora::bench::BigMicroDvd},
                {"big.srt", telvora::bench::BigSubRip},
                {"big.vtt", telvora::bench::BigWebVtt},
                {"big.ass", telvora::bench::BigAss}};
  for (const auto& file : kFiles) {
    std::ofstream(folder / file.name, std::ios::binary) << file.make();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--make") return Make(args[1]);
  if (args.empty()) {
    std::cerr << "usage: script_dump FILE... | script_dump --make DIR\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  for (const std::string& file : args) {
    std::cout << "== " << std::filesystem::path(file).filename().string() << "\n";
    DumpLoaded(file, std::cout);
    DumpLines(file, std::cout);
  }
  return 0;
}
