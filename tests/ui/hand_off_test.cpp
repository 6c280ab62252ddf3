// The hand-off between two copies of the program: what a receiver takes and
// what it refuses, for both framings. Any program can send these messages.
#include "ui/hand_off.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"

namespace {

using ui::PathFrameReader;

// Exercises both hand-off framings with payloads built by hand: a zero-terminated wide path handed
// over whole, and a byte stream in which a four-byte length precedes a UTF-8 path. Bytes and
// Terminated make the first kind, Header the length prefix of the second, so cases can hold
// messages that FramePath refuses to build. A refusal shows as nullopt, a throw or kRefused. An
// empty path is no refusal: in both framings it is a valid message that names no script.
std::string Bytes(std::u16string_view units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}
// The units of `text` and a terminating 0, as a sender writes them.
std::string Terminated(std::u16string_view text) { return Bytes(std::u16string(text) + u'\0'); }

TEST(WidePathPayload, TakesOnlyATerminatedPathOfEvenSizeWithinTheLimit) {
  // The limit leaves out the terminator: this many units plus the 0 are taken, one unit more is
  // refused.
  const std::u16string longest(ui::kMaxHandOffPathUnits, u'a');
  const struct {
    const char* what;
    std::string bytes;
    // nullopt stands for a refusal and must stay distinct from an empty path, which is accepted.
    std::optional<std::u16string> path;
  } cases[] = {
      {"a path", Terminated(u"C:\\films\\film.srt"), u"C:\\films\\film.srt"},
      {"outside the code page", Terminated(u"C:\\Фильмы\\фильм.srt"), u"C:\\Фильмы\\фильм.srt"},
      {"just the terminator: no script", Terminated(u""), u""},
      {"the longest path", Terminated(longest), longest},
      {"one unit too long", Terminated(longest + u"a"), std::nullopt},
      {"not terminated", Bytes(u"C:\\film.srt"), std::nullopt},
      {"odd byte count", Bytes(std::u16string_view(u"a\0", 2)) + '\0', std::nullopt},
      {"a 0 inside", Bytes(std::u16string_view(u"C:\\a\0b.srt\0", 11)), std::nullopt},
      {"empty", "", std::nullopt},
      {"one byte", std::string(1, '\0'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::ReadWidePathPayload(c.bytes.data(), c.bytes.size()), c.path) << c.what;
  }
  // The size alone would pass as a lone terminator, so only the null pointer can cause this
  // refusal.
  EXPECT_EQ(ui::ReadWidePathPayload(nullptr, 2), std::nullopt) << "no data";
}

TEST(WidePathPayload, ReadsAPayloadThatIsNotAlignedForWideCharacters) {
  // The leading byte pushes the path to an odd offset in the buffer, so the reader can't count on
  // the alignment of a wide character.
  const std::string bytes = "x" + Bytes(std::u16string_view(u"a.srt\0", 6));
  EXPECT_EQ(ui::ReadWidePathPayload(bytes.data() + 1, bytes.size() - 1), u"a.srt");
}

// Most significant byte first: Header(10) gives 00 00 00 0A. The braces build a string of exactly
// four chars, so zero bytes don't end it early.
std::string Header(uint32_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
          static_cast<char>(length >> 8), static_cast<char>(length)};
}

TEST(PathFrame, CarriesAPathWholeAndRefusesWhatNoFrameCanHold) {
  EXPECT_EQ(ui::FramePath("/tmp/a.srt"), Header(10) + "/tmp/a.srt");
  EXPECT_EQ(ui::FramePath(""), Header(0)) << "no script";
  // The length counts bytes, not characters: 5 for "/tmp/", 10 for the five Cyrillic letters and 4
  // for ".srt" make 19.
  EXPECT_EQ(ui::FramePath("/tmp/фильм.srt").size(), 4u + 19u);
  // One byte over the limit, bytes that are not UTF-8, and a 0 inside: the sender throws on the
  // same kinds of path that the reader refuses below.
  for (const std::string& path :
       {std::string(ui::kMaxHandOffPathBytes + 1, 'a'), std::string("/tmp/\xE9t\xE9.srt"),
        std::string("/tmp/a\0b", 8)}) {
    EXPECT_THROW(ui::FramePath(path), base::Failure) << path.size() << " bytes";
  }
}

TEST(PathFrameReader, TakesOneWholeFrameInAnyPiecesAndRefusesAnythingElse) {
  using State = PathFrameReader::State;
  // The limit is inclusive: this length completes, while a header announcing one byte more is
  // refused before any path byte arrives.
  const std::string longest(ui::kMaxHandOffPathBytes, 'a');
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    State state;
    std::string path;  // when complete
  } cases[] = {
      {"in one piece", {ui::FramePath("/tmp/a.srt")}, State::kComplete, "/tmp/a.srt"},
      {"byte by byte",
       {Header(5).substr(0, 1), Header(5).substr(1, 1), Header(5).substr(2, 1),
        Header(5).substr(3, 1), "/", "a", ".", "s", "t"},
       State::kComplete,
       "/a.st"},
      {"header split, then the path", {Header(3).substr(0, 2), Header(3).substr(2) + "/ab"},
       State::kComplete, "/ab"},
      {"no script", {Header(0)}, State::kComplete, ""},
      {"UTF-8 path", {ui::FramePath("/tmp/фильм.srt")}, State::kComplete, "/tmp/фильм.srt"},
      {"the longest path", {Header(ui::kMaxHandOffPathBytes) + longest}, State::kComplete,
       longest},
      {"header only", {Header(4)}, State::kIncomplete, ""},
      {"path cut short", {Header(10) + "/tmp"}, State::kIncomplete, ""},
      {"nothing yet", {""}, State::kIncomplete, ""},
      {"length over the limit", {Header(ui::kMaxHandOffPathBytes + 1)}, State::kRefused, ""},
      {"length of 4 GB", {"\xFF\xFF\xFF\xFF"}, State::kRefused, ""},
      {"bytes after the frame", {Header(2) + "/a" + "x"}, State::kRefused, ""},
      {"a second frame later", {Header(2) + "/a", Header(0)}, State::kRefused, ""},
      {"not UTF-8", {Header(3) + "/\xC3("}, State::kRefused, ""},
      {"overlong UTF-8 slash", {Header(3) + "a\xC0\xAF"}, State::kRefused, ""},
      {"UTF-8 surrogate", {Header(4) + "a\xED\xA0\x80"}, State::kRefused, ""},
      {"a 0 byte inside", {Header(3) + std::string("a\0b", 3)}, State::kRefused, ""},
      {"refused stays refused", {Header(3) + std::string("a\0b", 3), Header(0)}, State::kRefused,
       ""},
  };
  for (const auto& c : cases) {
    // A reader keeps its state between calls to Feed, so each case needs a fresh one.
    PathFrameReader reader;
    State state = State::kIncomplete;
    // Only the state after the last piece counts. A frame that was complete after its first piece
    // still ends as refused when a second frame follows.
    for (const std::string& piece : c.pieces) state = reader.Feed(piece);
    EXPECT_EQ(state, c.state) << c.what;
    EXPECT_EQ(reader.state(), c.state) << c.what;
    if (c.state == State::kComplete) {
      EXPECT_EQ(reader.path(), c.path) << c.what;
    }
  }
}

}  // namespace
