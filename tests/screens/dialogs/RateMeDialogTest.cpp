/*
 * Checks when a request for a rating leads to the native prompt, to the game's own dialog or to
 * nothing, and what the dialog's buttons leave behind. The decision rests on stored values: the
 * time of the last request, whether the native prompt has been used and whether further requests
 * are stopped. The tests move the stored time into the past instead of waiting, call
 * ShowRateDialog, and then look at the dialog, the prompt count and the opened pages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/RateMeDialog.h"
#include "online/ServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/ExternalUrl.h"
#include "platform/system/NativeReview.h"
#include "platform/tween/TweenSystem.h"
#include "support/TempDirectory.h"
#include "ui/ServiceDialogs.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 0.02f;

class RateMeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        engine->AddSystem<TweenSystem>();
        BuildRateMeDialog();
        Step(1);
    }
    void TearDown() override { engine.reset(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
        }
    }
    // Dereferences the instance unchecked, so it may be used only after SetUp has built the
    // dialog.
    RateMeDialog& Dialog() const { return *RateMeDialog::Instance(); }
    bool Shown() const { return Dialog().goContainer->activeSelf(); }
    // The last request as if it had been `secondsAgo` seconds before now.
    static void LastRequestAgo(std::int64_t secondsAgo) {
        PlayerPrefX::SetLong(RateMeDialog::LAST_TIME_SHOW_RATE,
                             ToolUtils::GetCurrentUnixTimestampSeconds() - secondsAgo);
    }
    // Clicks fire a tenth of a second late; the close animation takes half a second more.
    void Click(AnimatedButton* button) {
        button->onClick.Invoke();
        Step(40);
    }

    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
};

TEST_F(RateMeDialogTest, FirstRequestAsksTheNativePromptThenWaitsThreeDaysForTheDialog) {
    ASSERT_NE(RateMeDialog::Instance(), nullptr);
    EXPECT_FALSE(Shown());
    Dialog().ShowRateDialog();
    EXPECT_EQ(NativeReview::requestCount(), 1);
    EXPECT_FALSE(Shown());
    // This flag sends the next due request to the dialog instead of the native prompt.
    EXPECT_TRUE(PlayerPrefX::GetBool(RateMeDialog::IS_SHOWED_NATIVE_RATE, false));

    Dialog().ShowRateDialog();  // within three days
    EXPECT_EQ(NativeReview::requestCount(), 1);
    EXPECT_FALSE(Shown());

    LastRequestAgo(RateMeDialog::ratePeriod);  // exactly three days is still too soon
    Dialog().ShowRateDialog();
    EXPECT_FALSE(Shown());

    LastRequestAgo(RateMeDialog::ratePeriod + 1);
    Dialog().ShowRateDialog();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(NativeReview::requestCount(), 1);
    // Showing the dialog stored a new time, since the old one lay over three days back. The 5
    // seconds allow for a slow run.
    EXPECT_GE(PlayerPrefX::GetLong(RateMeDialog::LAST_TIME_SHOW_RATE),
              ToolUtils::GetCurrentUnixTimestampSeconds() - 5);
}

TEST_F(RateMeDialogTest, ButtonsCloseAndNeverOrRateStopFurtherRequests) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button without an object; the loop applies it
        // to the current dialog.
        AnimatedButton* RateMeDialog::*button;
        bool stops;
        bool opensStore;
    };
    const std::vector<Case> cases = {
        {"not now", &RateMeDialog::btnNotNow, false, false},
        {"never", &RateMeDialog::btnNever, true, false},
        {"rate", &RateMeDialog::btnRate, true, true},
    };
    // With the native prompt marked as used, each due request goes to the dialog, which is why the
    // prompt count at the end is 0.
    PlayerPrefX::SetBool(RateMeDialog::IS_SHOWED_NATIVE_RATE, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the stop set by the "never" case, which would keep the dialog from opening for
        // "rate".
        PlayerPrefX::SetBool(RateMeDialog::IS_NEVER_SHOW_RATE, false);
        ExternalUrl::ResetRecord();
        LastRequestAgo(RateMeDialog::ratePeriod + 1);
        Dialog().ShowRateDialog();
        ASSERT_TRUE(Shown());
        Click(Dialog().*c.button);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(PlayerPrefX::GetBool(RateMeDialog::IS_NEVER_SHOW_RATE, false), c.stops);
        const std::vector<std::string> opened = ExternalUrl::opened();
        if (c.opensStore) {
            EXPECT_EQ(opened, std::vector<std::string>{ServiceSettings::Current().StorePageUrl()});
        } else {
            EXPECT_TRUE(opened.empty());
        }

        // The first request stored a fresh time. Unless it is moved back, the second would be
        // refused as too soon, and the test could not tell whether the button had stopped it.
        LastRequestAgo(RateMeDialog::ratePeriod + 1);
        Dialog().ShowRateDialog();
        EXPECT_EQ(Shown(), !c.stops);
        // After "not now" the dialog is open again and has to be closed before the next case.
        Dialog().CloseRateDialog();
        Step(40);
    }
    EXPECT_EQ(NativeReview::requestCount(), 0);
}

TEST_F(RateMeDialogTest, ALaterCopyDestroysItselfAndTheFirstStays) {
    RateMeDialog* first = RateMeDialog::Instance();
    BuildRateMeDialog();
    // The copy removes itself within this frame, so the search by name below finds the first
    // object.
    Step(1);
    EXPECT_EQ(RateMeDialog::Instance(), first);
    EXPECT_EQ(GameObject::Find("RateMeDialog"), &first->gameObject());
}

}  // namespace
}  // namespace bumpfall
