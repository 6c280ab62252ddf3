#pragma once
// Keeps this thread's messages flowing from the test body, always within a
// time limit: the code under test only acts when its messages arrive.
#include <windows.h>

#include <functional>

namespace telvora::testing {

// Handles every message already queued for this thread.
void PumpPending();

// Handles messages until `done` holds (true) or `limit_ms` runs out (false).
bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms = 5000);

// Handles messages for `ms` milliseconds.
void PumpFor(DWORD ms);

}  // namespace telvora::testing
