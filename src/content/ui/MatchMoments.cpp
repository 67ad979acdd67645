/*
 * Builds the knock-out callout, the win banner and the edge warning on one canvas and ties them
 * together. Each has a root that carries its component and stays active, and a child that holds
 * the graphics and starts switched off. The callout is built before the links are made, because
 * the banner and the warning both get a pointer to it. The callout and the warning also keep a
 * pointer to the player, so the fighter must outlive them.
 */
#include "ui/MatchMoments.h"

#include "looks/EffectLibrary.h"
#include "match/EdgeWarning.h"
#include "match/Infomation.h"
#include "match/KnockOutCallout.h"
#include "match/WinBanner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LobbyIcons.h"
#include "ui/UiKit.h"

namespace bumpfall {

namespace {

constexpr Color kOutline = Color::FromBytes(61, 36, 96);
constexpr Color kGold = Color::FromBytes(255, 214, 64);
// Canvas units: how far below its point the knock-out callout's size line reaches as it pops, and how far
// above its point the edge warning's badge reaches as it pulses.
constexpr float kCalloutReachDown = 85;
constexpr float kWarningReachUp = 180;

Text* Shout(GameObject* parent, const char* name, const char* text, int fontSize, Color color,
            float outline) {
    Text* label = UiKit::CreateLabel(parent, name, text, fontSize, color);
    label->wrap = false;
    label->outlineWidth = outline;
    label->outlineColor = kOutline;
    // The overlays lie above other canvases, so text that took raycasts would swallow taps meant
    // for the buttons under it.
    label->raycastTarget = false;
    return label;
}

KnockOutCallout* BuildCallout(GameObject* canvas, GameObject& player) {
    GameObject* root = UiKit::CreateElement(canvas, "KnockOutCallout", {0.5f, 0.5f}, {0, 0});
    auto* callout = root->AddComponent<KnockOutCallout>();
    callout->player = &player;
    callout->goCallout = UiKit::CreateElement(root, "Callout", {0.5f, 0.5f}, {0, 0});
    callout->canvasGroup = callout->goCallout->AddComponent<CanvasGroup>();
    callout->canvasGroup->blocksRaycasts = false;
    callout->txtPlus = Shout(callout->goCallout, "Plus", "+1", 150, kGold, 10);
    callout->txtPlus->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {360, 170}, {0, 70});
    callout->txtSize = Shout(callout->goCallout, "Size", "", 50, Color::white, 6);
    callout->txtSize->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {420, 70}, {0, -30});
    callout->goCallout->SetActive(false);
    return callout;
}

WinBanner* BuildBanner(GameObject* canvas, GameObject& player) {
    GameObject* root = UiKit::CreateElement(canvas, "WinBanner", {0.5f, 0.5f}, {0, 0});
    // The root starts with no size. Stretching it over the canvas is what makes the ribbon's 0.62
    // anchor mean 62 percent of the canvas height.
    root->GetComponent<RectTransform>()->Stretch();
    auto* banner = root->AddComponent<WinBanner>();
    // Read once, here, so the player's funnyEffect must be set before this runs. If the player has
    // no Infomation, celebration keeps its default.
    if (const Infomation* winner = player.GetComponent<Infomation>()) {
        banner->celebration = winner->funnyEffect;
    }
    Image* ribbon = UiKit::CreatePanel(root, "Ribbon", {0.5f, 0.62f}, {860, 250}, UiKit::kPrimary, 125);
    ribbon->shadowColor = Color(0, 0, 0, 0.25f);
    ribbon->raycastTarget = false;
    banner->goBanner = &ribbon->gameObject();
    // Anchored to the ribbon's top edge and raised by 40, so 55 of its 190 units overlap the
    // ribbon and 135 stand above it.
    Image* trophy = UiKit::CreatePicture(banner->goBanner, "Trophy", LobbyIcons::Trophy(), {0.5f, 1},
                                         {190, 190}, {0, 40});
    trophy->raycastTarget = false;
    Text* title = Shout(banner->goBanner, "Title", "WINNER!", 140, Color::white, 10);
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {820, 160}, {0, 10});
    Text* line = Shout(banner->goBanner, "Line", "Last cat standing", 48, kGold, 5);
    line->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {820, 60}, {0, -80});
    banner->goBanner->SetActive(false);
    return banner;
}

EdgeWarning* BuildEdgeWarning(GameObject* canvas, GameObject& player) {
    GameObject* root = UiKit::CreateElement(canvas, "EdgeWarning", {0.5f, 0.5f}, {0, 0});
    auto* warning = root->AddComponent<EdgeWarning>();
    warning->player = &player;
    warning->goWarning = UiKit::CreateElement(root, "Warning", {0.5f, 0.5f}, {0, 0});
    Image* badge = UiKit::CreatePanel(warning->goWarning, "Badge", {0.5f, 0.5f}, {130, 130},
                                      Color::FromBytes(240, 64, 64), 65);
    badge->GetComponent<RectTransform>()->anchoredPosition = {0, 95};
    badge->raycastTarget = false;
    Shout(&badge->gameObject(), "Mark", "!", 110, Color::white, 0);
    warning->txtWarning = Shout(warning->goWarning, "Text", EdgeWarning::kMatchText, 56, Color::white, 7);
    warning->txtWarning->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {700, 80}, {0, 0});
    warning->goWarning->SetActive(false);
    // The splash is not built under goWarning, so switching the warning off does not switch the
    // splash off with it.
    warning->goFallSplash = EffectLibrary::Build(EffectLibrary::Kind::Elimination, nullptr);
    return warning;
}

}  // namespace

MatchMoments BuildMatchMoments(GameObject& player) {
    GameObject* canvas = UiKit::CreateCanvas("MomentsCanvas", 12);
    MatchMoments moments;
    moments.knockOutCallout = BuildCallout(canvas, player);
    moments.winBanner = BuildBanner(canvas, player);
    moments.winBanner->knockOutCallout = moments.knockOutCallout;
    moments.edgeWarning = BuildEdgeWarning(canvas, player);
    moments.edgeWarning->knockOutCallout = moments.knockOutCallout;
    // 85 + 180 = 265 canvas units. At rest the size line's box ends 65 below its point (30 + 35)
    // and the badge ends 160 above its own (95 + 65). Each constant adds 20 for the pop or the
    // pulse, so change them together with those layouts.
    moments.edgeWarning->calloutClearance = kCalloutReachDown + kWarningReachUp;
    return moments;
}

}  // namespace bumpfall
