#pragma once
// The Windows media session as a player source: every app that fills in
// the system's media controls (the flyout's sessions) is a player, with the
// id "media-session:<app user model id>" and the app's name where the shell
// knows one, else the app id.
//
//   follow::MediaSessionSource source(app);   // on the program's thread
//
// A report's position is the session's as of now: its Position run on
// from LastUpdatedTime at its rate while it plays. The session has no seek
// signal; a timeline that lands more than 250 ms away from where the last
// one ran to is reported as a seek.
//
// It needs the program's ui::Application (what its callbacks raise is
// reported as any handler's failure) and the thread's event loop: the
// session's events come on other threads and are told from that loop.
// A system without the media session gets one OnNotice and lists no
// players; the source tries again quietly every little while.
// Do not destroy the source from inside one of its own callbacks.
#include <windows.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "follow/media_session/event_mailbox.h"
#include "follow/media_session/media_control_abi.h"
#include "follow/media_session/session_timeline.h"
#include "follow/player_source.h"

namespace ui {
class Application;
}

namespace follow {

class MediaSessionSource final : public PlayerSource {
 public:
  struct Options {
    // The system's UTC time in 100-ns units since 1601 (a FILETIME), the
    // clock of the session's LastUpdatedTime. Empty: the system's.
    std::function<int64_t()> now;
    // How long after a failed connection it tries again.
    uint32_t retry_ms = 10'000;
  };

  explicit MediaSessionSource(ui::Application& app);
  MediaSessionSource(ui::Application& app, Options options);
  ~MediaSessionSource() override;
  MediaSessionSource(const MediaSessionSource&) = delete;
  MediaSessionSource& operator=(const MediaSessionSource&) = delete;

  // The system's current session first, then the others in the system's order.
  std::vector<PlayerInfo> Players() const override;
  void Watch(const std::optional<std::string>& id) override;
  bool Play(const std::string& id) override;
  bool Pause(const std::string& id) override;
  bool Stop(const std::string& id) override;
  bool SetPosition(const std::string& id, int64_t position_us) override;

  // The session the system itself would control now (the flyout's), if any;
  // a change of it raises OnPlayersChanged.
  std::optional<std::string> CurrentPlayerId() const { return current_id_; }

 private:
  class RoApartment {
   public:
    RoApartment();
    ~RoApartment();
    RoApartment(const RoApartment&) = delete;
    RoApartment& operator=(const RoApartment&) = delete;
    HRESULT result() const { return result_; }

   private:
    HRESULT result_;
    bool owned_ = false;
  };

  class Subscription {
   public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~Subscription() {
      if (remove_) remove_();
    }
    Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

   private:
    std::function<void()> remove_;
  };

  struct Session {
    uint64_t number = 0;
    Microsoft::WRL::ComPtr<media_session::abi::ISession> session;
    Microsoft::WRL::ComPtr<IUnknown> identity;
    std::string id;
    std::string app_id;
    PlayerInfo info;
    double rate = 1.0;
    bool can_play = false;
    bool can_pause = false;
    bool can_stop = false;
    std::optional<media_session::SessionTimeline> timeline;
    Subscription timeline_events;
    Subscription playback_events;
  };

  void Connect();
  void Fail(HRESULT error);
  void Deliver(std::vector<media_session::SessionEvent> events);
  void Handle(const media_session::SessionEvent& event);
  void TakeManager();
  void TimelineChanged(Session& session);
  void PlaybackChanged(Session& session);
  // True when the list changed; `watched_came` when the watched player is
  // in it now and was not before.
  bool RefreshSessions(bool& watched_came);
  bool RefreshCurrent();
  std::unique_ptr<Session> Track(Microsoft::WRL::ComPtr<media_session::abi::ISession> session,
                                 Microsoft::WRL::ComPtr<IUnknown> identity,
                                 const std::vector<std::unique_ptr<Session>>& kept);
  bool ReadPlayback(Session& session);
  void ReadTimeline(Session& session);
  void Report(const Session& session, bool seeked);
  Session* Find(const std::string& id) const;
  Session* FindNumber(uint64_t number) const;
  int64_t Now() const;
  void PlayersChanged();
  bool Send(const std::string& id, bool Session::*allowed,
            HRESULT (STDMETHODCALLTYPE media_session::abi::ISession::*command)(
                media_session::abi::IAsyncOperationBool**));

  ui::Application& app_;
  Options options_;
  RoApartment apartment_;
  media_session::EventMailbox mailbox_;
  Microsoft::WRL::ComPtr<media_session::abi::IAsyncOperationManager> request_;
  Microsoft::WRL::ComPtr<media_session::abi::IManager> manager_;
  Subscription current_events_;
  Subscription sessions_events_;
  std::vector<std::unique_ptr<Session>> sessions_;
  uint64_t next_number_ = 1;
  std::optional<std::string> watched_;
  std::optional<std::string> current_id_;
  // One notice for a run of failures; it is told again after a success.
  bool failure_told_ = false;
  std::vector<std::string> notices_;
};

}  // namespace follow
