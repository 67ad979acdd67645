/*
 * Holds the engine's installed sign-in flow and passes each request to it.
 */
#include "platform/cloud/GoogleSignIn.h"

#include "platform/core/EngineLocal.h"

namespace bumpfall {

namespace {

EngineLocal<GoogleSignIn::Flow> installedFlow;

}  // namespace

void GoogleSignIn::SetFlow(Flow flow) {
    installedFlow = std::move(flow);
}

void GoogleSignIn::SignIn(Done done) {
    const GoogleSignIn::Flow flow = installedFlow;  // a copy: the flow may install another
    // With no flow installed, `done` is called before SignIn returns, with the status left at its
    // default, Failed.
    if (!flow) {
        GoogleSignInResult result;
        result.statusName = "DeveloperError";
        result.message = "no Google sign-in is set up on this device";
        done(result);
        return;
    }
    flow(std::move(done));
}

}  // namespace bumpfall
