#include "ui/AdsObjects.h"

#include <cstdlib>

#include "ads/AdsManager.h"
#include "ads/WaitLoadingAdsScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"

namespace bumpfall {

namespace {

constexpr int kWaitingScreenOrder = 90;  // over every screen, under the toast (100)

}  // namespace

GameObject* CreateAdsManager() {
    // Fields are set before Awake, which initialises the manager.
    ConstructionScope scope;
    GameObject* canvas = UiKit::CreateCanvas("AdsManager", kWaitingScreenOrder);
    GameObject* container = UiKit::CreateElement(canvas, "WaitLoadingAds", {0.5f, 0.5f}, {0, 0});
    container->GetComponent<RectTransform>()->Stretch();
    container->AddComponent<Image>()->color = UiKit::kDim;  // takes every press meanwhile
    Image* card = UiKit::CreatePanel(container, "Card", {0.5f, 0.5f}, {620, 220});
    card->raycastTarget = false;
    UiKit::CreateLabel(&card->gameObject(), "Text", "Loading ad...", 60);
    UiKit::AnswerBackKey(container, nullptr);  // the ad being opened is not left by the back key
    container->SetActive(false);

    auto* screen = canvas->AddComponent<WaitLoadingAdsScreen>();
    screen->goContainer = container;
    auto* manager = canvas->AddComponent<AdsManager>();
    manager->waitLoadingAdsScreen = screen;
    if (const char* key = std::getenv("BUMPFALL_ADS_APP_KEY")) {
        manager->appKey = key;
    }
    return canvas;
}

}  // namespace bumpfall
