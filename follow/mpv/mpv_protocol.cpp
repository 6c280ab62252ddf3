/*
 * Builds the JSON lines sent to mpv and reads the lines it sends back, without holding any state.
 * The command functions go through Line, which adds the request id and the newline. ParseLine
 * tells an event from a reply by its "event" key and passes property changes on to
 * ReadPropertyChange, where a known property with no usable value still gives a message, only
 * without number or flag.
 */
#include "follow/mpv/mpv_protocol.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace follow::mpv {

namespace {

using nlohmann::json;

// A few centuries either way; far inside int64 microseconds.
constexpr double kMaxSeconds = 1e10;
// mpv's own limits are 0.01 .. 100.
constexpr double kMaxSpeed = 1000;

// The indent of -1 keeps the object on one line, and a newline inside a string is escaped, so the
// one added at the end is the only raw newline in the message.
std::string Line(json command, int64_t request_id) {
  json message{{"command", std::move(command)}, {"request_id", request_id}};
  // Replacing bad UTF-8 instead of throwing; our commands carry none.
  return message.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Property> PropertyNamed(std::string_view name) {
  for (const Property property : kObserved) {
    if (PropertyName(property) == name) return property;
  }
  return std::nullopt;
}

std::optional<Message> ReadPropertyChange(const json& object) {
  const auto name = object.find("name");
  if (name == object.end() || !name->is_string()) return std::nullopt;
  const std::optional<Property> property = PropertyNamed(name->get_ref<const std::string&>());
  if (!property) return std::nullopt;
  Message message;
  message.kind = Message::Kind::kPropertyChange;
  message.property = property;
  const auto data = object.find("data");
  if (data == object.end()) return message;  // no value now (idle, loading)
  switch (*property) {
    case Property::kTimePos:
      // SecondsToUs serves here as the range check alone; number stays in seconds and the source
      // converts it again.
      if (data->is_number() && SecondsToUs(data->get<double>())) message.number = data->get<double>();
      break;
    case Property::kSpeed:
      if (data->is_number()) {
        const double speed = data->get<double>();
        // A speed outside the range is left out rather than clamped, so the source keeps the one
        // it had.
        if (speed > 0 && speed <= kMaxSpeed) message.number = speed;
      }
      break;
    case Property::kPause:
    case Property::kIdleActive:
      if (data->is_boolean()) message.flag = data->get<bool>();
      break;
  }
  return message;
}

}  // namespace

std::string_view PropertyName(Property property) {
  switch (property) {
    case Property::kTimePos: return "time-pos";
    case Property::kPause: return "pause";
    case Property::kSpeed: return "speed";
    case Property::kIdleActive: return "idle-active";
  }
  return "";
}

std::string ObserveCommand(Property property, int64_t request_id) {
  // The enum value doubles as the observer id, so kPause goes out as ["observe_property", 2,
  // "pause"]. Changes are matched by name on the way back, not by this id.
  return Line(json::array({"observe_property", static_cast<int>(property), PropertyName(property)}),
              request_id);
}

std::string SetPauseCommand(bool pause, int64_t request_id) {
  return Line(json::array({"set_property", "pause", pause}), request_id);
}

std::string StopCommand(int64_t request_id) { return Line(json::array({"stop"}), request_id); }

std::string SeekCommand(int64_t position_us, int64_t request_id) {
  const double seconds = static_cast<double>(position_us) / 1e6;
  return Line(json::array({"seek", seconds, "absolute+exact"}), request_id);
}

std::optional<int64_t> SecondsToUs(double seconds) {
  // The checks must come before llround, whose result is unspecified for a value that does not
  // fit. At the limit, 1e10 seconds become 1e16 microseconds, below the int64 maximum of about
  // 9.2e18.
  if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds) return std::nullopt;
  return std::llround(seconds * 1e6);
}

std::optional<Message> ParseLine(std::string_view line) {
  // No exceptions: a line that is not JSON gives a discarded value.
  const json object = json::parse(line, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  const auto event = object.find("event");
  if (event == object.end()) {
    const auto request_id = object.find("request_id");
    const auto error = object.find("error");
    // A reply is taken only with both an integer id and an error string; a success carries the
    // string too, so its presence does not mean failure.
    if (request_id == object.end() || !request_id->is_number_integer() || error == object.end() ||
        !error->is_string()) {
      return std::nullopt;
    }
    Message reply;
    reply.kind = Message::Kind::kReply;
    reply.request_id = request_id->get<int64_t>();
    reply.error = error->get<std::string>();
    return reply;
  }
  if (!event->is_string()) return std::nullopt;
  const std::string& name = event->get_ref<const std::string&>();
  if (name == "property-change") return ReadPropertyChange(object);
  static constexpr struct {
    std::string_view name;
    Message::Kind kind;
  } kEvents[] = {
      {"seek", Message::Kind::kSeek},
      {"playback-restart", Message::Kind::kPlaybackRestart},
      {"file-loaded", Message::Kind::kFileLoaded},
      {"end-file", Message::Kind::kEndFile},
      {"idle", Message::Kind::kIdle},
      {"shutdown", Message::Kind::kShutdown},
  };
  for (const auto& known : kEvents) {
    if (known.name == name) {
      Message message;
      message.kind = known.kind;
      return message;
    }
  }
  return std::nullopt;
}

}  // namespace follow::mpv
