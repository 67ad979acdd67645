#include "platform/social/SocialSdk.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"

namespace bumpfall {

SocialSdk& SocialSdk::GetInstance() {
    static SocialSdk instance;
    return instance;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    ++inits;
    Log::Info(std::string("SocialSdk: init") + (failInit ? " (set to fail)" : ""));
    MainThreadDispatcher::Current()->Post([this, done = std::move(onInitComplete)] {
        if (!failInit) {
            initialized = true;
        }
        if (done) {
            done();
        }
    });
}

void SocialSdk::ActivateApp() {
    if (!initialized) {
        Log::Warning("SocialSdk: app activation before init ignored");
        return;
    }
    ++activations;
    Log::Info("SocialSdk: app activated");
}

void SocialSdk::Reset() {
    initialized = false;
    inits = 0;
    activations = 0;
    failInit = false;
}

}  // namespace bumpfall
