#include "analytics/FacebookSDKInit.h"

#include "platform/core/Log.h"
#include "platform/social/SocialSdk.h"

namespace bumpfall {

void FacebookSDKInit::Awake() {
    SocialSdk& sdk = SocialSdk::GetInstance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The callback may run after this object is gone: it touches only the SDK.
    sdk.Init(&FacebookSDKInit::InitCallback);
}

void FacebookSDKInit::InitCallback() {
    SocialSdk& sdk = SocialSdk::GetInstance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        Log::Info("FacebookSDKInit: Facebook SDK initialized");
    } else {
        Log::Warning("FacebookSDKInit: Failed to Initialize the Facebook SDK");
    }
}

}  // namespace bumpfall
