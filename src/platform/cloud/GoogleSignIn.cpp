#include "platform/cloud/GoogleSignIn.h"

namespace bumpfall {

namespace {

GoogleSignIn::Flow& InstalledFlow() {
    static GoogleSignIn::Flow flow;
    return flow;
}

}  // namespace

void GoogleSignIn::SetFlow(Flow flow) {
    InstalledFlow() = std::move(flow);
}

void GoogleSignIn::SignIn(Done done) {
    if (!InstalledFlow()) {
        GoogleSignInResult result;
        result.statusName = "DeveloperError";
        result.message = "no Google sign-in is set up on this device";
        done(result);
        return;
    }
    InstalledFlow()(std::move(done));
}

}  // namespace bumpfall
