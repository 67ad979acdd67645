/*
 * Keeps grants in a map beside an epoch, both under one mutex: a caller takes Current, reads the
 * database, then passes that epoch to Remember, which drops the grant if Invalidate ran in
 * between.
 */
#include "AccessGrantCache.h"

namespace bumpfall::server {

std::optional<AccessGrant> AccessGrantCache::Find(const std::string& accessHash) {
    std::lock_guard lock(mutex_);
    const auto found = grants_.find(accessHash);
    return found == grants_.end() ? std::nullopt : std::optional<AccessGrant>(found->second);
}

AccessGrantCache::Epoch AccessGrantCache::Current() {
    std::lock_guard lock(mutex_);
    return epoch_;
}

void AccessGrantCache::Remember(const std::string& accessHash, const AccessGrant& grant, Epoch readSince) {
    std::lock_guard lock(mutex_);
    if (readSince != epoch_) {
        return;  // the read may have seen the sessions from before the last change
    }
    // A full map is emptied whole; the dropped grants only cost new reads.
    if (grants_.size() >= kMostGrants) {
        grants_.clear();
    }
    grants_.insert_or_assign(accessHash, grant);
}

void AccessGrantCache::Invalidate() {
    std::lock_guard lock(mutex_);
    ++epoch_;
    grants_.clear();
}

}  // namespace bumpfall::server
