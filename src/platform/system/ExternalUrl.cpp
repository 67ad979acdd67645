/*
 * Records each requested address in the current engine's State and hands it to the opener, if one
 * is set. The mutex guards both the list and the opener.
 */
#include "platform/system/ExternalUrl.h"

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {
namespace {

struct State {
    std::mutex mutex;
    ExternalUrl::Opener opener;
    std::vector<std::string> opened;
};

// The engine's record and opener.
State& Shared() {
    return Engine::Current().Service<State>();
}

}  // namespace

void ExternalUrl::OpenURL(const std::string& url) {
    Log::Info("ExternalUrl: open " + url);
    // The opener is copied under the lock and called after it is released, so it may use
    // ExternalUrl itself without deadlocking.
    ExternalUrl::Opener opener;
    {
        std::lock_guard lock(Shared().mutex);
        Shared().opened.push_back(url);
        opener = Shared().opener;
    }
    if (opener) {
        opener(url);
    }
}

void ExternalUrl::SetOpener(Opener opener) {
    std::lock_guard lock(Shared().mutex);
    Shared().opener = std::move(opener);
}

std::vector<std::string> ExternalUrl::opened() {
    // Reading the record works without an engine and gives an empty list.
    if (Engine::CurrentOrNull() == nullptr) {
        return {};
    }
    std::lock_guard lock(Shared().mutex);
    return Shared().opened;
}

void ExternalUrl::ResetRecord() {
    std::lock_guard lock(Shared().mutex);
    Shared().opened.clear();
}

}  // namespace bumpfall
