#pragma once
// What a cue's text shows on a display with one style: formatting tags
// such as <i>, </b>, <font color=...>, WebVTT's <c.x>, <v Name> and
// <00:01.000>, and {\an8}-style override blocks are removed.
#include <string>
#include <string_view>

#include "script/style_runs.h"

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

// The same keeping the script's own styling: runs over what was appended
// (offsets from where `out` ended before) are appended to `runs`.
// SubRip: <i> <b> <u> <font color=...> and their closers.
void AppendWithoutTags(std::string_view text, std::string& out, StyleRuns& runs);
// WebVTT, tags removed into `untagged` and then its entities decoded into
// `out`: <i> <b> <u> and <c> with a colour class.
void AppendVttShown(std::string_view text, std::string& untagged, std::string& out,
                    StyleRuns& runs);
// ASS: the runs of `text`'s override blocks ({\i1} {\b700} {\u1} {\c&HBBGGRR&}
// {\r} ...) over the text it shows, `shown_size` bytes (\N, \n and \h one
// byte each, blocks and tags removed, the end trimmed).
void AppendAssRuns(std::string_view text, size_t shown_size, StyleRuns& runs);
// MicroDVD, lines broken by CR: {y:i} {y:b} {y:u} (several as {y:b,i}) and
// {c:$BBGGRR} at a line's start style that line; upper-case {Y:...} and
// {C:...} the whole cue. The text without those codes.
std::string WithoutMicroDvdCodes(std::string_view text, StyleRuns& runs);

}  // namespace script
