/*
 * Presents one mpv instance as a player: it keeps the connection, tracks what mpv tells and
 * reports it while the player is watched. Bytes run from Received through the line buffer and
 * ParseLine to Handle, which updates the state and calls PlayersChanged or Report. The player
 * counts as listed only once all the observed properties have been told on the current connection.
 * Retries and delayed reports share the link's single alarm: whatever sets attempt_due_ or
 * report_due_ relies on a Rearm afterwards, and AlarmDue does what has come due.
 */
#include "follow/mpv/mpv_source.h"

#include <algorithm>
#include <utility>

namespace follow {

namespace {

unsigned Bit(mpv::Property property) { return 1u << static_cast<unsigned>(property); }

// The ids 1 to 4 set bits 1 to 4, so the full mask is 2 + 4 + 8 + 16 = 30.
constexpr unsigned AllObserved() {
  unsigned bits = 0;
  for (const mpv::Property property : mpv::kObserved) bits |= 1u << static_cast<unsigned>(property);
  return bits;
}

}  // namespace

// Makes the first attempt due at once but leaves it to the alarm, so the owner can still set
// OnNotice and the other callbacks before it runs.
MpvSource::MpvSource(std::string path, std::unique_ptr<mpv::IpcLink> link)
    : path_(std::move(path)), id_("mpv:" + path_), link_(std::move(link)) {
  link_->OnReceived = [this](std::string_view bytes) { Received(bytes); };
  link_->OnLost = [this] { Lost(/*at_once=*/was_listed_); };
  link_->OnAlarm = [this] { AlarmDue(); };
  attempt_due_ = link_->NowUs();
  Rearm();
}

// The link's callbacks capture this, so they are cleared before the object goes.
MpvSource::~MpvSource() {
  link_->OnReceived = nullptr;
  link_->OnLost = nullptr;
  link_->OnAlarm = nullptr;
  link_->Close();
}

std::vector<PlayerInfo> MpvSource::Players() const {
  if (!listed()) return {};
  PlayerInfo info;
  info.id = id_;
  info.name = "mpv";
  info.status = status();
  info.publishes_position = true;
  info.can_play_pause = !idle_;
  info.can_seek = !idle_;
  return {info};
}

void MpvSource::Watch(const std::optional<std::string>& id) {
  const bool watched = id && *id == id_;
  // Only a change to watched asks for a first report; watching the same player again does nothing
  // more. A player not yet listed needs none here, since Handle reports when it becomes listed.
  if (watched && !watched_ && listed()) {
    // Told from the event loop, not from inside this call.
    report_due_ = link_->NowUs();
    position_held_ = false;
  }
  if (!watched) report_due_.reset();
  watched_ = watched;
  Rearm();
}

bool MpvSource::TakesCommands(const std::string& id) const {
  return id == id_ && listed() && !idle_;
}

bool MpvSource::Play(const std::string& id) {
  if (!TakesCommands(id)) return false;
  // Handle ignores replies, so true means the command was handed to the link, not that mpv obeyed
  // it. paused_ changes only when mpv tells the new value.
  SendCommand(mpv::SetPauseCommand(false, next_request_id_++));
  return true;
}

bool MpvSource::Pause(const std::string& id) {
  if (!TakesCommands(id)) return false;
  SendCommand(mpv::SetPauseCommand(true, next_request_id_++));
  return true;
}

bool MpvSource::Stop(const std::string& id) {
  if (!TakesCommands(id)) return false;
  SendCommand(mpv::StopCommand(next_request_id_++));
  return true;
}

bool MpvSource::SetPosition(const std::string& id, int64_t position_us) {
  if (!TakesCommands(id)) return false;
  SendCommand(mpv::SeekCommand(std::max<int64_t>(position_us, 0), next_request_id_++));
  return true;
}

void MpvSource::SendCommand(std::string line) { link_->Send(line); }

void MpvSource::Attempt() {
  attempt_due_.reset();
  std::string why_not;
  if (link_->Open(&why_not)) {
    Connected();
    return;
  }
  // Told at most once, and only before the first connection: Lost moves the state to
  // kReconnecting, so later failures retry without a word.
  if (connection_ == Connection::kConnecting && !notice_told_) {
    notice_told_ = true;
    std::string text = "mpv is not listening on " + path_ + ": start it with --input-ipc-server=" +
                       path_;
    if (!why_not.empty()) text += " (" + why_not + ")";
    if (OnNotice) OnNotice(text);
  }
  attempt_due_ = link_->NowUs() + kRetryUs;
}

void MpvSource::Connected() {
  // The new connection may lead to another mpv, so no playback state of the last one is kept. The
  // values set here are placeholders that Players and Report do not show until observed_told_ is
  // full.
  connection_ = Connection::kConnected;
  lines_.Clear();
  observed_told_ = 0;
  paused_ = false;
  idle_ = false;
  speed_ = 1.0;
  time_pos_us_.reset();
  seeking_ = false;
  awaiting_seek_position_ = false;
  reported_once_ = false;
  for (const mpv::Property property : mpv::kObserved) {
    SendCommand(mpv::ObserveCommand(property, next_request_id_++));
  }
}

void MpvSource::Lost(bool at_once) {
  link_->Close();
  lines_.Clear();
  connection_ = Connection::kReconnecting;
  observed_told_ = 0;
  report_due_.reset();
  // Straight away when mpv may have only dropped this client; a second
  // later when it is shutting down or closed before telling anything, so
  // a server that takes clients and drops them is not tried in a loop.
  attempt_due_ = link_->NowUs() + (at_once ? 0 : kRetryUs);
  // PlayersChanged finds listed() false and clears was_listed_, so a second loss before the next
  // listing is not announced.
  if (was_listed_) PlayersChanged();
  Rearm();
}

void MpvSource::Received(std::string_view bytes) {
  bool shutdown = false;
  lines_.Append(bytes, [&](std::string_view line) {
    if (shutdown) return;
    const std::optional<mpv::Message> message = mpv::ParseLine(line);
    if (!message) return;
    if (message->kind == mpv::Message::Kind::kShutdown) {
      shutdown = true;
      return;
    }
    Handle(*message);
  });
  // mpv is going; what else came is of no use.
  if (shutdown && connection_ == Connection::kConnected) Lost(/*at_once=*/false);
  // Handle only sets or clears report_due_; the alarm is moved here, once for the whole batch of
  // lines.
  Rearm();
}

void MpvSource::Handle(const mpv::Message& message) {
  using Kind = mpv::Message::Kind;
  using mpv::Property;
  const int64_t now = link_->NowUs();
  switch (message.kind) {
    case Kind::kSeek:
      // The position that follows is the new one; told once mpv plays again.
      seeking_ = true;
      seek_position_seen_ = false;
      report_due_.reset();
      return;
    case Kind::kPlaybackRestart:
      // mpv tells the new time-pos before or after this event.
      if (seeking_ && seek_position_seen_) {
        time_pos_at_us_ = now;  // it stood still while it sought
        seeking_ = false;
        if (listed() && was_listed_) Report(true);
      } else {
        seeking_ = false;
        // The next time-pos with a value will be told as the seek. This also applies when no seek
        // was under way, as at a file's start.
        awaiting_seek_position_ = true;
      }
      return;
    case Kind::kPropertyChange: break;
    default: return;
  }
  if (!message.property) return;
  const Property property = *message.property;
  bool state_changed = false;
  bool position_changed = false;
  bool seek_told = false;
  if (property == Property::kTimePos) {
    time_pos_us_ = message.number ? mpv::SecondsToUs(*message.number) : std::nullopt;
    time_pos_at_us_ = now;
    position_changed = time_pos_us_.has_value();
    if (seeking_ && position_changed) seek_position_seen_ = true;
    if (awaiting_seek_position_ && position_changed) {
      awaiting_seek_position_ = false;
      seek_told = true;
    }
  } else {
    // What played until now played at the old state.
    if (time_pos_us_ && !seeking_ && !awaiting_seek_position_) {
      // Must come before the new flag or speed is stored, because PositionNow uses the old ones.
      // At 10 s and speed 2, a pause 3 s later fixes the position at 16 s; without this step it
      // would fall back to 10 s.
      time_pos_us_ = PositionNow();
      time_pos_at_us_ = now;
    }
    if (property == Property::kPause && message.flag) {
      state_changed = paused_ != *message.flag;
      paused_ = *message.flag;
    } else if (property == Property::kIdleActive && message.flag) {
      state_changed = idle_ != *message.flag;
      idle_ = *message.flag;
    } else if (property == Property::kSpeed && message.number) {
      state_changed = speed_ != *message.number;
      speed_ = *message.number;
    }
  }
  // Counts the property as told even without a value, or an idle mpv, which has no time-pos, would
  // not be listed.
  observed_told_ |= Bit(property);
  if (!listed()) return;
  if (!was_listed_) {
    PlayersChanged();
    Report(false);
    return;
  }
  if (status() != listed_status_) PlayersChanged();
  if (seek_told) {
    Report(true);
  } else if (state_changed) {
    Report(false);
  } else if (position_changed && !seeking_ && !awaiting_seek_position_ && watched_) {
    if (!reported_once_ || now - last_report_us_ >= kPositionEveryUs) {
      Report(false);
    } else if (!report_due_) {
      // Counted from the last report, not from now, so positions that keep arriving do not push it
      // back. If another report goes out first, Report cancels this one.
      report_due_ = last_report_us_ + kHeldPositionUs;
      position_held_ = true;
    }
  }
}

void MpvSource::AlarmDue() {
  const int64_t now = link_->NowUs();
  if (attempt_due_ && *attempt_due_ <= now) Attempt();
  if (report_due_ && *report_due_ <= now) {
    report_due_.reset();
    // mpv silent while playing has stalled: its position as it told it.
    if (!seeking_ && !awaiting_seek_position_) Report(false, /*carried=*/!position_held_);
  }
  Rearm();
}

void MpvSource::Rearm() {
  // The link holds one alarm, so the earlier of the two times is set; AlarmDue calls this again
  // for the other.
  std::optional<int64_t> due = attempt_due_;
  if (report_due_ && (!due || *report_due_ < *due)) due = report_due_;
  if (due) {
    link_->ArmAt(*due);
  } else {
    link_->Disarm();
  }
}

bool MpvSource::listed() const {
  return connection_ == Connection::kConnected && observed_told_ == AllObserved();
}

PlayStatus MpvSource::status() const {
  if (idle_) return PlayStatus::kStopped;
  return paused_ ? PlayStatus::kPaused : PlayStatus::kPlaying;
}

std::optional<int64_t> MpvSource::PositionNow() {
  // During a seek the last position is the old one.
  if (!time_pos_us_ || seeking_ || awaiting_seek_position_) return std::nullopt;
  if (status() != PlayStatus::kPlaying) return time_pos_us_;
  // Two seconds at speed 1.5 add 3 s to the last told position.
  const int64_t elapsed = link_->NowUs() - time_pos_at_us_;
  return *time_pos_us_ + static_cast<int64_t>(static_cast<double>(elapsed) * speed_);
}

void MpvSource::Report(bool seeked, bool carried) {
  if (!watched_ || !listed()) return;
  PlayerReport report;
  report.status = status();
  report.position_us = carried ? PositionNow() : time_pos_us_;
  report.rate = speed_;
  report.seeked = seeked;
  last_report_us_ = link_->NowUs();
  reported_once_ = true;
  report_due_.reset();
  position_held_ = false;
  if (OnReport) OnReport(id_, report);
}

void MpvSource::PlayersChanged() {
  // Stored before the callback runs, so that Handle compares later messages with what was last
  // announced.
  was_listed_ = listed();
  listed_status_ = status();
  if (OnPlayersChanged) OnPlayersChanged();
}

}  // namespace follow
