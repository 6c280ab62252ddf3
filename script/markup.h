#pragma once
// What a cue's text shows on a display with one style: formatting tags
// such as <i>, </b>, <font color=...>, WebVTT's <c.x>, <v Name> and
// <00:01.000>, and {\an8}-style override blocks are removed.
#include <string>
#include <string_view>

namespace script {

// SubRip and ASS: a tag is "<" with a letter or digit (or "/" and one)
// up to ">" on the same line; anything else in angle brackets or braces
// stays as written.
std::string WithoutTags(std::string_view text);
// WebVTT: every "<" starts a tag, which runs to the next ">" or, when none
// follows, to the end of the text.
std::string WithoutVttTags(std::string_view text);
// WebVTT's character references: &amp; &lt; &gt; &quot; &nbsp; &lrm; &rlm;
std::string WithVttEntitiesDecoded(std::string_view text);

// The same appended to `out`: a reader keeps one buffer for every cue.
void AppendWithoutTags(std::string_view text, std::string& out);
void AppendWithoutVttTags(std::string_view text, std::string& out);
void AppendWithVttEntitiesDecoded(std::string_view text, std::string& out);

}  // namespace script
