#pragma once
// What the media-session test tells its stand-in for the system's media
// session (fake_media_control.dll), and reads back from it. Every change
// is announced to the client's delegates from another thread, as the
// system does.
#include <cstdint>

#ifdef FAKE_MEDIA_CONTROL_BUILD
#define FAKE_MEDIA_CONTROL_API extern "C" __declspec(dllexport)
#else
#define FAKE_MEDIA_CONTROL_API extern "C" __declspec(dllimport)
#endif

// Which transport the session's app allows (FakeMediaSetPlayback).
enum FakeMediaControls : uint32_t {
  kFakePlay = 1,
  kFakePause = 2,
  kFakeStop = 4,
  kFakePosition = 8,
};

// No sessions, no commands kept; the client's delegates stay.
FAKE_MEDIA_CONTROL_API void FakeMediaReset();
// A session of the app appears (SessionsChanged); the first one becomes the
// current session (CurrentSessionChanged).
FAKE_MEDIA_CONTROL_API void FakeMediaAddSession(const wchar_t* app_id);
// The app's session ends (SessionsChanged, and CurrentSessionChanged when
// it was the current one).
FAKE_MEDIA_CONTROL_API void FakeMediaRemoveSession(const wchar_t* app_id);
// The current session (nullptr: none), with CurrentSessionChanged.
FAKE_MEDIA_CONTROL_API void FakeMediaSetCurrent(const wchar_t* app_id);
// TimelinePropertiesChanged with these values (100-ns units; last_updated
// on the system's UTC clock, as a FILETIME).
FAKE_MEDIA_CONTROL_API void FakeMediaSetTimeline(const wchar_t* app_id, int64_t start, int64_t end,
                                                 int64_t position, int64_t last_updated);
// PlaybackInfoChanged: the PlaybackStatus value, the rate (0: none told) and
// the FakeMediaControls allowed.
FAKE_MEDIA_CONTROL_API void FakeMediaSetPlayback(const wchar_t* app_id, int32_t status, double rate,
                                                 uint32_t controls);
// The Try* commands received since the last take, as "app:play",
// "app:pause", "app:stop", "app:position=N" lines; the length written.
FAKE_MEDIA_CONTROL_API int FakeMediaTakeCommands(char* buffer, int size);
// RequestAsync's operations end in this error from now on (S_OK: they
// complete again).
FAKE_MEDIA_CONTROL_API void FakeMediaFailRequests(int32_t error);
// The client's delegates now registered with the manager and the sessions.
FAKE_MEDIA_CONTROL_API int FakeMediaDelegateCount();
