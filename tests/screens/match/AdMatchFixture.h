#pragma once

#include <string>
#include <vector>

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "screens/match/MatchFixture.h"
#include "ui/UiKit.h"

namespace bumpfall {

// A 4-enemy match standing still, with the toast, the services the test creates and a test ad
// network that fills. Every log line is kept, so a test can tell which toasts showed.
class AdMatchFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        DataDirectory::Set(dataDir);
        UiKit::CreateToast();
        CreateServices();
        Network().settings.network = true;
        Network().ApplySettings();
        logListener =
            Log::AddListener([this](LogKind, const std::string& line) { logLines.push_back(line); });
        StartMatch(4);
        FreezeFighters();
    }
    void TearDown() override {
        Log::RemoveListener(logListener);
        MatchFixture::TearDown();
    }

    // Called before the match starts: the ad manager, or the whole set of persistent objects.
    virtual void CreateServices() = 0;

    static TestAdNetwork& Network() { return TestAdNetwork::GetInstance(); }

    // Whether the toast showed this text since the test began.
    bool Toasted(const std::string& text) const {
        for (const std::string& line : logLines) {
            if (line == "ToastUI: " + text) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> logLines;

private:
    int logListener = 0;
};

}  // namespace bumpfall
