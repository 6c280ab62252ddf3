#pragma once
// What a cue's text shows on a display with one style: formatting tags
// such as <i>, </b>, <font color=...>, WebVTT's <c.x>, <v Name> and
// <00:01.000>, and {\an8}-style override blocks are removed; anything else
// in angle brackets or braces stays as written.
#include <string>
#include <string_view>

namespace script {

std::string WithoutTags(std::string_view text);
// WebVTT's character references: &amp; &lt; &gt; &quot; &nbsp; &lrm; &rlm;
std::string WithVttEntitiesDecoded(std::string_view text);

}  // namespace script
