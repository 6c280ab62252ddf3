/*
 * Adds a closing full stop to failure messages.
 */
#include "base/failure.h"

namespace base {

std::string FailureReportText(const std::string& message) {
  // Unsigned, so a last byte above 127 also gets the stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace base
