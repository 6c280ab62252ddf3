#pragma once
// The one failure type of the program. Handlers never catch it: the event
// dispatcher (Application::Dispatch) reports it and the event loop goes on.
#include <stdexcept>
#include <string>

namespace base {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The text a failure report shows for `message`: a full stop after it
// unless it ends in one or in another mark below it.
std::string FailureReportText(const std::string& message);

}  // namespace base
