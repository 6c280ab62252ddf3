#pragma once
// The name the shell shows for an app (its entry in the Apps folder), found
// by the app's user model id; empty where the shell knows none.
#include <string>

namespace follow::media_session {

std::string AppDisplayName(const std::wstring& app_user_model_id);

}  // namespace follow::media_session
