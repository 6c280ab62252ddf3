/*
 * Follows the sessions of the Windows media controls and turns them into players, reports and
 * commands. Connect asks for the session manager asynchronously; the WinRT handlers do little more
 * than post small events to the mailbox's queue, and Deliver passes those one by one to Handle,
 * which works on the tracked sessions. RefreshSessions keeps sessions_ in step with the system's
 * list, ReadPlayback and ReadTimeline cache what a session tells, and Report works out a position
 * from that cache. Commands check the cached abilities before they call the session.
 */
#include "follow/media_session/media_session_source.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/failure.h"
#include "follow/media_session/app_display_name.h"
#include "follow/media_session/event_handlers.h"
#include "follow/media_session/winrt_functions.h"
#include "follow/media_session/winrt_string.h"
#include "ui/application.h"

namespace follow {

namespace abi = media_session::abi;
using media_session::SessionEvent;
using Microsoft::WRL::ComPtr;

namespace {

using ManagerEventHandler = media_session::PostingHandler<abi::IManagerEventHandler,
                                                          abi::IManager*, IInspectable*>;
using SessionEventHandler = media_session::PostingHandler<abi::ISessionEventHandler,
                                                          abi::ISession*, IInspectable*>;
using ManagerReadyHandler =
    media_session::PostingHandler<abi::IAsyncOperationCompletedHandlerManager,
                                  abi::IAsyncOperationManager*, AsyncStatus>;

// What a system before Windows 8 answers: no combase.dll to ask.
constexpr HRESULT kNoRuntime = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);

std::string FailureNotice(HRESULT error) {
  if (error == kNoRuntime) {
    return "This system has no media session to follow (no Windows Runtime); Telvora keeps its "
           "own clock.";
  }
  if (error == REGDB_E_CLASSNOTREG) {
    return "This system has no media session to follow (class not registered); Telvora keeps "
           "its own clock.";
  }
  // Two characters of prefix, eight hex digits and the terminator take 11 of the 16 bytes; E_FAIL
  // comes out as 0x80004005.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(error));
  return std::string("The system's media session did not answer (error ") + code +
         "); Telvora keeps its own clock.";
}

// A missing controls object, a failed getter and a false answer all count as "not allowed", so
// callers need no error path of their own.
bool Enabled(abi::IPlaybackControls* controls,
             HRESULT (STDMETHODCALLTYPE abi::IPlaybackControls::*getter)(boolean*)) {
  boolean value = 0;
  return controls != nullptr && SUCCEEDED((controls->*getter)(&value)) && value != 0;
}

}  // namespace

MediaSessionSource::RoApartment::RoApartment() {
  const media_session::WinrtFunctions* winrt = media_session::Winrt();
  if (winrt == nullptr) {
    result_ = kNoRuntime;
    return;
  }
  // The result is judged for ownership before RPC_E_CHANGED_MODE is turned into S_OK. That code
  // means this call initialized nothing, so owned_ must stay false, or the destructor would undo
  // an initialization made by someone else. S_FALSE is a success too and needs its matching
  // RoUninitialize.
  result_ = winrt->RoInitialize(RO_INIT_SINGLETHREADED);
  owned_ = SUCCEEDED(result_);
  // A thread already in the multithreaded apartment serves as well.
  if (result_ == RPC_E_CHANGED_MODE) result_ = S_OK;
}

MediaSessionSource::RoApartment::~RoApartment() {
  if (owned_) media_session::Winrt()->RoUninitialize();
}

MediaSessionSource::Subscription& MediaSessionSource::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    // The old handler is removed before the new one is taken over. The exchange leaves the other
    // side empty for certain, which a plain move of a std::function does not promise; otherwise
    // its destructor could remove the same handler again.
    if (remove_) remove_();
    remove_ = std::exchange(other.remove_, {});
  }
  return *this;
}

MediaSessionSource::MediaSessionSource(ui::Application& app)
    : MediaSessionSource(app, Options{}) {}

// apartment_ is declared before the mailbox and every COM pointer, so it is entered first and left
// last. A failure here reaches the owner later as a posted event, since OnNotice cannot have been
// set while the constructor runs.
MediaSessionSource::MediaSessionSource(ui::Application& app, Options options)
    : app_(app),
      options_(std::move(options)),
      mailbox_([this](std::vector<SessionEvent> events) { Deliver(std::move(events)); }) {
  if (FAILED(apartment_.result())) {
    Fail(apartment_.result());
    return;
  }
  Connect();
}

MediaSessionSource::~MediaSessionSource() {
  // Nothing more is taken from the session's threads; then every delegate
  // is handed back before the apartment ends.
  mailbox_.Close();
  // Destroying the sessions runs their Subscriptions, which call back into the session objects and
  // so need the apartment still alive.
  sessions_.clear();
  current_events_ = Subscription();
  sessions_events_ = Subscription();
  manager_.Reset();
  request_.Reset();
}

// Starts one request for the manager. Each step runs only if the one before succeeded, so a single
// result carries the first failure to the end. It is called from the constructor and again on
// kRetry.
void MediaSessionSource::Connect() {
  ComPtr<abi::IManagerStatics> statics;
  HRESULT result = S_OK;
  try {
    media_session::WinrtString class_name(abi::kManagerClassName);
    result = media_session::Winrt()->RoGetActivationFactory(
        class_name.get(), abi::IID_IManagerStatics,
        reinterpret_cast<void**>(statics.GetAddressOf()));
  } catch (const base::Failure&) {
    result = E_OUTOFMEMORY;
  }
  if (SUCCEEDED(result)) result = statics->RequestAsync(request_.ReleaseAndGetAddressOf());
  if (SUCCEEDED(result)) {
    // The handler may run on another thread or after the source is gone, so it holds a weak
    // pointer to the queue and never the source itself.
    std::weak_ptr<media_session::EventQueue> queue = mailbox_.queue();
    auto handler = ManagerReadyHandler::Make(
        abi::IID_IAsyncOperationCompletedHandlerManager,
        [queue](abi::IAsyncOperationManager* operation, AsyncStatus status) {
          SessionEvent event{SessionEvent::Kind::kManagerReady};
          if (status != AsyncStatus::Completed) {
            event.kind = SessionEvent::Kind::kManagerFailed;
            // E_FAIL stands unless the operation gives a failing code of its own, so the event
            // carries a failure even when IAsyncInfo is unavailable or reports success.
            event.error = E_FAIL;
            ComPtr<IAsyncInfo> info;
            HRESULT code = S_OK;
            if (SUCCEEDED(operation->QueryInterface(__uuidof(IAsyncInfo), &info)) &&
                SUCCEEDED(info->get_ErrorCode(&code)) && FAILED(code)) {
              event.error = code;
            }
          }
          if (auto target = queue.lock()) target->Post(event);
        });
    result = request_->put_Completed(handler.Get());
  }
  if (FAILED(result)) {
    // kRetry connects only while both manager_ and request_ are empty; a request left here would
    // block every later attempt.
    request_.Reset();
    Fail(result);
  }
}

void MediaSessionSource::Fail(HRESULT error) {
  // The text waits in notices_ and the posted event only says that there is something to tell.
  // Later failures in the same run skip this block but still schedule a retry, by default after
  // 10,000 ms.
  if (!failure_told_) {
    failure_told_ = true;
    notices_.push_back(FailureNotice(error));
    mailbox_.queue()->Post(SessionEvent{SessionEvent::Kind::kNotice});
  }
  // No Windows Runtime now is none later.
  if (error != kNoRuntime) mailbox_.RetryAfter(options_.retry_ms);
}

void MediaSessionSource::Deliver(std::vector<SessionEvent> events) {
  // Each event gets a Dispatch of its own, not the batch as a whole. The lambda refers to the
  // event in the local vector, so it relies on being run before Dispatch returns.
  for (const SessionEvent& event : events) app_.Dispatch([&] { Handle(event); });
}

void MediaSessionSource::Handle(const SessionEvent& event) {
  switch (event.kind) {
    case SessionEvent::Kind::kManagerReady:
      TakeManager();
      break;
    case SessionEvent::Kind::kManagerFailed:
      request_.Reset();
      Fail(event.error);
      break;
    case SessionEvent::Kind::kRetry:
      if (!manager_ && !request_) Connect();
      break;
    case SessionEvent::Kind::kNotice:
      // The list is emptied before the first callback, so a notice added meanwhile goes into a
      // fresh list and not into the one being walked. Without an OnNotice the texts are dropped.
      for (const std::string& text : std::exchange(notices_, {})) {
        if (OnNotice) OnNotice(text);
      }
      break;
    case SessionEvent::Kind::kSessionsChanged: {
      bool watched_came = false;
      if (RefreshSessions(watched_came)) PlayersChanged();
      // A watched player that came (back) is told at once.
      if (watched_came) Report(*Find(*watched_), false);
      break;
    }
    case SessionEvent::Kind::kCurrentSessionChanged:
      if (RefreshCurrent()) PlayersChanged();
      break;
    case SessionEvent::Kind::kTimelineChanged:
      // An event can arrive after its session has left the list; FindNumber then gives null and
      // the event is ignored. Numbers are not handed out twice, while an id can return with a
      // later session.
      if (Session* session = FindNumber(event.session)) TimelineChanged(*session);
      break;
    case SessionEvent::Kind::kPlaybackChanged:
      if (Session* session = FindNumber(event.session)) PlaybackChanged(*session);
      break;
    case SessionEvent::Kind::kWatchChanged:
      // The event names no player: what is watched at delivery counts, which may differ from what
      // was watched when it was posted.
      if (watched_) {
        if (Session* session = Find(*watched_)) Report(*session, false);
      }
      break;
  }
}

void MediaSessionSource::TimelineChanged(Session& session) {
  // One reading of the clock serves both the old and the new timeline, so time spent in between
  // cannot look like a jump. The expected position must be worked out before ReadTimeline
  // overwrites the old values. Example: 10 s told 5 s ago at rate 1 while playing gives 15,000,000
  // us; a new timeline at 15.1 s is no seek, one at 40 s is.
  const int64_t now = Now();
  const bool had_position = session.timeline && session.info.publishes_position;
  const int64_t expected =
      had_position
          ? media_session::PositionAtUs(*session.timeline, session.info.status, session.rate, now)
          : 0;
  ReadTimeline(session);
  // Players() hands out publishes_position with the player's info, so a flip is a change of the
  // list, watched or not.
  if (had_position != session.info.publishes_position) PlayersChanged();
  if (watched_ != session.id) return;
  // The session has no seek signal of its own: a position that lands away
  // from where the old timeline ran to is one.
  const bool seeked =
      had_position && session.info.publishes_position &&
      media_session::IsSeek(expected, media_session::PositionAtUs(
                                          *session.timeline, session.info.status, session.rate, now));
  Report(session, seeked);
}

void MediaSessionSource::PlaybackChanged(Session& session) {
  // The timeline ran (or held) as the old status and rate said up to now:
  // the new ones start from there, not from its last update.
  if (session.timeline) {
    const int64_t now = Now();
    const int64_t at =
        media_session::PositionAtUs(*session.timeline, session.info.status, session.rate, now);
    // Microseconds from the start go back to 100-ns ticks on the session's own axis. Example:
    // start 0, position 60 s told 30 s ago at rate 1, and now a pause: at is 90,000,000, position
    // becomes 900,000,000 ticks, and the paused player holds 90 s instead of falling back to 60 s.
    session.timeline->position = session.timeline->start + at * 10;
    session.timeline->last_updated = now;
  }
  // This overwrites the status and rate used above, so it has to come after the timeline was moved
  // up to now.
  if (ReadPlayback(session)) PlayersChanged();
  if (watched_ == session.id) Report(session, false);
}

void MediaSessionSource::TakeManager() {
  ComPtr<abi::IManager> manager;
  const HRESULT result = request_ ? request_->GetResults(&manager) : E_UNEXPECTED;
  // The request is finished whatever it gave, and must be gone before Fail so that the retry can
  // connect.
  request_.Reset();
  if (FAILED(result) || !manager) {
    // A success without a manager still needs a failing code to put in the notice.
    Fail(FAILED(result) ? result : E_POINTER);
    return;
  }
  manager_ = manager;
  failure_told_ = false;

  std::weak_ptr<media_session::EventQueue> queue = mailbox_.queue();
  // Builds a handler body per event kind. As in Connect, only the weak queue is captured.
  auto post = [queue](SessionEvent::Kind kind) {
    return [queue, kind](abi::IManager*, IInspectable*) {
      if (auto target = queue.lock()) target->Post(SessionEvent{kind});
    };
  };
  EventRegistrationToken token{};
  auto current = ManagerEventHandler::Make(abi::IID_CurrentSessionChangedHandler,
                                           post(SessionEvent::Kind::kCurrentSessionChanged));
  if (SUCCEEDED(manager_->add_CurrentSessionChanged(current.Get(), &token))) {
    // The closure owns a reference to the manager and its own copy of the token, so token can be
    // reused for the next registration. If adding fails, the Subscription stays empty and removes
    // nothing.
    current_events_ = Subscription([manager, token] { manager->remove_CurrentSessionChanged(token); });
  }
  auto sessions = ManagerEventHandler::Make(abi::IID_SessionsChangedHandler,
                                            post(SessionEvent::Kind::kSessionsChanged));
  if (SUCCEEDED(manager_->add_SessionsChanged(sessions.Get(), &token))) {
    sessions_events_ = Subscription([manager, token] { manager->remove_SessionsChanged(token); });
  }
  bool watched_came = false;
  // The handlers are in place before the first listing, so a session that appears in between
  // raises an event and is not missed.
  RefreshSessions(watched_came);
  PlayersChanged();
  if (watched_came) Report(*Find(*watched_), false);
}

bool MediaSessionSource::RefreshSessions(bool& watched_came) {
  watched_came = false;
  if (!manager_) return false;
  std::vector<std::string> before;
  // The ids are copied first because the loop below moves sessions out and leaves null slots
  // behind.
  for (const auto& session : sessions_) before.push_back(session->id);

  std::vector<std::unique_ptr<Session>> kept;
  ComPtr<abi::ISessionList> list;
  UINT32 size = 0;
  if (SUCCEEDED(manager_->GetSessions(&list)) && list && SUCCEEDED(list->get_Size(&size))) {
    for (UINT32 i = 0; i < size; ++i) {
      ComPtr<abi::ISession> item;
      ComPtr<IUnknown> identity;
      // COM promises one IUnknown pointer per object, while other interface pointers to it may
      // differ, so identity is compared through IUnknown.
      if (FAILED(list->GetAt(i, &item)) || !item || FAILED(item.As(&identity))) continue;
      auto same = std::find_if(sessions_.begin(), sessions_.end(), [&](const auto& session) {
        return session && session->identity.Get() == identity.Get();
      });
      // A known session moves over whole, with its id, cached state and subscriptions; only a new
      // one goes through Track. The order of kept is the system's.
      if (same != sessions_.end()) {
        kept.push_back(std::move(*same));
      } else if (auto session = Track(item, identity, kept)) {
        kept.push_back(std::move(session));
      }
    }
  }
  // Sessions gone hand their delegates back here.
  sessions_ = std::move(kept);

  // This looks up identities in sessions_ and expects no null slots, so it must follow the swap.
  bool changed = RefreshCurrent();
  std::vector<std::string> after;
  for (const auto& session : sessions_) after.push_back(session->id);
  // Order counts as well: the same two ids the other way round are a change.
  if (after != before) changed = true;

  watched_came = watched_ && std::find(after.begin(), after.end(), *watched_) != after.end() &&
                 std::find(before.begin(), before.end(), *watched_) == before.end();
  return changed;
}

// A current session that is not tracked, or cannot be read, gives no current id. current_id_ is
// stored before the caller raises PlayersChanged, so Players() already sorts by the new one.
bool MediaSessionSource::RefreshCurrent() {
  std::optional<std::string> current;
  ComPtr<abi::ISession> session;
  ComPtr<IUnknown> identity;
  if (manager_ && SUCCEEDED(manager_->GetCurrentSession(&session)) && session &&
      SUCCEEDED(session.As(&identity))) {
    for (const auto& tracked : sessions_) {
      if (tracked->identity.Get() == identity.Get()) current = tracked->id;
    }
  }
  const bool changed = current != current_id_;
  current_id_ = current;
  return changed;
}

std::unique_ptr<MediaSessionSource::Session> MediaSessionSource::Track(
    ComPtr<abi::ISession> item, ComPtr<IUnknown> identity,
    const std::vector<std::unique_ptr<Session>>& kept) {
  media_session::WinrtString app_id;
  // Without an app id there is nothing to build a player id from, and the session is left out of
  // the list.
  if (FAILED(item->get_SourceAppUserModelId(app_id.put()))) return nullptr;

  auto session = std::make_unique<Session>();
  session->number = next_number_++;
  session->session = item;
  session->identity = identity;
  session->app_id = app_id.Utf8();
  // Two sessions of one app (two browser windows) get ids of their own.
  auto taken = [&](const std::string& id) {
    auto has = [&](const auto& other) { return other && other->id == id; };
    return std::any_of(kept.begin(), kept.end(), has) ||
           std::any_of(sessions_.begin(), sessions_.end(), has);
  };
  int ordinal = 1;
  while (taken(media_session::PlayerIdFor(session->app_id, ordinal))) ++ordinal;
  session->id = media_session::PlayerIdFor(session->app_id, ordinal);
  session->info.id = session->id;
  session->info.name = media_session::AppDisplayName(app_id.Wide());
  if (session->info.name.empty()) session->info.name = session->app_id;

  std::weak_ptr<media_session::EventQueue> queue = mailbox_.queue();
  // The number is captured, not the Session, which may be destroyed before the event is handled.
  auto post = [queue, number = session->number](SessionEvent::Kind kind) {
    return [queue, number, kind](abi::ISession*, IInspectable*) {
      if (auto target = queue.lock()) target->Post(SessionEvent{kind, number});
    };
  };
  EventRegistrationToken token{};
  auto timeline = SessionEventHandler::Make(abi::IID_TimelinePropertiesChangedHandler,
                                            post(SessionEvent::Kind::kTimelineChanged));
  if (SUCCEEDED(item->add_TimelinePropertiesChanged(timeline.Get(), &token))) {
    session->timeline_events =
        Subscription([item, token] { item->remove_TimelinePropertiesChanged(token); });
  }
  auto playback = SessionEventHandler::Make(abi::IID_PlaybackInfoChangedHandler,
                                            post(SessionEvent::Kind::kPlaybackChanged));
  if (SUCCEEDED(item->add_PlaybackInfoChanged(playback.Get(), &token))) {
    session->playback_events =
        Subscription([item, token] { item->remove_PlaybackInfoChanged(token); });
  }
  // The state is read after subscribing, so a change in between is still signalled. The result is
  // not needed: the new id alone makes RefreshSessions report a change.
  ReadPlayback(*session);
  ReadTimeline(*session);
  return session;
}

// Tells whether anything shown in the player list changed. The rate is left out of that answer, as
// it travels in reports. When no playback info can be had, the cached values stay.
bool MediaSessionSource::ReadPlayback(Session& session) {
  const PlayerInfo before = session.info;
  ComPtr<abi::IPlaybackInfo> playback;
  if (FAILED(session.session->GetPlaybackInfo(&playback)) || !playback) return false;
  abi::PlaybackStatus status = abi::PlaybackStatus::kClosed;
  if (SUCCEEDED(playback->get_PlaybackStatus(&status))) {
    session.info.status = media_session::StatusFromPlayback(static_cast<int32_t>(status));
  }
  // No rate told: normal speed.
  ComPtr<abi::IReferenceDouble> rate;
  double value = 1.0;
  // The test for a positive value also turns zero, negative and NaN rates into 1.0.
  session.rate = SUCCEEDED(playback->get_PlaybackRate(&rate)) && rate &&
                         SUCCEEDED(rate->get_Value(&value)) && value > 0
                     ? value
                     : 1.0;
  ComPtr<abi::IPlaybackControls> controls;
  // A null pointer makes every Enabled call below answer false.
  if (FAILED(playback->get_Controls(&controls))) controls.Reset();
  using Controls = abi::IPlaybackControls;
  session.can_play = Enabled(controls.Get(), &Controls::get_IsPlayEnabled);
  session.can_pause = Enabled(controls.Get(), &Controls::get_IsPauseEnabled);
  session.can_stop = Enabled(controls.Get(), &Controls::get_IsStopEnabled);
  session.info.can_play_pause = session.can_play || session.can_pause;
  session.info.can_seek = Enabled(controls.Get(), &Controls::get_IsPlaybackPositionEnabled);
  return session.info.status != before.status ||
         session.info.can_play_pause != before.can_play_pause ||
         session.info.can_seek != before.can_seek;
}

void MediaSessionSource::ReadTimeline(Session& session) {
  ComPtr<abi::ITimelineProperties> properties;
  // The fields are read into a local first, so a failure halfway never leaves a mixture of old and
  // new times in the session.
  media_session::SessionTimeline timeline;
  if (FAILED(session.session->GetTimelineProperties(&properties)) || !properties ||
      FAILED(properties->get_StartTime(&timeline.start)) ||
      FAILED(properties->get_EndTime(&timeline.end)) ||
      FAILED(properties->get_Position(&timeline.position)) ||
      FAILED(properties->get_LastUpdatedTime(&timeline.last_updated))) {
    session.timeline.reset();
    session.info.publishes_position = false;
    return;
  }
  session.timeline = timeline;
  // An app that fills in no timeline leaves every field at zero: it tells
  // play and pause only.
  session.info.publishes_position =
      timeline.end > timeline.start || timeline.last_updated != 0 || timeline.position != 0;
}

// A session without a position gets a report with position_us left untouched, so status and rate
// are still told.
void MediaSessionSource::Report(const Session& session, bool seeked) {
  PlayerReport report;
  report.status = session.info.status;
  report.rate = session.rate;
  if (session.timeline && session.info.publishes_position) {
    report.position_us =
        media_session::PositionAtUs(*session.timeline, session.info.status, session.rate, Now());
  }
  report.seeked = seeked;
  if (OnReport) OnReport(session.id, report);
}

// The pointer is to the Session itself, not to its slot, so it survives reordering of the list but
// not a refresh that drops the session.
MediaSessionSource::Session* MediaSessionSource::Find(const std::string& id) const {
  for (const auto& session : sessions_) {
    if (session->id == id) return session.get();
  }
  return nullptr;
}

MediaSessionSource::Session* MediaSessionSource::FindNumber(uint64_t number) const {
  for (const auto& session : sessions_) {
    if (session->number == number) return session.get();
  }
  return nullptr;
}

int64_t MediaSessionSource::Now() const {
  return options_.now ? options_.now() : media_session::SystemTimeNow();
}

void MediaSessionSource::PlayersChanged() {
  if (OnPlayersChanged) OnPlayersChanged();
}

std::vector<PlayerInfo> MediaSessionSource::Players() const {
  std::vector<PlayerInfo> players;
  for (const auto& session : sessions_) {
    // With sessions a, b, c and b current, the result is b, a, c. Without a current session the
    // system's order stands.
    if (session->id == current_id_) players.insert(players.begin(), session->info);
    else players.push_back(session->info);
  }
  return players;
}

void MediaSessionSource::Watch(const std::optional<std::string>& id) {
  watched_ = id;
  // The first report is posted, so OnReport is not called from inside Watch. An id not in the list
  // is remembered, and a refresh that brings it in reports it then.
  if (id && Find(*id) != nullptr) {
    mailbox_.queue()->Post(SessionEvent{SessionEvent::Kind::kWatchChanged});
  }
}

bool MediaSessionSource::Send(const std::string& id, bool Session::*allowed,
                              HRESULT (STDMETHODCALLTYPE abi::ISession::*command)(
                                  abi::IAsyncOperationBool**)) {
  Session* session = Find(id);
  if (session == nullptr || !(session->*allowed)) return false;
  // The app answers in its own time; what it does shows in its events.
  ComPtr<abi::IAsyncOperationBool> operation;
  // True means only that the request was started; the operation is let go without waiting for its
  // outcome.
  return SUCCEEDED((session->session.Get()->*command)(&operation));
}

bool MediaSessionSource::Play(const std::string& id) {
  // This checks can_play and not the combined can_play_pause, so a session that offers only pause
  // refuses Play.
  return Send(id, &Session::can_play, &abi::ISession::TryPlayAsync);
}

bool MediaSessionSource::Pause(const std::string& id) {
  return Send(id, &Session::can_pause, &abi::ISession::TryPauseAsync);
}

bool MediaSessionSource::Stop(const std::string& id) {
  return Send(id, &Session::can_stop, &abi::ISession::TryStopAsync);
}

bool MediaSessionSource::SetPosition(const std::string& id, int64_t position_us) {
  Session* session = Find(id);
  if (session == nullptr || !session->info.can_seek) return false;
  // Without a timeline the start is taken as 0, so 90,000,000 us is sent as 900,000,000 ticks.
  const media_session::SessionTimeline timeline =
      session->timeline.value_or(media_session::SessionTimeline{});
  ComPtr<abi::IAsyncOperationBool> operation;
  return SUCCEEDED(session->session->TryChangePlaybackPositionAsync(
      media_session::SessionPositionFor(timeline, position_us), &operation));
}

}  // namespace follow
