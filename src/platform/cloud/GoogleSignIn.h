#pragma once

#include <functional>
#include <string>

namespace bumpfall {

struct GoogleSignInResult {
    enum class Status { Succeeded, Cancelled, Failed };
    Status status = Status::Failed;
    std::string idToken;
    std::string displayName;
    std::string statusName;  // the sign-in error's kind when failed, e.g. "NetworkError"
    std::string message;
};

// The interactive Google sign-in of the device. The flow itself is installed by the platform at
// start for its engine (the desktop's browser flow, or a test's stand-in); without one every sign-in fails.
// It keeps no session of its own, so there is nothing to sign out of.
class GoogleSignIn {
public:
    using Done = std::function<void(const GoogleSignInResult&)>;
    using Flow = std::function<void(Done)>;

    static void SetFlow(Flow flow);
    // Runs the installed flow; `done` runs on the main thread.
    static void SignIn(Done done);
};

}  // namespace bumpfall
