/*
 * Gives typed access to the WinRT objects that tell about media players and take commands for
 * them. Control starts at IManagerStatics, whose request completes with an IManager; that leads to
 * the sessions, and an ISession gives its timeline and playback state. Change events only say that
 * something changed, so the new values are read from the session or manager afterwards. Calls go
 * by position in the vtable: a method moved, dropped or inserted would make the ones after it call
 * the wrong function, and so would a virtual destructor.
 */
#pragma once
// The few Windows.Media.Control interfaces the media-session source calls,
// declared at the WinRT ABI (mingw-w64 ships none of them). Interface IDs
// and method order are those of the published Windows metadata; the IDs of
// the parameterised interfaces (IAsyncOperation<...>, TypedEventHandler<...>,
// IVectorView<...>, IReference<double>) are the ones WinRT derives from
// their type signatures. Methods the source never calls keep their vtable
// slot under a placeholder name.
#include <windows.h>
#include <asyncinfo.h>
#include <eventtoken.h>
#include <inspectable.h>

#include <cstdint>

namespace follow::media_session::abi {

// The activation factory is looked up by this full class name, and IManagerStatics is the
// interface to ask it for.
inline constexpr wchar_t kManagerClassName[] =
    L"Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";

// Windows.Foundation.TimeSpan and DateTime: 100-ns units (DateTime counts
// from 1601-01-01 UTC, as a FILETIME does).
using TimeSpan = int64_t;
using DateTime = int64_t;

// The underlying type is fixed at 32 bits because get_PlaybackStatus writes the value through a
// pointer, and WinRT enums have that width.
enum class PlaybackStatus : int32_t {
  kClosed = 0,
  kOpened = 1,
  kChanging = 2,
  kStopped = 3,
  kPlaying = 4,
  kPaused = 5,
};

using IAsyncInfo = ::IAsyncInfo;
using AsyncStatus = ::AsyncStatus;

// ---- Windows.Foundation, as instantiated for these classes ----

// IReference<double>
inline constexpr GUID IID_IReferenceDouble = {
    0x2f2d6c29, 0x5473, 0x5f3e, {0x92, 0xe7, 0x96, 0x57, 0x2b, 0xb9, 0x90, 0xe2}};
// The WinRT form of an optional double. Deriving from IInspectable takes slots 0 to 5 (three
// methods of IUnknown, three of its own), so get_Value sits in slot 6.
struct IReferenceDouble : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
};

// IAsyncOperation<boolean> and its completed handler (the Try* commands).
struct IAsyncOperationBool;
inline constexpr GUID IID_IAsyncOperationCompletedHandlerBool = {
    0xc1d3d1a2, 0xae17, 0x5a5f, {0xb5, 0xa2, 0xbd, 0xcc, 0x88, 0x44, 0x88, 0x9a}};
// Delegates derive from IUnknown alone, unlike the other WinRT interfaces, so Invoke sits in slot
// 3. With IInspectable as the base it would land in slot 6 and the caller would miss it.
struct IAsyncOperationCompletedHandlerBool : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IAsyncOperationBool* operation, AsyncStatus status) = 0;
};
inline constexpr GUID IID_IAsyncOperationBool = {
    0xcdb5efb3, 0x5788, 0x509d, {0x9b, 0xe1, 0x71, 0xcc, 0xb8, 0xa3, 0x36, 0x2a}};
struct IAsyncOperationBool : IInspectable {
  // The operation takes a completed handler only once; a handler set after the operation has ended
  // is still called.
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IAsyncOperationCompletedHandlerBool* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IAsyncOperationCompletedHandlerBool** handler) = 0;
  // To be called only once the operation has completed. The boolean is one byte wide, not a
  // four-byte BOOL, and holds the command's outcome, separate from the HRESULT of this call.
  virtual HRESULT STDMETHODCALLTYPE GetResults(boolean* result) = 0;
};

// ---- Windows.Media.Control ----

struct IPlaybackControls;
// Declared ahead because the event handlers name ISession and IManager in their signatures before
// those interfaces are defined.
struct IPlaybackInfo;
struct ITimelineProperties;
struct ISession;
struct IManager;

inline constexpr GUID IID_ITimelineProperties = {
    0xede34136, 0x6f25, 0x588d, {0x8e, 0xcf, 0xea, 0x5b, 0x67, 0x35, 0xaa, 0xa5}};
// The times count 100-ns units, so a millisecond is 10,000 of them: a position of 90 s reads
// 900,000,000, and dividing by 10 gives microseconds.
struct ITimelineProperties : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_StartTime(TimeSpan* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_EndTime(TimeSpan* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MinSeekTime(TimeSpan* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MaxSeekTime(TimeSpan* value) = 0;
  // The position as it was at LastUpdatedTime, not at the time of the call. For a playing session
  // the time passed since then, multiplied by the rate, has to be added.
  virtual HRESULT STDMETHODCALLTYPE get_Position(TimeSpan* value) = 0;
  // Comparable with the current system time as a FILETIME joined into 64 bits: a difference of
  // 5,000,000 means the position is half a second old.
  virtual HRESULT STDMETHODCALLTYPE get_LastUpdatedTime(DateTime* value) = 0;
};

inline constexpr GUID IID_IPlaybackControls = {
    0x6501a3e6, 0xbc7a, 0x503a, {0xbb, 0x1b, 0x68, 0xf1, 0x58, 0xf3, 0xfb, 0x03}};
// Tells which commands the session takes at present; the answers can change with its playback
// state.
struct IPlaybackControls : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsPlayEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPauseEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsStopEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRecordEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsFastForwardEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRewindEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsNextEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPreviousEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsChannelUpEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsChannelDownEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPlayPauseToggleEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsShuffleEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRepeatEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPlaybackRateEnabled(boolean* value) = 0;
  // The fifteenth method here, so slot 20 after the six inherited ones. It answers whether the
  // session takes TryChangePlaybackPositionAsync.
  virtual HRESULT STDMETHODCALLTYPE get_IsPlaybackPositionEnabled(boolean* value) = 0;
};

inline constexpr GUID IID_IPlaybackInfo = {
    0x94b4b6cf, 0xe8ba, 0x51ad, {0x87, 0xa7, 0xc1, 0x0a, 0xde, 0x10, 0x61, 0x27}};
struct IPlaybackInfo : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Controls(IPlaybackControls** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PlaybackStatus(PlaybackStatus* value) = 0;
  // Every interface pointer has the same size, so IInspectable can stand for the real type without
  // shifting the slots below. Reading the value would need a QueryInterface for the proper
  // IReference.
  virtual HRESULT STDMETHODCALLTYPE get_PlaybackType(IInspectable** value) = 0;    // IReference<MediaPlaybackType>
  virtual HRESULT STDMETHODCALLTYPE get_AutoRepeatMode(IInspectable** value) = 0;  // IReference<...RepeatMode>
  // The call can succeed and still give null, when the session tells no rate, so the pointer needs
  // its own check.
  virtual HRESULT STDMETHODCALLTYPE get_PlaybackRate(IReferenceDouble** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsShuffleActive(IInspectable** value) = 0;  // IReference<boolean>
};

// TypedEventHandler<Session, TimelinePropertiesChangedEventArgs> and
// TypedEventHandler<Session, PlaybackInfoChangedEventArgs>: the arguments
// carry nothing, so they stay IInspectable.
inline constexpr GUID IID_TimelinePropertiesChangedHandler = {
    0xe8bf62af, 0xfac1, 0x5fff, {0x90, 0x53, 0x0b, 0xf1, 0x91, 0xae, 0x77, 0x7e}};
inline constexpr GUID IID_PlaybackInfoChangedHandler = {
    0x2bdf1426, 0xd41f, 0x5896, {0x89, 0x7f, 0xef, 0xc0, 0xb0, 0xfa, 0x73, 0x92}};
// One struct serves both handler types, since their Invoke has the same shape. Only the interface
// ID tells them apart, so it has to be supplied when a handler is made and cannot come from the
// struct.
struct ISessionEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ISession* sender, IInspectable* args) = 0;
};

inline constexpr GUID IID_ISession = {
    0x7148c835, 0x9b14, 0x5ae2, {0xab, 0x85, 0xdc, 0x9b, 0x1c, 0x14, 0xe1, 0xa8}};
// Interface pointers returned through the out parameters belong to the caller, who must release
// them.
struct ISession : IInspectable {
  // The caller owns the returned string and frees it with WindowsDeleteString.
  virtual HRESULT STDMETHODCALLTYPE get_SourceAppUserModelId(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryGetMediaPropertiesAsync(IInspectable** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTimelineProperties(ITimelineProperties** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPlaybackInfo(IPlaybackInfo** result) = 0;
  // The HRESULT only tells whether the request was started; whether the command succeeded comes
  // later, from the operation's GetResults.
  virtual HRESULT STDMETHODCALLTYPE TryPlayAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryPauseAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryStopAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryRecordAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryFastForwardAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryRewindAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TrySkipNextAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TrySkipPreviousAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryChangeChannelUpAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryChangeChannelDownAsync(IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryTogglePlayPauseAsync(IAsyncOperationBool** operation) = 0;
  // The repeat mode is an enum in the metadata and is passed here as the 32-bit integer it is at
  // the ABI.
  virtual HRESULT STDMETHODCALLTYPE TryChangeAutoRepeatModeAsync(int32_t mode,
                                                                 IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryChangePlaybackRateAsync(double rate,
                                                               IAsyncOperationBool** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryChangeShuffleActiveAsync(boolean active,
                                                                IAsyncOperationBool** operation) = 0;
  // Takes 100-ns units, so a target of 1,500 ms is passed as 15,000,000.
  virtual HRESULT STDMETHODCALLTYPE TryChangePlaybackPositionAsync(TimeSpan position,
                                                                   IAsyncOperationBool** operation) = 0;
  // The token is the only way to remove the handler again, so it must be kept as long as the
  // registration. The session holds a reference to the handler meanwhile.
  virtual HRESULT STDMETHODCALLTYPE add_TimelinePropertiesChanged(ISessionEventHandler* handler,
                                                                  EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_TimelinePropertiesChanged(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_PlaybackInfoChanged(ISessionEventHandler* handler,
                                                            EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_PlaybackInfoChanged(EventRegistrationToken token) = 0;
  // The handler is a plain IUnknown because no delegate type is declared for this event; the slot
  // keeps its place all the same.
  virtual HRESULT STDMETHODCALLTYPE add_MediaPropertiesChanged(IUnknown* handler,
                                                               EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_MediaPropertiesChanged(EventRegistrationToken token) = 0;
};

// IVectorView<Session>
inline constexpr GUID IID_ISessionList = {
    0x9b2672da, 0x5088, 0x5a1d, {0xac, 0xd9, 0xa3, 0xfc, 0x5e, 0xf1, 0xcf, 0xa4}};
struct ISessionList : IInspectable {
  // Valid indexes run from 0 to the size less one; a larger one returns an error.
  virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, ISession** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE IndexOf(ISession* item, UINT32* index, boolean* found) = 0;
  // The caller provides room for capacity pointers in items, and actual receives how many were
  // filled in.
  virtual HRESULT STDMETHODCALLTYPE GetMany(UINT32 start, UINT32 capacity, ISession** items,
                                            UINT32* actual) = 0;
};

// TypedEventHandler<Manager, CurrentSessionChangedEventArgs> and
// TypedEventHandler<Manager, SessionsChangedEventArgs>.
inline constexpr GUID IID_CurrentSessionChangedHandler = {
    0x228bd0ed, 0x1fa2, 0x5e9b, {0xa6, 0xec, 0x42, 0x56, 0x61, 0x73, 0x10, 0x3b}};
inline constexpr GUID IID_SessionsChangedHandler = {
    0x2e2a8630, 0xdc8c, 0x530a, {0x97, 0x46, 0xbc, 0x98, 0x4d, 0x4b, 0x02, 0x9e}};
// Shared by the two manager events, told apart by interface ID in the same way as the session's.
struct IManagerEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IManager* sender, IInspectable* args) = 0;
};

inline constexpr GUID IID_IManager = {
    0xcace8eac, 0xe86e, 0x504a, {0xab, 0x31, 0x5f, 0xf8, 0xff, 0x1b, 0xce, 0x49}};
struct IManager : IInspectable {
  // Succeeds with a null session when there is no current one, so the HRESULT alone is not enough.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentSession(ISession** session) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSessions(ISessionList** sessions) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_CurrentSessionChanged(IManagerEventHandler* handler,
                                                              EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_CurrentSessionChanged(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_SessionsChanged(IManagerEventHandler* handler,
                                                        EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_SessionsChanged(EventRegistrationToken token) = 0;
};

// IAsyncOperation<Manager> and its completed handler (RequestAsync).
struct IAsyncOperationManager;
inline constexpr GUID IID_IAsyncOperationCompletedHandlerManager = {
    0x10f0074e, 0x923d, 0x5510, {0x8f, 0x4a, 0xdd, 0xe3, 0x77, 0x54, 0xca, 0x0e}};
// Each instantiation of a generic WinRT interface has its own ID, so this handler cannot share one
// with the boolean operation's.
struct IAsyncOperationCompletedHandlerManager : IUnknown {
  // The status has to be checked before GetResults, since the handler is also called when the
  // operation failed or was cancelled.
  virtual HRESULT STDMETHODCALLTYPE Invoke(IAsyncOperationManager* operation, AsyncStatus status) = 0;
};
inline constexpr GUID IID_IAsyncOperationManager = {
    0x3eec115e, 0x7346, 0x5c27, {0x8c, 0x5f, 0xda, 0x78, 0x51, 0x4a, 0x27, 0x7b}};
struct IAsyncOperationManager : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IAsyncOperationCompletedHandlerManager* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IAsyncOperationCompletedHandlerManager** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(IManager** result) = 0;
};

inline constexpr GUID IID_IManagerStatics = {
    0x2050c4ee, 0x11a0, 0x57de, {0xae, 0xd7, 0xc9, 0x7c, 0x70, 0x33, 0x82, 0x45}};
// Implemented by the class's activation factory, not by a manager object, so it can be called
// before any manager exists.
struct IManagerStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE RequestAsync(IAsyncOperationManager** operation) = 0;
};

}  // namespace follow::media_session::abi
