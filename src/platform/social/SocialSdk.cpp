/*
 * Counts and logs start-up and activation requests for the current engine's SocialSdk. Init only
 * posts its outcome to the main thread, so an ActivateApp call made before that task runs is
 * ignored and not counted.
 */
#include "platform/social/SocialSdk.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"

namespace bumpfall {

SocialSdk& SocialSdk::GetInstance() {
    return Engine::Current().Service<SocialSdk>();
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    ++inits;
    Log::Info(std::string("SocialSdk: init") + (failInit ? " (set to fail)" : ""));
    MainThreadDispatcher::Current()->Post([this, done = std::move(onInitComplete)] {
        // failInit is read when the task runs, so that value decides. A failure does not clear an
        // earlier success.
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

}  // namespace bumpfall
