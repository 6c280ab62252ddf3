// mpv's IPC lines: the commands sent, what is read of replies and events,
// and the cutting of the stream into lines, with what a bad peer sends.
#include "follow/mpv/mpv_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "follow/mpv/line_buffer.h"

namespace follow::testing {
namespace {

using mpv::Message;
using mpv::Property;

// Seek positions go in as whole microseconds and come out as decimal seconds: 61'500'000 gives
// 61.5, and 0 gives 0.0. 3'000'000'001 gives 3000.000001, which would lose its last digit if fewer
// than six decimals were written, and does not fit in 32 bits.
TEST(MpvProtocolTest, CommandsAreOneJsonLineWithTheirRequestId) {
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {mpv::ObserveCommand(Property::kTimePos, 1),
       R"({"command":["observe_property",1,"time-pos"],"request_id":1})"},
      {mpv::ObserveCommand(Property::kPause, 2),
       R"({"command":["observe_property",2,"pause"],"request_id":2})"},
      {mpv::ObserveCommand(Property::kSpeed, 3),
       R"({"command":["observe_property",3,"speed"],"request_id":3})"},
      {mpv::ObserveCommand(Property::kIdleActive, 4),
       R"({"command":["observe_property",4,"idle-active"],"request_id":4})"},
      {mpv::SetPauseCommand(true, 5), R"({"command":["set_property","pause",true],"request_id":5})"},
      {mpv::SetPauseCommand(false, 6),
       R"({"command":["set_property","pause",false],"request_id":6})"},
      {mpv::StopCommand(7), R"({"command":["stop"],"request_id":7})"},
      {mpv::SeekCommand(61'500'000, 8), R"({"command":["seek",61.5,"absolute+exact"],"request_id":8})"},
      {mpv::SeekCommand(0, 9), R"({"command":["seek",0.0,"absolute+exact"],"request_id":9})"},
      // Past 35 minutes, to the microsecond.
      {mpv::SeekCommand(3'000'000'001, 10),
       R"({"command":["seek",3000.000001,"absolute+exact"],"request_id":10})"},
      {mpv::SeekCommand(359'999'999'999, 11),
       R"({"command":["seek",359999.999999,"absolute+exact"],"request_id":11})"},
  };
  // The newline that ends each command is added here, so the expected strings above can stay plain
  // JSON.
  for (const auto& c : cases) EXPECT_EQ(c.line, c.expected + "\n");
}

// Numbers and flags sit in separate fields. With both left empty the message still says which
// property changed, but that it has no usable value.
Message Change(Property property, std::optional<double> number, std::optional<bool> flag = {}) {
  Message message;
  message.kind = Message::Kind::kPropertyChange;
  message.property = property;
  message.number = number;
  message.flag = flag;
  return message;
}

// The fields other than kind keep their defaults, so the expected message carries no property or
// value.
Message Event(Message::Kind kind) {
  Message message;
  message.kind = kind;
  return message;
}

// request_id is what ties a reply to the command that was sent with the same number.
Message Reply(int64_t id, std::string error) {
  Message message;
  message.kind = Message::Kind::kReply;
  message.request_id = id;
  message.error = std::move(error);
  return message;
}

// The property is recognised by its name: the last cases carry no id and are still read. Limits
// differ by property: time-pos may be slightly negative, as -0.02, while a speed of 0 or below
// counts as no value. 1e300 seconds is a valid double but lies far beyond what 64-bit microseconds
// can hold.
TEST(MpvProtocolTest, RepliesEventsAndObservedPropertiesAreRead) {
  const struct {
    std::string line;
    Message expected;
  } cases[] = {
      {R"({"request_id":1,"error":"success"})", Reply(1, "success")},
      {R"({"data":null,"request_id":9,"error":"error running command"})",
       Reply(9, "error running command")},
      {R"({"event":"property-change","id":1,"name":"time-pos","data":62.044284})",
       Change(Property::kTimePos, 62.044284)},
      {R"({"event":"property-change","id":1,"name":"time-pos","data":2400})",
       Change(Property::kTimePos, 2400)},
      {R"({"event":"property-change","id":1,"name":"time-pos","data":-0.02})",
       Change(Property::kTimePos, -0.02)},
      // No value while idle or loading: the property is told, its value is not.
      {R"({"event":"property-change","id":1,"name":"time-pos"})", Change(Property::kTimePos, {})},
      {R"({"event":"property-change","id":1,"name":"time-pos","data":null})",
       Change(Property::kTimePos, {})},
      {R"({"event":"property-change","id":2,"name":"pause","data":true})",
       Change(Property::kPause, {}, true)},
      {R"({"event":"property-change","id":3,"name":"speed","data":1.500000})",
       Change(Property::kSpeed, 1.5)},
      {R"({"event":"property-change","id":4,"name":"idle-active","data":false})",
       Change(Property::kIdleActive, {}, false)},
      {R"({"event":"seek"})", Event(Message::Kind::kSeek)},
      {R"({"event":"playback-restart"})", Event(Message::Kind::kPlaybackRestart)},
      {R"({"event":"file-loaded"})", Event(Message::Kind::kFileLoaded)},
      {R"({"event":"end-file","reason":"stop","playlist_entry_id":1})",
       Event(Message::Kind::kEndFile)},
      {R"({"event":"idle"})", Event(Message::Kind::kIdle)},
      {R"({"event":"shutdown"})", Event(Message::Kind::kShutdown)},
      // Values of the wrong type or out of range count as none.
      {R"({"event":"property-change","name":"time-pos","data":"12"})",
       Change(Property::kTimePos, {})},
      {R"({"event":"property-change","name":"time-pos","data":1e300})",
       Change(Property::kTimePos, {})},
      {R"({"event":"property-change","name":"speed","data":0})", Change(Property::kSpeed, {})},
      {R"({"event":"property-change","name":"speed","data":-1})", Change(Property::kSpeed, {})},
      {R"({"event":"property-change","name":"pause","data":1})", Change(Property::kPause, {})},
  };
  for (const auto& c : cases) {
    const std::optional<Message> message = mpv::ParseLine(c.line);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(message) << c.line;
    EXPECT_EQ(*message, c.expected) << c.line;
  }
}

// The lines cover text that is not JSON, JSON that is not an object, events and properties the
// source does not use, replies lacking a proper id or an error, bytes that are not UTF-8, and text
// after a complete object. Each has to give an empty result rather than a message with fields
// missing.
TEST(MpvProtocolTest, WhatIsOfNoUseOrNotJsonIsIgnored) {
  // Well-formed JSON nested 100,000 deep: a parser that recurses without a depth limit could run
  // out of stack on it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string lines[] = {
      "",
      "{",
      "garbage",
      "[1,2]",
      "null",
      "42",
      R"({"event":5})",
      R"({"event":"audio-reconfig"})",
      R"({"event":"client-message","args":["x"]})",
      R"({"event":"property-change","name":"volume","data":100})",
      R"({"event":"property-change","name":7,"data":1})",
      R"({"event":"property-change","data":1})",
      R"({"request_id":"1","error":"success"})",
      R"({"request_id":1})",
      R"({"error":"success"})",
      "{\"event\":\"se\xff\xfe\"}",
      R"({"event":"seek"} trailing)",
      deep,
  };
  for (const std::string& line : lines) {
    // The nested line is 200,000 characters long, so a failure prints just the first 60.
    EXPECT_FALSE(mpv::ParseLine(line)) << line.substr(0, 60);
  }
}

// Feeds the chunks in order and collects the finished lines. The buffer is the caller's, so an
// unfinished line carries over to the next call. Each string_view is copied into a string, since
// the buffer may reuse the memory behind it.
std::vector<std::string> Cut(mpv::LineBuffer& buffer, const std::vector<std::string>& chunks) {
  std::vector<std::string> lines;
  for (const std::string& chunk : chunks) {
    buffer.Append(chunk, [&](std::string_view line) { lines.emplace_back(line); });
  }
  return lines;
}

// pending is the number of bytes kept of an unfinished line. From "a", "b", "\nc" comes the line
// "ab", with "c" left over, so 1. A carriage return before the newline is removed, and empty lines
// are passed on.
TEST(MpvProtocolTest, TheStreamIsCutIntoLinesWhateverItsChunks) {
  using Lines = std::vector<std::string>;
  const struct {
    Lines chunks;
    Lines expected;
    size_t pending;
  } cases[] = {
      {{"a\nb\n"}, {"a", "b"}, 0},
      {{"a", "b", "\nc"}, {"ab"}, 1},
      {{"a\r\n", "\r\n", "\n"}, {"a", "", ""}, 0},
      {{"{\"x\":", "1}\n{"}, {"{\"x\":1}"}, 1},
      // Over the limit of 8 bytes: dropped up to its newline, in any chunks.
      {{"123456789\nok\n"}, {"ok"}, 0},
      {{"1234", "5678", "9abc", "def\nok\n"}, {"ok"}, 0},
      {{"12345678\n"}, {"12345678"}, 0},
  };
  for (const auto& c : cases) {
    // The limit counts the line without its newline: "12345678" is exactly 8 bytes and passes,
    // "123456789" is dropped. In the chunked case the third chunk goes over the limit, and "def"
    // is dropped too because its line has not ended yet.
    mpv::LineBuffer buffer(8);
    EXPECT_EQ(Cut(buffer, c.chunks), c.expected) << c.chunks[0];
    EXPECT_EQ(buffer.pending(), c.pending) << c.chunks[0];
  }
}

// Sends 409,600 bytes without a newline, four times the limit in each chunk. What is held must
// stay bounded after every chunk, not just at the end.
TEST(MpvProtocolTest, AnEndlessLineKeepsTheBufferWithinItsLimit) {
  mpv::LineBuffer buffer(1024);
  const std::string chunk(4096, 'x');
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(Cut(buffer, {chunk}).empty());
    EXPECT_LE(buffer.pending(), 1024u);
  }
  // The first newline ends the overlong line, which yields nothing; "{}" is then read as a line of
  // its own, so the buffer has recovered.
  EXPECT_EQ(Cut(buffer, {"\n{}\n"}), std::vector<std::string>{"{}"});
}

// Without Clear the result would be "halfwhole", which is what a source would read if it kept a
// partial line from one connection to the next.
TEST(MpvProtocolTest, ClearForgetsAPartialLine) {
  mpv::LineBuffer buffer;
  EXPECT_TRUE(Cut(buffer, {"half"}).empty());
  buffer.Clear();
  EXPECT_EQ(Cut(buffer, {"whole\n"}), std::vector<std::string>{"whole"});
}

}  // namespace
}  // namespace follow::testing
