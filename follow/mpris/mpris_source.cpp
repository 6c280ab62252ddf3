/*
 * Forwards the calls of the PlayerSource interface to one BusLink, which MprisSource owns. The
 * three constructors differ only in the origin, address and connection they hand to it, and the
 * four transport calls go through BusLink::Command.
 */
#include "follow/mpris/mpris_source.h"

#include "follow/mpris/bus_link.h"

namespace follow {

using mpris::BusLink;

MprisSource::MprisSource()
    : link_(std::make_unique<BusLink>(*this, BusLink::Origin::kSessionBus, QString(),
                                      QDBusConnection(QString()))) {}

MprisSource::MprisSource(const QString& bus_address)
    : link_(std::make_unique<BusLink>(*this, BusLink::Origin::kAddress, bus_address,
                                      QDBusConnection(QString()))) {}

MprisSource::MprisSource(const QDBusConnection& bus)
    : link_(std::make_unique<BusLink>(*this, BusLink::Origin::kGiven, QString(), bus)) {}

// Defined here, where bus_link.h is included: the header only declares BusLink, and unique_ptr
// needs the complete type to delete it.
MprisSource::~MprisSource() = default;

void MprisSource::Start() { link_->Start(); }

std::vector<PlayerInfo> MprisSource::Players() const { return link_->Players(); }

void MprisSource::Watch(const std::optional<std::string>& id) { link_->Watch(id); }

bool MprisSource::Play(const std::string& id) {
  // Only SetPosition has a position to give, so the other commands pass 0.
  return link_->Command(id, BusLink::Transport::kPlay, 0);
}

bool MprisSource::Pause(const std::string& id) {
  return link_->Command(id, BusLink::Transport::kPause, 0);
}

bool MprisSource::Stop(const std::string& id) {
  return link_->Command(id, BusLink::Transport::kStop, 0);
}

bool MprisSource::SetPosition(const std::string& id, int64_t position_us) {
  return link_->Command(id, BusLink::Transport::kSetPosition, position_us);
}

std::unique_ptr<PlayerSource> CreateMprisSource() { return std::make_unique<MprisSource>(); }

}  // namespace follow
