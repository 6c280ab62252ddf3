// A stand-in for Windows' media session (Windows.Media.Control), which Wine
// lacks: an in-process WinRT server of the session manager class with
// sessions the test drives through fake_media_control.h. It answers only
// what the client calls; changes reach the client's delegates from another
// thread, as the system's do.
#define FAKE_MEDIA_CONTROL_BUILD
#include "tests/follow/media_session/fake_media_control.h"

#include <windows.h>
#include <activation.h>
#include <objidl.h>
#include <winstring.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "follow/media_session/media_control_abi.h"

namespace {

namespace abi = follow::media_session::abi;
using Microsoft::WRL::ComPtr;

// IUnknown and IInspectable once for every interface an object has.
template <typename... Interfaces>
class Com : public Interfaces... {
 public:
  // Release deletes through this base, so the destructor must be virtual for the members of the
  // real object to be destroyed.
  virtual ~Com() = default;
  // Find returns a bare pointer without counting it, so the reference the caller receives is added
  // here, once. For an interface the object lacks, the caller's pointer is null and the count
  // stays as it was.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = Find(riid);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The new count is kept in a local because after the delete there is no member left to read.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;  // a COM object ends its own life
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
    *count = 0;
    *iids = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
    *name = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
    *level = BaseTrust;
    return S_OK;
  }

 protected:
  // The interface asked for, or nullptr.
  virtual void* Find(REFIID riid) = 0;
  // The interfaces each object here answers to. IAgileObject is a marker without methods of its
  // own: it tells COM that the object may be called from any thread without a proxy, which matters
  // as events arrive on threads made for them.
  static bool Basic(REFIID riid) {
    return IsEqualGUID(riid, __uuidof(IUnknown)) || IsEqualGUID(riid, __uuidof(IInspectable)) ||
           IsEqualGUID(riid, __uuidof(IAgileObject));
  }

 private:
  // Starts at one, the reference of whoever made the object. Make takes that one over.
  std::atomic<ULONG> references_{1};
};

// Attach adopts the reference the object is born with. Assigning the raw pointer would add a
// second, which nobody would release, and the object would never go away.
template <typename T, typename... Args>
ComPtr<T> Make(Args&&... args) {
  ComPtr<T> object;
  object.Attach(std::make_unique<T>(std::forward<Args>(args)...).release());
  return object;
}

// Delegates by token, called on a thread of their own.
template <typename Handler>
class Delegates {
 public:
  HRESULT Add(Handler* handler, EventRegistrationToken* token);
  HRESULT Remove(EventRegistrationToken token);
  std::vector<ComPtr<Handler>> List();
  int Count();

 private:
  // Guards the map and the next token, since the client may add and remove handlers while an event
  // is being sent from another thread.
  std::mutex mutex_;
  std::map<int64_t, ComPtr<Handler>> handlers_;
  // Tokens count up from 1 and are not used again, so a zeroed token or one already removed
  // matches no handler.
  int64_t next_ = 1;
};

// Handlers registered over the manager and all sessions together. It falls only through Remove: a
// handler still registered when its session goes away stays counted, so a test can see whether the
// client unregistered.
std::atomic<int> delegate_count{0};

// Storing the handler in a ComPtr takes a reference, so the client may release its own once this
// returns. The token written here is the one way to remove it again.
template <typename Handler>
HRESULT Delegates<Handler>::Add(Handler* handler, EventRegistrationToken* token) {
  if (handler == nullptr || token == nullptr) return E_POINTER;
  std::lock_guard lock(mutex_);
  token->value = next_++;
  handlers_[token->value] = handler;
  ++delegate_count;
  return S_OK;
}

// A token that is unknown or already removed gives E_INVALIDARG and leaves the count alone, so
// removing twice cannot lower it twice.
template <typename Handler>
HRESULT Delegates<Handler>::Remove(EventRegistrationToken token) {
  std::lock_guard lock(mutex_);
  if (handlers_.erase(token.value) == 0) return E_INVALIDARG;
  --delegate_count;
  return S_OK;
}

// Copies the handlers under the lock so that they can be called outside it; a handler may then add
// or remove handlers during its own call. The copy holds references, so one removed in the
// meantime stays alive and may still get this one call.
template <typename Handler>
std::vector<ComPtr<Handler>> Delegates<Handler>::List() {
  std::lock_guard lock(mutex_);
  std::vector<ComPtr<Handler>> list;
  for (const auto& entry : handlers_) list.push_back(entry.second);
  return list;
}

// The call runs on a new thread, but the caller waits for it to end. Events have therefore been
// delivered when the setter that caused them returns, and a test needs no sleeping. The price is a
// rule: hold no lock here that a handler may need, and let no handler wait for the calling thread,
// or both stand still.
void OnAnotherThread(const std::function<void()>& call) {
  std::thread thread(call);
  thread.join();
}

// The answer to a transport command: finished from the moment it is made, with the result true.
class BoolOperation final : public Com<abi::IAsyncOperationBool, IAsyncInfo> {
 public:
  HRESULT STDMETHODCALLTYPE put_Completed(abi::IAsyncOperationCompletedHandlerBool* handler) override {
    // There is nothing to wait for, so the handler is called at once on the client's own thread,
    // before put_Completed returns, and is not kept.
    if (handler != nullptr) handler->Invoke(this, AsyncStatus::Completed);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Completed(abi::IAsyncOperationCompletedHandlerBool** handler) override {
    *handler = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResults(boolean* result) override {
    *result = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Id(unsigned* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    *status = AsyncStatus::Completed;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    *code = S_OK;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

 protected:
  // Both interfaces derive from IInspectable, so the object holds two of them and the cast must
  // name one. Basic queries always get the same one, as COM tells objects apart by their IUnknown
  // pointer.
  void* Find(REFIID riid) override {
    if (Basic(riid) || IsEqualGUID(riid, abi::IID_IAsyncOperationBool)) {
      return static_cast<abi::IAsyncOperationBool*>(this);
    }
    if (IsEqualGUID(riid, __uuidof(IAsyncInfo))) return static_cast<IAsyncInfo*>(this);
    return nullptr;
  }
};

// A snapshot: the four numbers are fixed when it is made, and a later SetTimeline does not reach a
// Timeline the client already holds. The seek range is simply the whole range from start to end.
class Timeline final : public Com<abi::ITimelineProperties> {
 public:
  Timeline(int64_t start, int64_t end, int64_t position, int64_t updated)
      : start_(start), end_(end), position_(position), updated_(updated) {}
  HRESULT STDMETHODCALLTYPE get_StartTime(abi::TimeSpan* value) override { return Give(value, start_); }
  HRESULT STDMETHODCALLTYPE get_EndTime(abi::TimeSpan* value) override { return Give(value, end_); }
  HRESULT STDMETHODCALLTYPE get_MinSeekTime(abi::TimeSpan* value) override { return Give(value, start_); }
  HRESULT STDMETHODCALLTYPE get_MaxSeekTime(abi::TimeSpan* value) override { return Give(value, end_); }
  HRESULT STDMETHODCALLTYPE get_Position(abi::TimeSpan* value) override { return Give(value, position_); }
  HRESULT STDMETHODCALLTYPE get_LastUpdatedTime(abi::DateTime* value) override {
    return Give(value, updated_);
  }

 protected:
  void* Find(REFIID riid) override {
    // With a single interface as base, the object's own address serves as the interface pointer,
    // so no cast is needed as it is in BoolOperation.
    return Basic(riid) || IsEqualGUID(riid, abi::IID_ITimelineProperties) ? this : nullptr;
  }

 private:
  // Takes time spans and points in time alike, both being passed as 64-bit integers. Nothing is
  // converted: the client reads exactly the numbers the test set.
  static HRESULT Give(int64_t* out, int64_t value) {
    *out = value;
    return S_OK;
  }
  int64_t start_, end_, position_, updated_;
};

// A double in an object of its own, since the interface hands out the playback rate as a reference
// that may also be null.
class Rate final : public Com<abi::IReferenceDouble> {
 public:
  explicit Rate(double value) : value_(value) {}
  HRESULT STDMETHODCALLTYPE get_Value(double* value) override {
    *value = value_;
    return S_OK;
  }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_IReferenceDouble) ? this : nullptr;
  }

 private:
  double value_;
};

class Controls final : public Com<abi::IPlaybackControls> {
 public:
  explicit Controls(uint32_t allowed) : allowed_(allowed) {}
  HRESULT STDMETHODCALLTYPE get_IsPlayEnabled(boolean* v) override { return Is(v, kFakePlay); }
  HRESULT STDMETHODCALLTYPE get_IsPauseEnabled(boolean* v) override { return Is(v, kFakePause); }
  HRESULT STDMETHODCALLTYPE get_IsStopEnabled(boolean* v) override { return Is(v, kFakeStop); }
  HRESULT STDMETHODCALLTYPE get_IsRecordEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsFastForwardEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsRewindEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsNextEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsPreviousEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsChannelUpEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsChannelDownEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsPlayPauseToggleEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsShuffleEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsRepeatEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsPlaybackRateEnabled(boolean* v) override { return Is(v, 0); }
  HRESULT STDMETHODCALLTYPE get_IsPlaybackPositionEnabled(boolean* v) override {
    return Is(v, kFakePosition);
  }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_IPlaybackControls) ? this : nullptr;
  }

 private:
  // Passing 0 marks a control the fake does not offer, which reads as false whatever is allowed.
  // For the others their bit decides: with kFakePlay | kFakePause allowed, play and pause read
  // true and stop reads false.
  HRESULT Is(boolean* value, uint32_t control) const {
    *value = control != 0 && (allowed_ & control) != 0;
    return S_OK;
  }
  uint32_t allowed_;
};

// Like Timeline a snapshot, so the status, rate and controls a client reads from one object belong
// together.
class Playback final : public Com<abi::IPlaybackInfo> {
 public:
  Playback(int32_t status, double rate, uint32_t controls)
      : status_(status), rate_(rate), controls_(controls) {}
  // Each call makes a new object. Detach passes its only reference to the client, which has to
  // release it; the same goes for the other getters that end in Detach.
  HRESULT STDMETHODCALLTYPE get_Controls(abi::IPlaybackControls** value) override {
    *value = Make<Controls>(controls_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PlaybackStatus(abi::PlaybackStatus* value) override {
    *value = static_cast<abi::PlaybackStatus>(status_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PlaybackType(IInspectable** value) override { return None(value); }
  HRESULT STDMETHODCALLTYPE get_AutoRepeatMode(IInspectable** value) override { return None(value); }
  // A rate of 0 or less is the test's way of saying that the player reports none: the call
  // succeeds with a null pointer, which the client has to check for. A rate of 1.5 comes back as
  // an object holding 1.5.
  HRESULT STDMETHODCALLTYPE get_PlaybackRate(abi::IReferenceDouble** value) override {
    *value = rate_ > 0 ? Make<Rate>(rate_).Detach() : nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsShuffleActive(IInspectable** value) override { return None(value); }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_IPlaybackInfo) ? this : nullptr;
  }

 private:
  static HRESULT None(IInspectable** value) {
    *value = nullptr;
    return S_OK;
  }
  int32_t status_;
  double rate_;
  uint32_t controls_;
};

// Guards the log below, which all sessions share, so commands to different players keep the order
// in which they came.
std::mutex commands_mutex;
std::string commands;

// Adds one line per command, such as "app:pause". The id is narrowed character by character, so an
// id in plain ASCII comes through unchanged.
void Record(const std::wstring& app_id, const std::string& command) {
  std::lock_guard lock(commands_mutex);
  commands += std::string(app_id.begin(), app_id.end()) + ":" + command + "\n";
}

// One player as the client sees it. The test changes it through SetTimeline and SetPlayback, which
// announce the change; the client then fetches the new values with its own calls, because the
// event carries none.
class Session final : public Com<abi::ISession> {
 public:
  explicit Session(std::wstring app_id) : app_id_(std::move(app_id)) {}
  const std::wstring& app_id() const { return app_id_; }

  void SetTimeline(int64_t start, int64_t end, int64_t position, int64_t updated) {
    {
      // The inner block ends the lock before Announce. A handler will likely ask for the timeline
      // from the other thread, which needs this mutex, while this thread waits for the handler:
      // with the lock held neither could go on.
      std::lock_guard lock(mutex_);
      timeline_ = {start, end, position, updated};
    }
    Announce(timeline_delegates_);
  }
  void SetPlayback(int32_t status, double rate, uint32_t controls) {
    {
      // The three values change under one lock, so GetPlaybackInfo cannot pair a new status with
      // an old rate. The lock ends before the announcement for the same reason as in SetTimeline.
      std::lock_guard lock(mutex_);
      status_ = status;
      rate_ = rate;
      controls_ = controls;
    }
    Announce(playback_delegates_);
  }

  HRESULT STDMETHODCALLTYPE get_SourceAppUserModelId(HSTRING* value) override {
    // Makes a new string on each call, which the client has to free.
    return WindowsCreateString(app_id_.c_str(), static_cast<UINT32>(app_id_.size()), value);
  }
  HRESULT STDMETHODCALLTYPE TryGetMediaPropertiesAsync(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTimelineProperties(abi::ITimelineProperties** result) override {
    std::lock_guard lock(mutex_);
    *result = Make<Timeline>(timeline_[0], timeline_[1], timeline_[2], timeline_[3]).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPlaybackInfo(abi::IPlaybackInfo** result) override {
    std::lock_guard lock(mutex_);
    *result = Make<Playback>(status_, rate_, controls_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryPlayAsync(abi::IAsyncOperationBool** operation) override {
    return Command("play", operation);
  }
  HRESULT STDMETHODCALLTYPE TryPauseAsync(abi::IAsyncOperationBool** operation) override {
    return Command("pause", operation);
  }
  HRESULT STDMETHODCALLTYPE TryStopAsync(abi::IAsyncOperationBool** operation) override {
    return Command("stop", operation);
  }
  HRESULT STDMETHODCALLTYPE TryRecordAsync(abi::IAsyncOperationBool**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryFastForwardAsync(abi::IAsyncOperationBool**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryRewindAsync(abi::IAsyncOperationBool**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TrySkipNextAsync(abi::IAsyncOperationBool**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TrySkipPreviousAsync(abi::IAsyncOperationBool**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryChangeChannelUpAsync(abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryChangeChannelDownAsync(abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryTogglePlayPauseAsync(abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryChangeAutoRepeatModeAsync(int32_t, abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryChangePlaybackRateAsync(double, abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryChangeShuffleActiveAsync(boolean, abi::IAsyncOperationBool**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE TryChangePlaybackPositionAsync(abi::TimeSpan position,
                                                           abi::IAsyncOperationBool** operation) override {
    // The position is logged as the bare number the client passed, in its own unit: 50000000 gives
    // "position=50000000".
    return Command("position=" + std::to_string(position), operation);
  }
  HRESULT STDMETHODCALLTYPE add_TimelinePropertiesChanged(abi::ISessionEventHandler* handler,
                                                          EventRegistrationToken* token) override {
    return timeline_delegates_.Add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_TimelinePropertiesChanged(EventRegistrationToken token) override {
    return timeline_delegates_.Remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_PlaybackInfoChanged(abi::ISessionEventHandler* handler,
                                                    EventRegistrationToken* token) override {
    return playback_delegates_.Add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_PlaybackInfoChanged(EventRegistrationToken token) override {
    return playback_delegates_.Remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_MediaPropertiesChanged(IUnknown*, EventRegistrationToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_MediaPropertiesChanged(EventRegistrationToken) override {
    return E_NOTIMPL;
  }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_ISession) ? this : nullptr;
  }

 private:
  // Logs the command and reports success, no more. Neither the status nor the position changes,
  // and the allowed controls are not consulted; a test that wants the player to obey sets the new
  // state itself.
  HRESULT Command(const std::string& command, abi::IAsyncOperationBool** operation) {
    if (operation == nullptr) return E_POINTER;
    Record(app_id_, command);
    *operation = Make<BoolOperation>().Detach();
    return S_OK;
  }
  void Announce(Delegates<abi::ISessionEventHandler>& delegates) {
    // Holds a reference for the length of the calls, so the session outlives them even if a
    // handler drops the client's last one.
    ComPtr<Session> self(this);
    OnAnotherThread([&] {
      // The sender is the session and the arguments are null, so a handler can rely on the first
      // alone.
      for (const auto& handler : delegates.List()) handler->Invoke(self.Get(), nullptr);
    });
  }

  std::wstring app_id_;
  std::mutex mutex_;
  // In the order start, end, position, time of the last update, as SetTimeline fills it and
  // GetTimelineProperties reads it.
  std::array<int64_t, 4> timeline_{};
  int32_t status_ = 3;  // Stopped
  // Until a test sets a rate, the client gets a null one.
  double rate_ = 0;
  uint32_t controls_ = 0;
  Delegates<abi::ISessionEventHandler> timeline_delegates_;
  Delegates<abi::ISessionEventHandler> playback_delegates_;
};

// The sessions as they were when the client asked. It holds references of its own, so indexes stay
// valid and a session can still be used after the manager has removed it.
class SessionList final : public Com<abi::ISessionList> {
 public:
  explicit SessionList(std::vector<ComPtr<Session>> sessions) : sessions_(std::move(sessions)) {}
  HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, abi::ISession** item) override {
    if (index >= sessions_.size()) return E_INVALIDARG;
    // The copy adds the reference that Detach then gives to the client; the list keeps its own.
    ComPtr<abi::ISession> session = sessions_[index];
    *item = session.Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) override {
    *size = static_cast<UINT32>(sessions_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IndexOf(abi::ISession*, UINT32*, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMany(UINT32, UINT32, abi::ISession**, UINT32*) override {
    return E_NOTIMPL;
  }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_ISessionList) ? this : nullptr;
  }

 private:
  std::vector<ComPtr<Session>> sessions_;
};

// Keeps the sessions and which of them is current. A session added while none is current becomes
// current, but removing the current one promotes no other: add A and B, remove A, and there is
// none until SetCurrent names B or another session is added.
class Manager final : public Com<abi::IManager> {
 public:
  void Add(const std::wstring& app_id) {
    bool made_current = false;
    {
      std::lock_guard lock(mutex_);
      sessions_.push_back(Make<Session>(app_id));
      if (!current_) {
        current_ = sessions_.back();
        made_current = true;
      }
    }
    // Both changes are complete and the lock is free before either event goes out, so a handler of
    // the first event already finds the new current session.
    Announce(sessions_delegates_);
    if (made_current) Announce(current_delegates_);
  }
  // Removes the first session with this id. An id not found changes nothing, yet the sessions
  // event is still sent.
  void Remove(const std::wstring& app_id) {
    bool was_current = false;
    {
      std::lock_guard lock(mutex_);
      for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
        if ((*it)->app_id() != app_id) continue;
        // Compared before the erase, after which the iterator is no longer valid; for the same
        // reason the loop ends right there.
        was_current = current_ == *it;
        if (was_current) current_.Reset();
        sessions_.erase(it);
        break;
      }
    }
    Announce(sessions_delegates_);
    if (was_current) Announce(current_delegates_);
  }
  // A null or unknown id leaves no session current. The event is sent in each case, even when the
  // current session stays the same.
  void SetCurrent(const wchar_t* app_id) {
    {
      std::lock_guard lock(mutex_);
      current_.Reset();
      if (app_id != nullptr) current_ = FindSession(app_id);
    }
    Announce(current_delegates_);
  }
  // Sends no events and leaves the registered handlers in place, so a client still listening does
  // not hear that its sessions are gone.
  void Clear() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
    current_.Reset();
  }
  // Takes no lock: the caller must hold mutex_, as SetCurrent does. Locking here as well would
  // hang, since the mutex cannot be taken twice by one thread. When ids repeat, the first added
  // wins.
  ComPtr<Session> FindSession(const std::wstring& app_id) {
    for (const auto& session : sessions_) {
      if (session->app_id() == app_id) return session;
    }
    return nullptr;
  }
  // For callers outside the class. The pointer returned keeps the session alive after the lock is
  // gone, so its setters run without the manager's lock and their handlers may call the manager.
  ComPtr<Session> Locked(const std::wstring& app_id) {
    std::lock_guard lock(mutex_);
    return FindSession(app_id);
  }

  // With no current session the call still succeeds and gives null.
  HRESULT STDMETHODCALLTYPE GetCurrentSession(abi::ISession** session) override {
    std::lock_guard lock(mutex_);
    ComPtr<abi::ISession> current = current_;
    *session = current.Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSessions(abi::ISessionList** list) override {
    std::lock_guard lock(mutex_);
    *list = Make<SessionList>(sessions_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_CurrentSessionChanged(abi::IManagerEventHandler* handler,
                                                      EventRegistrationToken* token) override {
    return current_delegates_.Add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_CurrentSessionChanged(EventRegistrationToken token) override {
    return current_delegates_.Remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_SessionsChanged(abi::IManagerEventHandler* handler,
                                                EventRegistrationToken* token) override {
    return sessions_delegates_.Add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_SessionsChanged(EventRegistrationToken token) override {
    return sessions_delegates_.Remove(token);
  }

 protected:
  void* Find(REFIID riid) override {
    return Basic(riid) || IsEqualGUID(riid, abi::IID_IManager) ? this : nullptr;
  }

 private:
  void Announce(Delegates<abi::IManagerEventHandler>& delegates) {
    // Counts as the sender's reference while the handlers run, as in Session. The callers have
    // released mutex_ by now, so a handler may ask for the sessions from the other thread.
    ComPtr<Manager> self(this);
    OnAnotherThread([&] {
      for (const auto& handler : delegates.List()) handler->Invoke(self.Get(), nullptr);
    });
  }

  std::mutex mutex_;
  std::vector<ComPtr<Session>> sessions_;
  ComPtr<Session> current_;
  Delegates<abi::IManagerEventHandler> current_delegates_;
  Delegates<abi::IManagerEventHandler> sessions_delegates_;
};

// One manager for the process, as the system keeps one per app.
Manager& TheManager() {
  // The static pointer keeps one reference for good, so the manager survives the client releasing
  // all of its own, and sessions set up before the client asks are there when it does.
  static ComPtr<Manager> manager = Make<Manager>();
  return *manager.Get();
}

// What the next requests end with: S_OK, or the error a test wants to see handled.
std::atomic<HRESULT> request_error{S_OK};

// RequestAsync's operation: it ends on another thread once the client asks
// to hear of it.
class ManagerOperation final : public Com<abi::IAsyncOperationManager, IAsyncInfo> {
 public:
  // The handler is called from another thread, but has returned before put_Completed does. It is
  // not kept, so get_Completed gives null. Unlike BoolOperation, a null handler is refused.
  HRESULT STDMETHODCALLTYPE put_Completed(abi::IAsyncOperationCompletedHandlerManager* handler) override {
    if (handler == nullptr) return E_POINTER;
    // These two references keep the handler and the operation alive through the call, even if the
    // handler releases the operation.
    ComPtr<abi::IAsyncOperationCompletedHandlerManager> call(handler);
    ComPtr<ManagerOperation> self(this);
    OnAnotherThread([&] {
      call->Invoke(self.Get(), SUCCEEDED(error_) ? AsyncStatus::Completed : AsyncStatus::Error);
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Completed(abi::IAsyncOperationCompletedHandlerManager** handler) override {
    *handler = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResults(abi::IManager** result) override {
    *result = nullptr;
    // After a failed request the client gets the same error here as from get_ErrorCode, and a null
    // manager.
    if (FAILED(error_)) return error_;
    // Built from a raw pointer, the ComPtr adds a reference, which Detach hands to the client. The
    // static pointer's own is not touched.
    ComPtr<abi::IManager> manager(&TheManager());
    *result = manager.Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Id(unsigned* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    *status = SUCCEEDED(error_) ? AsyncStatus::Completed : AsyncStatus::Error;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    *code = error_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

 protected:
  void* Find(REFIID riid) override {
    if (Basic(riid) || IsEqualGUID(riid, abi::IID_IAsyncOperationManager)) {
      return static_cast<abi::IAsyncOperationManager*>(this);
    }
    if (IsEqualGUID(riid, __uuidof(IAsyncInfo))) return static_cast<IAsyncInfo*>(this);
    return nullptr;
  }

 private:
  // Read once, when the operation is made, so its status, error code and result agree even if a
  // test changes the setting while it is in use.
  const HRESULT error_ = request_error;
};

// Serves both as the class's activation factory and as its static methods. Instances cannot be
// activated; a client reaches the manager through RequestAsync.
class Factory final : public Com<IActivationFactory, abi::IManagerStatics> {
 public:
  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) override {
    *instance = nullptr;
    return E_NOTIMPL;
  }
  // The request itself always succeeds. An error set by the test shows in the operation, so the
  // client's handling of a late failure is what gets exercised.
  HRESULT STDMETHODCALLTYPE RequestAsync(abi::IAsyncOperationManager** operation) override {
    *operation = Make<ManagerOperation>().Detach();
    return S_OK;
  }

 protected:
  void* Find(REFIID riid) override {
    if (Basic(riid) || IsEqualGUID(riid, __uuidof(IActivationFactory))) {
      return static_cast<IActivationFactory*>(this);
    }
    if (IsEqualGUID(riid, abi::IID_IManagerStatics)) return static_cast<abi::IManagerStatics*>(this);
    return nullptr;
  }
};

}  // namespace

// The entry point through which WinRT asks a DLL for a class's factory. It knows one class and
// turns down any other name with CLASS_E_CLASSNOTAVAILABLE.
extern "C" __declspec(dllexport) HRESULT WINAPI DllGetActivationFactory(HSTRING class_id,
                                                                        IActivationFactory** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  UINT32 length = 0;
  const wchar_t* name = WindowsGetStringRawBuffer(class_id, &length);
  // Compares by the length WinRT gave, so a name that merely begins with the class name is not
  // taken for it.
  if (std::wstring(name, length) != abi::kManagerClassName) return CLASS_E_CLASSNOTAVAILABLE;
  *factory = Make<Factory>().Detach();
  return S_OK;
}

// Sets sessions, request result and command log back between tests. Handlers stay registered and
// FakeMediaDelegateCount keeps its value, so a client left over from an earlier test still shows
// there.
FAKE_MEDIA_CONTROL_API void FakeMediaReset() {
  TheManager().Clear();
  request_error = S_OK;
  std::lock_guard lock(commands_mutex);
  commands.clear();
}

FAKE_MEDIA_CONTROL_API void FakeMediaAddSession(const wchar_t* app_id) { TheManager().Add(app_id); }

FAKE_MEDIA_CONTROL_API void FakeMediaRemoveSession(const wchar_t* app_id) {
  TheManager().Remove(app_id);
}

FAKE_MEDIA_CONTROL_API void FakeMediaSetCurrent(const wchar_t* app_id) {
  TheManager().SetCurrent(app_id);
}

FAKE_MEDIA_CONTROL_API void FakeMediaSetTimeline(const wchar_t* app_id, int64_t start, int64_t end,
                                                 int64_t position, int64_t last_updated) {
  // An id without a session is passed over in silence. Otherwise the client's handlers have run by
  // the time this returns.
  if (auto session = TheManager().Locked(app_id)) session->SetTimeline(start, end, position, last_updated);
}

FAKE_MEDIA_CONTROL_API void FakeMediaSetPlayback(const wchar_t* app_id, int32_t status, double rate,
                                                 uint32_t controls) {
  if (auto session = TheManager().Locked(app_id)) session->SetPlayback(status, rate, controls);
}

// Hands over the log and empties it, so each call returns what came since the last. The size must
// be at least 1, for the closing zero. Text that does not fit is dropped with the rest: of
// "a:play" and its line break, a buffer of 4 gets "a:p", and the result is 3.
FAKE_MEDIA_CONTROL_API int FakeMediaTakeCommands(char* buffer, int size) {
  std::lock_guard lock(commands_mutex);
  const int length = static_cast<int>(std::min<size_t>(commands.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, commands.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  commands.clear();
  return length;
}

// Holds for requests made from now on, until FakeMediaReset or a call with S_OK; operations
// already made keep their outcome.
FAKE_MEDIA_CONTROL_API void FakeMediaFailRequests(int32_t error) { request_error = error; }

FAKE_MEDIA_CONTROL_API int FakeMediaDelegateCount() { return delegate_count; }
