// libFuzzer target for everything that reads outside input: decoding and
// the script formats, the line store, the cue fields (both ways of reading
// them) and the number conversions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "playback/cue.h"
#include "playback/cue_timing.h"
#include "playback/frames.h"
#include "playback/line_store.h"
#include "playback/loaded_script.h"
#include "script/code_pages.h"
#include "script/encoding.h"
#include "script/markup.h"
#include "script/utf8.h"
#include "base/convert.h"
#include "base/failure.h"

namespace {

// Runs lie in order, apart, none empty, all within a text `size` bytes long.
void CheckRuns(const script::StyleRuns& runs, size_t size) {
  uint32_t at = 0;
  for (const script::StyleRun& run : runs) {
    if (run.begin < at || run.begin >= run.end || run.end > size) __builtin_trap();
    if (!run.italic && !run.bold && !run.underline && !run.rgb) __builtin_trap();
    at = run.end;
  }
}

// The styled readings show exactly the text the plain ones show.
void CheckStyledMarkup(const std::string& text) {
  script::StyleRuns runs;
  std::string shown;
  script::AppendWithoutTags(text, shown, runs);
  if (shown != script::WithoutTags(text)) __builtin_trap();
  CheckRuns(runs, shown.size());
  runs.clear();
  std::string untagged;
  shown.clear();
  script::AppendVttShown(text, untagged, shown, runs);
  if (shown != script::WithVttEntitiesDecoded(script::WithoutVttTags(text))) __builtin_trap();
  CheckRuns(runs, shown.size());
  runs.clear();
  script::AppendAssRuns(text, shown.size(), runs);
  CheckRuns(runs, shown.size());
  runs.clear();
  const std::string microdvd = script::WithoutMicroDvdCodes(text, runs);
  if (microdvd.size() > text.size()) __builtin_trap();
  CheckRuns(runs, microdvd.size());
}

// Whatever the bytes, the program holds valid UTF-8 and every entry reads.
void CheckLoadedScript(const std::string& bytes) {
  telvora::LoadedScript script;
  script.SetBytes(bytes, [](std::string_view ansi) {
    return script::DecodeSingleByte(ansi, *script::FindCodePage(script::kDefaultCodePage));
  });
  const telvora::CueTiming timing("23,976", ',', "10", "30", 2);
  int previous_line = 0;
  for (int i = 0; i < script.Count() && i < 64; ++i) {
    const std::string shown = script.ShownText(i);
    if (script::Utf8Repaired(shown) != shown) __builtin_trap();
    if (const std::optional<telvora::CueStyling> styling = script.Styling(i)) {
      if (styling->runs.empty()) __builtin_trap();
      CheckRuns(styling->runs, styling->text.size());
      if (script.format() != script::Format::kMicroDvd && styling->text != shown) __builtin_trap();
    }
    const int line = script.SourceLine(i);
    if (line <= previous_line) __builtin_trap();
    previous_line = line;
    telvora::TimedCue cue;
    std::string failure;
    for (const telvora::TimedFrom from :
         {telvora::TimedFrom::kPlay, telvora::TimedFrom::kCue, telvora::TimedFrom::kNow}) {
      if (!script.Read(i, timing, from, 0, cue, &failure) && failure.empty()) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckLoadedScript(text);
  CheckStyledMarkup(text);
  telvora::LineStore store;
  store.SetText(text);
  const int count = store.LineCount();
  const telvora::CueTiming timing("25", ',', "0", "0", 0);
  for (int i = 0; i < count && i < 64; ++i) {
    const std::string line = store.LineAt(i);
    // Cut in characters: never more bytes than the longest characters take.
    if (line.size() > script::kMaxCueBytes) __builtin_trap();
    // The throwing reads and the non-throwing one that skipping uses agree.
    std::string thrown;
    try {
      const telvora::Cue cue = telvora::ParseCue(line);
      telvora::FramesToMs(int64_t{cue.end} - cue.start, 25, ',');
    } catch (const base::Failure& failure) {
      thrown = failure.what();
    }
    std::string failure;
    telvora::TimedCue cue;
    const bool read = timing.Read(line, telvora::TimedFrom::kNow, 0, cue, &failure);
    if (read != thrown.empty() || failure != thrown) __builtin_trap();
  }
  int32_t number = 0;
  long double value = 0;
  if (base::TryStrToInt(text, number) != (base::TryStrToInt(text, number))) __builtin_trap();
  if (base::TryStrToFloat(text, ',', value)) {
    try {
      const std::string general = base::FloatToStrGeneral(value, ',');
      long double back = 0;
      if (!base::TryStrToFloat(general, ',', back)) __builtin_trap();
      base::FormatFixed2(value, ',');
    } catch (const base::Failure&) {
    }
  }
  return 0;
}
