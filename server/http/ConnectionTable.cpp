/*
 * Counts open connections under one mutex, so that no other thread comes between a limit check and
 * its increment. An address keeps its entry while it has open connections, so the map does not
 * grow with addresses seen in the past.
 */
#include "ConnectionTable.h"

namespace bumpfall::server {

ConnectionTable::ConnectionTable(size_t maxConnections, size_t maxPerAddress, std::string uncappedAddress)
    : maxConnections_(maxConnections),
      maxPerAddress_(maxPerAddress),
      uncappedAddress_(std::move(uncappedAddress)) {}

ConnectionTable::Admission ConnectionTable::Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    // Checked before the map is touched, and for the uncapped address too.
    if (total_ >= maxConnections_) {
        return Admission::ProcessFull;
    }
    size_t& count = perAddress_[address];
    if (maxPerAddress_ > 0 && count >= maxPerAddress_ && address != uncappedAddress_) {
        if (count == 0) {
            perAddress_.erase(address);
        }
        return Admission::AddressFull;
    }
    ++count;
    ++total_;
    return Admission::Admitted;
}

void ConnectionTable::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto found = perAddress_.find(address);
    if (found != perAddress_.end() && --found->second == 0) {
        perAddress_.erase(found);
    }
    --total_;
}

}  // namespace bumpfall::server
