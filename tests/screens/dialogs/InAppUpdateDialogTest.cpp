/*
 * Checks when the version dialog shows, whether it offers Cancel and which clicks close it. The
 * fixture builds the dialog under a fresh engine and plays one frame; a test then either hands it
 * a version and a mode directly, or has filled the remote configuration beforehand and lets the
 * dialog read it by itself. Delays and animations are played through by stepping frames of 0.02 s.
 */
#include "dialogs/InAppUpdateDialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/VersionCodeLocal.h"
#include "online/RemoteConfig.h"
#include "online/ServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/ExternalUrl.h"
#include "platform/tween/TweenSystem.h"
#include "support/TempDirectory.h"
#include "ui/ServiceDialogs.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 0.02f;

// The version dialog as the game builds it, with the remote configuration set by the test.
class InAppUpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        engine->AddSystem<TweenSystem>();
        Log::AddListener([this](LogKind, const std::string& text) { lines.push_back(text); });
    }
    // The engine ends before lines is destroyed, as the log listener writes there.
    void TearDown() override { engine.reset(); }

    // The frame played here already counts towards the delay before the configuration is read.
    InAppUpdateDialog& Build() {
        BuildInAppUpdateDialog();
        Step(1);
        return *InAppUpdateDialog::Instance;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
        }
    }
    static bool Shown(const InAppUpdateDialog& dialog) { return dialog.goContainer->activeSelf(); }
    static bool CancelShown(const InAppUpdateDialog& dialog) {
        return dialog.btnCancel->gameObject().activeSelf();
    }
    // Clicks fire a tenth of a second late; the close animation takes half a second more.
    void Click(AnimatedButton* button) {
        button->onClick.Invoke();
        // 40 frames of 0.02 s make 0.8 s, which covers the 0.6 s of delay and animation.
        Step(40);
    }

    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> lines;
};

TEST_F(InAppUpdateDialogTest, DueOnlyForANewerVersionWithUpdatesOn) {
    struct Case {
        UPDATE_MODE mode;
        std::string version;
        bool shown;
        bool cancel;
    };
    const std::string installed = kApplicationVersion;
    // An equal, older, unreadable or empty version keeps the dialog closed, and so does the
    // disabled mode even with a newer one. The two rows that show it differ only in the mode: the
    // soft one offers Cancel, the forced one does not.
    const std::vector<Case> cases = {
        {UPDATE_MODE::SoftUpdate, installed, false, false},
        {UPDATE_MODE::ForceUpdate, installed, false, false},
        {UPDATE_MODE::Disable, "999.0", false, false},
        {UPDATE_MODE::SoftUpdate, "0.9", false, false},
        {UPDATE_MODE::SoftUpdate, "x.1", false, false},
        {UPDATE_MODE::SoftUpdate, "", false, false},
        {UPDATE_MODE::SoftUpdate, "999.0", true, true},
        {UPDATE_MODE::ForceUpdate, "999.0", true, false},
    };
    InAppUpdateDialog& dialog = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " '" + c.version + "'");
        // One dialog serves all the cases, so it is hidden by hand; left open by one case, it
        // would look as if the next had shown it.
        dialog.goContainer->SetActive(false);
        dialog.ShowInAppUpdateDialog(c.version, c.mode);
        EXPECT_EQ(dialog.sCurrentVersion, installed);
        EXPECT_EQ(Shown(dialog), c.shown);
        // The state of Cancel matters only while the dialog is open, so closed cases skip it.
        if (c.shown) {
            EXPECT_EQ(CancelShown(dialog), c.cancel);
        }
    }
}

TEST_F(InAppUpdateDialogTest, ForceUpdateStaysOpenAfterTheStoreSoftUpdateCloses) {
    InAppUpdateDialog& dialog = Build();
    const std::string store = ServiceSettings::Current().StorePageUrl();
    dialog.ShowInAppUpdateDialog("999.0", UPDATE_MODE::ForceUpdate);
    Click(dialog.btnUpdate);
    EXPECT_TRUE(Shown(dialog));
    EXPECT_EQ(ExternalUrl::opened(), std::vector<std::string>{store});

    // The forced dialog is still open at this point, so the test hides it itself before the soft
    // round.
    dialog.goContainer->SetActive(false);
    dialog.ShowInAppUpdateDialog("999.0", UPDATE_MODE::SoftUpdate);
    Click(dialog.btnUpdate);
    EXPECT_FALSE(Shown(dialog));
    // The record is not emptied between rounds: one store visit from each mode makes two, and the
    // Cancel round below must leave it at two.
    EXPECT_EQ(ExternalUrl::opened(), (std::vector<std::string>{store, store}));

    dialog.ShowInAppUpdateDialog("999.0", UPDATE_MODE::SoftUpdate);
    Click(dialog.btnCancel);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(ExternalUrl::opened().size(), 2u);
}

TEST_F(InAppUpdateDialogTest, TheConfigurationIsReadOnceAfterOneAndAHalfSeconds) {
    // Set before the dialog is built, so the values are there when it reads them. The mode is a
    // 64-bit integer, and 2 comes out as ForceUpdate in the log line and in updateMode below.
    RemoteConfig::GetInstance().configData[RemoteConfig::kUpdateMode] = std::int64_t{2};
    RemoteConfig::GetInstance().configData[RemoteConfig::kNewVersion] = std::string("999.0");
    InAppUpdateDialog& dialog = Build();
    // 1.4 / 0.02 is 70 frames, with the one from Build 71, or 1.42 s: just before the read. The 10
    // frames further down bring it to 1.62 s, just after it.
    Step(static_cast<int>(1.4f / kFrame));
    EXPECT_FALSE(Shown(dialog));
    Step(static_cast<int>(0.2f / kFrame));
    EXPECT_TRUE(Shown(dialog));
    EXPECT_FALSE(CancelShown(dialog));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "cvnlog isShowUpdateDialog True || sNewVersion 999.0 || updateMode ForceUpdate"),
              lines.end());

    // A later activation does not reach the dialog.
    RemoteConfig::GetInstance().configData[RemoteConfig::kUpdateMode] = std::int64_t{0};
    // Another 2 s, longer than the first delay, so a repeated read would have changed the mode by
    // now.
    Step(100);
    EXPECT_TRUE(Shown(dialog));
    EXPECT_EQ(dialog.updateMode, UPDATE_MODE::ForceUpdate);
}

}  // namespace
}  // namespace bumpfall
