#include <functional>
#include <stdexcept>
#include <string>

#include "ads/AdsManager.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/MoreCoinDialog.h"
#include "match/Infomation.h"
#include "match/UIEndGame.h"
#include "match/UIRevive.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progression/KeyGame.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"
#include "screens/match/AdMatchFixture.h"
#include "util/PlayerPrefX.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// A match with every service, laid out on a phone-sized screen, taps going through the interface.
class AdButtonDoubleTapTest : public AdMatchFixture {
protected:
    void CreateServices() override {
        engine->AddSystem<TweenSystem>();
        engine->AddSystem<UiSystem>();
        Screen::SetSize(540, 960);
        BuildPersistentObjects();
        Network().settings.countdown = 1;
        Network().settings.autoClose = true;
    }
    void SetUp() override {
        AdMatchFixture::SetUp();
        adClicks = 0;
        rewards = 0;
        // Counts the ad's own clicks ("Learn more") on top of what the ad manager does with them.
        std::function<void()> clicked = Network().onRewardedVideoAdClicked;
        Network().onRewardedVideoAdClicked = [this, clicked] {
            ++adClicks;
            if (clicked) {
                clicked();
            }
        };
    }

    static void Tap(Vector2 at) {
        Input& input = Input::Instance();
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, at});
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, at});
    }
    // Two taps on the button's centre, `gapFrames` frames apart, as a hurried player makes them.
    void DoubleTap(const Component& button, int gapFrames) {
        Step();  // laid out
        Vector3 corners[4];
        button.GetComponent<RectTransform>()->GetWorldCorners(corners);
        const Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);

        Tap(centre);
        Step(gapFrames);
        Tap(centre);
        Step();
    }
    // The player's fighter falls; steps until the revive offer is up.
    void Fall() {
        scene->playerRigid->isKinematic = false;
        Player().transform().SetPosition(Vector3(40, -5, 0));
        for (int i = 0; i < 60 && !scene->isGameOver; ++i) {
            Step();
        }
        Step();
    }
    bool ToastedFailure() const {
        return Toasted("Ads not available!") || Toasted(AdsManager::str_ads_no_available);
    }

    enum class AdButton { Revive, DoubleCoins, FreeCoins, PaidRename };

    // Opens the button's screen and returns the button.
    const Component& Open(AdButton which) {
        switch (which) {
            case AdButton::Revive:
                Fall();
                StepSeconds(0.5f);  // the offer has settled and takes taps
                return *scene->uiManager->uiRevive->btnRevive;
            case AdButton::DoubleCoins:
                EndGame().SetActive(4, 0);  // a place that asks for no rating on top
                for (int i = 0; i < 600 && !EndGame().IsRewarded(); ++i) {
                    Step();
                }
                StepSeconds(1.5f);  // the buttons have settled
                return *EndGame().btnRewardX2;
            case AdButton::FreeCoins: {
                MoreCoinDialog& dialog = *scene->uiManager->moreCoinDialog;
                dialog.SetActive([this] { ++rewards; });
                StepSeconds(0.5f);
                return *dialog.btnShowReward;
            }
            case AdButton::PaidRename: {
                PlayerPrefX::SetBool(KeyGame::IS_CHANGED_NAME, true);
                ChangeNameDialog& dialog = *scene->uiManager->changeNameDialog;
                dialog.gameObject().SetActive(true);
                StepSeconds(0.5f);
                dialog.inputFieldName->SetText("Whiskers");
                return *dialog.btnChangeName;
            }
        }
        throw std::logic_error("unknown button");
    }
    // What the one paid ad gave.
    void ExpectRewardedOnce(AdButton which) {
        switch (which) {
            case AdButton::Revive:
                EXPECT_TRUE(Player().activeSelf());
                EXPECT_FALSE(scene->isGameOver);
                EXPECT_FALSE(EndGame().IsOpen());
                break;
            case AdButton::DoubleCoins:
                EXPECT_FALSE(EndGame().btnRewardX2->gameObject().activeSelf());
                break;
            case AdButton::FreeCoins:
                EXPECT_EQ(rewards, 1);
                break;
            case AdButton::PaidRename:
                EXPECT_EQ(UserDataManager::Instance->userData.Username, "Whiskers");
                break;
        }
    }

    int adClicks = 0;
    int rewards = 0;
};

TEST_F(AdButtonDoubleTapTest, EveryAdButtonRewardsOnceAndToastsNoFailure) {
    const struct {
        const char* name;
        AdButton button;
    } cases[] = {{"revive", AdButton::Revive},
                 {"x2 coins", AdButton::DoubleCoins},
                 {"free coins", AdButton::FreeCoins},
                 {"paid rename", AdButton::PaidRename}};
    for (const auto& c : cases) {
        // Both taps on the button, or the second on the ad that the first one opened.
        for (int gapFrames : {2, 9}) {
            SCOPED_TRACE(std::string(c.name) + ", taps " + std::to_string(gapFrames) + " frames apart");
            TearDown();
            SetUp();
            DoubleTap(Open(c.button), gapFrames);
            StepSeconds(0.2f);
            EXPECT_TRUE(Network().IsShowing());
            StepSeconds(4);  // the ad plays to its end and pays

            EXPECT_FALSE(ToastedFailure());
            EXPECT_EQ(adClicks, 0) << "a stray tap is no click on the ad";
            ExpectRewardedOnce(c.button);
        }
    }
}

}  // namespace
}  // namespace bumpfall
