/*
 * Creates the component with the social SDK already started, starting normally or failing to
 * start, steps the engine by hand, then compares the initializations, activations and log lines
 * with the case.
 */
#include "analytics/FacebookSDKInit.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/social/SocialSdk.h"

namespace bumpfall::test {
namespace {

struct SdkCase {
    const char* name;
    bool startedBefore;  // the SDK was already up when the component was created
    bool failInit;
    int inits;  // by the component
    int activations;
    // Null skips the log check.
    const char* logLine;
};

class FacebookSDKInitTest : public ::testing::TestWithParam<SdkCase> {};

TEST_P(FacebookSDKInitTest, ActivatesTheAppOnceTheSdkIsUp) {
    const SdkCase& c = GetParam();
    Engine engine;
    std::vector<std::string> lines;
    Log::AddListener([&lines](LogKind, const std::string& text) { lines.push_back(text); });
    SocialSdk& sdk = SocialSdk::GetInstance();
    if (c.startedBefore) {
        sdk.Init(nullptr);
        // Lets the early start complete, so the component finds the SDK already up.
        engine.StepFrame(0.016f);
    }
    // Read after the early start, so the difference below counts the component's own calls: in
    // "AlreadyUp" it must stay 0.
    const int initsBefore = sdk.initCount();
    // Set after the early start, so it can affect only an Init that comes later.
    sdk.failInit = c.failInit;
    GameObject::Create("FacebookSDKInit")->AddComponent<FacebookSDKInit>();
    // The completion comes in the next frame, its log line one later.
    for (int frame = 0; frame < 3; ++frame) {
        engine.StepFrame(0.016f);
    }
    EXPECT_EQ(sdk.initCount() - initsBefore, c.inits);
    // This is the total, not a difference, so the early start must not have activated the app by
    // itself.
    EXPECT_EQ(sdk.activationCount(), c.activations);
    if (c.logLine != nullptr) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logLine), lines.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Branches, FacebookSDKInitTest,
    ::testing::Values(SdkCase{"AlreadyUp", true, false, 0, 1, nullptr},
                      SdkCase{"StartsNow", false, false, 1, 1, "FacebookSDKInit: Facebook SDK initialized"},
                      SdkCase{"FailsToStart", false, true, 1, 0,
                              "FacebookSDKInit: Failed to Initialize the Facebook SDK"}),
    [](const ::testing::TestParamInfo<SdkCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bumpfall::test
