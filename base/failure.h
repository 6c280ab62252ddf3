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

}  // namespace base
