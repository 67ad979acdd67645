/*
 * Gives the test ads the interface of an ad network: it holds the settings, the pause state and
 * the report callbacks, and hands showing, clicking and closing to a view made in Init. The view
 * pointer doubles as the started flag; while it is null, ad queries answer false or 0 and ad calls
 * are dropped.
 */
#include "platform/ads/TestAdNetwork.h"

#include "platform/ads/TestAdView.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/storage/DataDirectory.h"

namespace bumpfall {

TestAdNetwork& TestAdNetwork::GetInstance() {
    return Engine::Current().Service<TestAdNetwork>();
}

void TestAdNetwork::Init(const std::string& key) {
    appKey = key;
    settings = TestAdSettings::Load(DataDirectory::Get());
    ApplySettings();
    // A repeated Init reloads the settings but keeps the view, with any ad on screen.
    if (view == nullptr) {
        view = TestAdView::Create();
    }
    Log::Info("TestAds: started");
}

void TestAdNetwork::ApplySettings() {
    NetworkReachability::SetOverride(settings.network);
}

void TestAdNetwork::OnApplicationPause(bool paused) {
    if (isPaused != paused) {
        Log::Info(paused ? "TestAds: paused" : "TestAds: resumed");
    }
    isPaused = paused;
}

bool TestAdNetwork::IsRewardedVideoAvailable() const {
    return view != nullptr && settings.fill && !view->IsShowing();
}

void TestAdNetwork::ShowRewardedVideo() {
    if (view == nullptr) {
        Log::Warning("TestAds: not started");
        return;
    }
    // Availability is not checked here, as the view answers with a failure report.
    view->Show();
}

bool TestAdNetwork::IsShowing() const {
    return view != nullptr && view->IsShowing();
}

void TestAdNetwork::ClickAd() {
    if (view) {
        view->Click();
    }
}

void TestAdNetwork::CloseAd() {
    if (view) {
        view->Close();
    }
}

int TestAdNetwork::SecondsLeft() const {
    return view ? view->SecondsLeft() : 0;
}

}  // namespace bumpfall
