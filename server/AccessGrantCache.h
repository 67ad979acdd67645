#pragma once

#include "Store.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace bumpfall::server {

// The access grants a store has read, by access-token hash, so that a request's token check needs
// no database read. Only for a store that is the one writer of its sessions: every change to them
// must call Invalidate once it is committed.
class AccessGrantCache {
public:
    // What Remember needs to know whether a read it made may be out of date.
    using Epoch = uint64_t;

    std::optional<AccessGrant> Find(const std::string& accessHash);
    // Before reading a grant from the database.
    Epoch Current();
    // Keeps a grant read in `readSince`, unless an invalidation came between.
    void Remember(const std::string& accessHash, const AccessGrant& grant, Epoch readSince);
    // After sessions were removed or changed: every grant is read again.
    void Invalidate();

private:
    static constexpr size_t kMostGrants = 65536;

    std::mutex mutex_;
    Epoch epoch_ = 0;
    std::unordered_map<std::string, AccessGrant> grants_;
};

}  // namespace bumpfall::server
