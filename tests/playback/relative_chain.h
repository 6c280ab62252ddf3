#pragma once
// The scheduler as it was before the timeline: after Play, each cue waited
// for by a relative wait from the start of the cue shown before it, one
// timer for the next cue and one for the hide, each run of skipped lines
// reported as the search met it. Kept here only as the reference the
// timeline is checked against; it prints the same table as
// `telvora-cue schedule`.
#include <string>

#include "cli/cue_tool.h"

namespace telvora::testing {

std::string RelativeChainTable(const cli::ScheduleOptions& options);

}  // namespace telvora::testing
