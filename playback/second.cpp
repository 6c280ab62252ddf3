// The second script's place in the model: it plays on the first's clock
// (before the first's own correction) with its own offset, while the first's
// run goes on or a player is followed.
#include "playback/playback.h"

namespace telvora {

void Playback::OpenSecond(const std::string& path) {
  second_.Open(path, FollowTiming(), refuse_files_without_cues);
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
  RefreshSecond();
}

void Playback::CloseSecond() {
  second_.Close();
  active_ = Active::kFirst;
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
}

void Playback::RefreshSecond() {
  second_.Refresh(adjusted_clock_.base(), following_ || !Stopped());
}

void Playback::StepSecondOffset(int64_t step_ms) {
  second_.SetOffsetMs(second_.offset_ms() + step_ms);
  if (OnSecondOffsetChanged) OnSecondOffsetChanged();
}

}  // namespace telvora
