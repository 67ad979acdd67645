/*
 * Runs a cleanup pass in the constructor and then on a background thread at a fixed interval; the
 * destructor wakes the thread and joins it.
 */
#include "Housekeeper.h"

#include <chrono>
#include <exception>

namespace bumpfall::server {

Housekeeper::Housekeeper(ServerContext& ctx) : ctx_(ctx) {
    // This pass runs on the caller's thread, so its failure stops construction, while later
    // failures are just logged.
    Pass();
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(ctx_.settings.housekeepingSeconds),
                               [this] { return stopping_; })) {
            // Unlocked during the pass so that the destructor can set stopping_ meanwhile; its
            // join still waits for the pass to end.
            lock.unlock();
            try {
                Pass();
            } catch (const std::exception& e) {
                // The database may be away for a while: the next pass tries again.
                ctx_.log.Note(std::string("housekeeping failed: ") + e.what());
            }
            lock.lock();
        }
    });
}

Housekeeper::~Housekeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Housekeeper::Pass() {
    const Settings& s = ctx_.settings;
    const int64_t now = ctx_.clock();
    StaleCutoffs cutoffs;
    cutoffs.now = now;
    // With a retention of 100 at time 1000 the cutoff is 900; a setting of 0 or less gives 0.
    cutoffs.eventsReceivedBefore = s.eventRetentionSeconds > 0 ? now - s.eventRetentionSeconds : 0;
    cutoffs.anonymousSeenBefore = s.anonymousIdleSeconds > 0 ? now - s.anonymousIdleSeconds : 0;
    ctx_.store.RemoveStale(cutoffs);
}

}  // namespace bumpfall::server
