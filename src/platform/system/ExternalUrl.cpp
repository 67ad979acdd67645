#include "platform/system/ExternalUrl.h"

#include <mutex>

#include "platform/core/Log.h"

namespace bumpfall {
namespace {

struct State {
    std::mutex mutex;
    ExternalUrl::Opener opener;
    std::vector<std::string> opened;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void ExternalUrl::OpenURL(const std::string& url) {
    Log::Info("ExternalUrl: open " + url);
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
    std::lock_guard lock(Shared().mutex);
    return Shared().opened;
}

void ExternalUrl::ResetRecord() {
    std::lock_guard lock(Shared().mutex);
    Shared().opened.clear();
}

}  // namespace bumpfall
