#pragma once

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/WaitLoadingAdsScreen.h"
#include "online/RemoteConfig.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "support/TempDirectory.h"
#include "ui/AdsObjects.h"
#include "ui/UiKit.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall::test {

// The persistent ad manager, its waiting screen, the toast and the test ad network, with a network
// reported as reachable unless the settings say otherwise.
struct AdsTestScene : testing_ui::UiTestScene {
    explicit AdsTestScene(const std::string& adSettings = "") {
        DataDirectory::Set(dataDirectory.Path());
        UiKit::CreateToast();
        CreateAdsManager();
        network().settings.network = true;
        network().settings.Apply(adSettings);
        network().ApplySettings();
        logListener =
            Log::AddListener([this](LogKind, const std::string& line) { logLines.push_back(line); });
        Frames(1);
    }
    ~AdsTestScene() { Log::RemoveListener(logListener); }

    static TestAdNetwork& network() { return TestAdNetwork::GetInstance(); }
    static AdsManager& ads() { return *AdsManager::Instance; }
    bool IsWaitingScreenUp() const { return AdsManager::Instance->waitLoadingAdsScreen->IsShowing(); }
    // The last toast shown, whether or not it is still up.
    std::string ToastText() const { return ToastUIScript::Instance->txtContent->text; }

    // Asks for an ad with the waiting screen; each outcome records its name and whether the waiting
    // screen was still up when the caller's action ran.
    void Request(bool withSkip = true) {
        auto record = [this](const char* name) {
            return [this, name] {
                outcomes.emplace_back(name);
                screenUpAtOutcome = IsWaitingScreenUp();
            };
        };
        ads().ShowRewarded(record("completed"), withSkip ? record("skipped") : std::function<void()>(),
                           record("not available"), AdsType::Gold, AdsSource::Shop, true);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    TempDirectory dataDirectory;
    std::vector<std::string> outcomes;
    std::vector<std::string> logLines;
    bool screenUpAtOutcome = false;
    int logListener = 0;
};

}  // namespace bumpfall::test
