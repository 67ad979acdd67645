/*
 * Builds the screen shown after a match and hands its parts to a UIEndGame component, which runs
 * it. Two worlds are combined: labels, cards and buttons on a canvas, and a cat, a celebration
 * effect and a coin burst that hang from the close-up camera. ScreenAnchors tie the 3D side to the
 * canvas, holding the cat at an empty rect and the end of the coins' flight at the coin icon. The
 * canvas side is therefore built first, then the stage, then the burst that needs both, and the
 * UIEndGame fields are filled last.
 */
#include "ui/EndGameScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "inventory/RotateShowCase.h"
#include "lobby/EffectGetCoin.h"
#include "looks/ArenaLook.h"
#include "looks/EffectLibrary.h"
#include "looks/FighterModel.h"
#include "match/UIEndGame.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelCanvas.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Text.h"
#include "ui/LobbyIcons.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

namespace {

constexpr Color kWin = Color::FromBytes(255, 176, 46);
constexpr Color kLose = Color::FromBytes(104, 112, 214);
constexpr Color kGoldText = Color::FromBytes(255, 206, 64);
constexpr Color kPlainChip = Color::FromBytes(132, 128, 170);  // a place that earns no badge
// Shared by the cat, its anchor and the coins' end point, so that the coins finish at the same
// depth at which the cat stands.
constexpr float kStageDistance = 4;  // world units from the close-up camera to the cat
// The middle of the backdrop's clear window, a fraction of the height from the top: about where the
// cat stands on portrait screens from 3:4 to 9:21.
constexpr float kSpotFromTop = 0.36f;
// The rewards block at the bottom and the result line at the top, in canvas units; the cat stands
// in the space between them.
constexpr float kRewardsTop = 920;
// These two follow from the positions in BuildEndGameScreen and must move with them: the chips'
// upper edge is at 850 + 65 = 915, and the result line's lower edge is 170 + 100 = 270 below the
// top.
constexpr float kResultBottom = 280;

// The backdrop: white, tinted by the screen's colour, with a clear window round the cat and soft
// rays coming out of it.
std::shared_ptr<Texture> BackdropTexture() {
    // A small 9:16 image is enough, as it holds only soft shapes and is stretched over the screen.
    constexpr int kWidth = 216;
    constexpr int kHeight = 384;
    PixelCanvas canvas(kWidth, kHeight);
    const float cx = kWidth * 0.5f;
    const float cy = kHeight * kSpotFromTop;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The half measures from the pixel's middle.
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            // Distance as a share of the width on both axes, so the window is a circle in the
            // texture.
            const float r = std::sqrt(dx * dx + dy * dy) / kWidth;
            // Clear up to 0.38 of the width from the centre and fully covered from 0.64 on; at
            // 0.51 it is halfway, 0.5.
            const float window = std::clamp((r - 0.38f) / 0.26f, 0.0f, 1.0f);
            // The cosine peaks ten times in a full turn, which gives ten rays; the threshold of
            // 0.55 makes them narrower than the gaps.
            const float ray = std::cos(std::atan2(dy, dx) * 10) > 0.55f ? 0.12f : 0.0f;
            // Rays grow from nothing at the centre to full strength at a third of the width, and
            // fade again as the cover closes in. At 0.2 of the width a ray has alpha 0.12 * 0.6 =
            // 0.072; the cover alone reaches at most 0.94, so the match still shows through
            // faintly.
            const float alpha =
                std::clamp(window * 0.94f + ray * (1 - window) * std::min(r * 3, 1.0f), 0.0f, 1.0f);
            canvas.SetPixel(x, y, Color(1, 1, 1, alpha));
        }
    }
    return canvas.ToTexture(false, false);
}

// A pill with a caption, for the place and the knock-outs.
Text* Chip(GameObject* parent, const char* name, Vector2 position, Color color) {
    // The radius of 65 is half the height, which makes the ends round. Callers get the text, so
    // the pill has to be reached as the text's parent.
    Image* pill = UiKit::CreatePanel(parent, name, {0.5f, 0}, {380, 130}, color, 65);
    pill->GetComponent<RectTransform>()->anchoredPosition = position;
    Text* text = UiKit::CreateLabel(&pill->gameObject(), "Text", "", 66, Color::white);
    text->outlineWidth = 5;
    text->outlineColor = Color(0, 0, 0, 0.25f);
    return text;
}

// The cat on its round stand, in front of the camera and turned a little towards the light.
GameObject* BuildStage(Camera& camera, RectTransform& spot) {
    // A child of the camera, so it keeps its place in the picture wherever the camera goes.
    GameObject* cat = FighterModel::Build(&camera.transform());
    cat->name = "CatPreview";
    cat->transform().SetLocalPosition({0, 0.35f, kStageDistance});
    auto* anchor = cat->AddComponent<ScreenAnchor>();
    anchor->cam = &camera;
    anchor->element = &spot;
    anchor->distance = kStageDistance;
    // 15 degrees short of a half turn.
    cat->transform().SetLocalRotation(Quaternion::Euler(0, 165, 0));
    cat->transform().SetLocalScale({0.62f, 0.62f, 0.62f});
    // A swipe spins the cat on its stand, as in the lobby.
    cat->AddComponent<RotateShowCase>()->cam = &camera;
    // After the body, so that dressing still finds the body as the first mesh.
    GameObject* stand = GameObject::Create("Stand");
    stand->transform().SetParent(&cat->transform(), false);
    // One body radius below the cat's centre, so the stand's centre is level with the bottom of
    // the body.
    stand->transform().SetLocalPosition({0, -FighterModel::kRadius, 0});
    // Flattens the platform mesh to 12% of its height; as a child of the cat, the stand also takes
    // on the cat's scale and spin.
    stand->transform().SetLocalScale({1, 0.12f, 1});
    stand->AddComponent<MeshFilter>(ArenaLook::PlatformMesh(ArenaLook::Disc(0.9f)));
    stand->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[1]);
    // Hides the cat and its stand together until the cat is activated.
    cat->SetActive(false);
    return cat;
}

GameObject* BuildCoin(Transform& parent) {
    // Mesh and material are made once, on the first call, and shared by all coins, so each further
    // coin only costs its two objects.
    static const std::shared_ptr<Mesh> mesh = MeshBuilder::Cylinder(0.085f, 0.025f, 20);
    static const std::shared_ptr<Material> gold = [] {
        auto material = std::make_shared<Material>();
        material->color = Color::FromBytes(255, 200, 40);
        material->emission = Color(0.25f, 0.18f, 0.0f, 1);
        return material;
    }();
    GameObject* coin = GameObject::Create("Coin");
    // The outer object is left untilted and only the inner face is turned, so whatever moves or
    // spins the coin does not disturb the tilt.
    coin->transform().SetParent(&parent, false);
    // Tilted off the camera's axis, so the spin about z shows as a tumbling coin.
    GameObject* face = GameObject::Create("Face");
    face->transform().SetParent(&coin->transform(), false);
    face->transform().SetLocalRotation(Quaternion::Euler(60, 0, 0));
    face->AddComponent<MeshFilter>(mesh);
    face->AddComponent<MeshRenderer>(gold);
    return coin;
}

// The coins' path runs from the cat to `end`, an empty object anchored over the coin icon.
// Everything hangs from the camera, so the burst stays in step with the screen.
EffectGetCoin* BuildCoinBurst(Camera& camera, GameObject& cat, Image& coinIcon) {
    GameObject* root = GameObject::Create("EffectGetCoin");
    root->transform().SetParent(&camera.transform(), false);
    GameObject* coins = GameObject::Create("Coins");
    coins->transform().SetParent(&root->transform(), false);
    GameObject* points = GameObject::Create("Points");
    points->transform().SetParent(&root->transform(), false);
    GameObject* end = GameObject::Create("End");
    end->transform().SetParent(&root->transform(), false);
    auto* anchor = end->AddComponent<ScreenAnchor>();
    anchor->cam = &camera;
    anchor->element = coinIcon.GetComponent<RectTransform>();
    anchor->distance = kStageDistance;

    auto* effect = root->AddComponent<EffectGetCoin>();
    effect->cameraTarget = &camera;
    effect->coinContainer = coins;
    // The function itself serves as the prefab, called with the parent for the new coin.
    effect->coinPrefab = BuildCoin;
    effect->pointsContainer = points;
    effect->amountCoinElement = 12;
    effect->maxDistanceExpand = 0.6f;
    effect->startObj = &cat;
    effect->endObj = end;
    // The icon on the canvas, not the anchor in the world, is what gets scaled.
    effect->objWillScale = &coinIcon.gameObject();
    return effect;
}

}  // namespace

UIEndGame* BuildEndGameScreen(Camera& closeUpCamera) {
    GameObject* canvas = UiKit::CreateCanvas("EndGameCanvas", 20);
    GameObject* root = UiKit::CreateElement(canvas, "UIEndGame", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    // On the root, so it lies behind all the content. The sprite is white and the colour does the
    // tinting; losing is only the starting colour, and UIEndGame is given both.
    Image* background = root->AddComponent<Image>();
    background->sprite = BackdropTexture();
    background->color = kLose;
    root->AddComponent<Animator>()->controller = UiKit::PopController();

    GameObject* content = UiKit::CreateElement(root, "Content", {0.5f, 0.5f}, {0, 0});
    content->GetComponent<RectTransform>()->Stretch();

    Text* result = UiKit::CreateLabel(content, "Result", "YOU ARE #1 !", 132, Color::white);
    result->outlineWidth = 9;
    result->outlineColor = UiKit::kInk;
    result->GetComponent<RectTransform>()->Place({0.5f, 1}, {1040, 200}, {0, -170});

    // Where the cat stands: between the result line and the rewards.
    GameObject* spot = UiKit::CreateElement(content, "CatSpot", {0.5f, 0.5f}, {0, 0});
    auto* spotRect = spot->GetComponent<RectTransform>();
    spotRect->Stretch();
    // The rect is stretched, so sizeDelta takes height off and this offset moves the rest up. On a
    // canvas 1920 high it is 1200 shorter and 320 higher, reaching from 920 above the bottom to
    // 280 below the top.
    spotRect->anchoredPosition = {0, (kRewardsTop - kResultBottom) / 2};
    spotRect->sizeDelta = {0, -(kRewardsTop + kResultBottom)};

    // 380 wide and 210 to either side of the middle, the two chips leave a gap of 40 between them.
    Text* place = Chip(content, "Top", {-210, 850}, UiKit::kPrimary);
    Text* kills = Chip(content, "Kill", {210, 850}, UiKit::kSecondary);

    // The rewards: coins counted up, and the trophy change.
    Image* card = UiKit::CreatePanel(content, "RewardCard", {0.5f, 0}, {860, 250});
    // The block is stacked by hand from the bottom: continue spans 110 to 270, x2 325 to 475, this
    // card 485 to 735 and the chips 785 to 915. Changing one height means moving its neighbours.
    card->GetComponent<RectTransform>()->anchoredPosition = {0, 610};
    GameObject* cardObject = &card->gameObject();
    Image* coinIcon =
        UiKit::CreatePicture(cardObject, "CoinIcon", LobbyIcons::Coin(), {0, 0.5f}, {130, 130}, {100, 0});
    Text* coins = UiKit::CreateLabel(cardObject, "Coins", "0", 96, kGoldText, TextAnchor::MiddleLeft);
    coins->outlineWidth = 6;
    coins->outlineColor = UiKit::kInk;
    coins->GetComponent<RectTransform>()->Place({0, 0.5f}, {320, 140}, {340, 0});
    UiKit::CreatePicture(cardObject, "TrophyIcon", LobbyIcons::Trophy(), {0.5f, 0.5f}, {120, 120}, {130, 0});
    Text* trophies = UiKit::CreateLabel(cardObject, "Trophy", "0", 84, UiKit::kInk, TextAnchor::MiddleLeft);
    trophies->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {230, 140}, {325, 0});

    // The leading spaces push the caption to the right, clear of the video icon at the button's
    // left end.
    AnimatedButton* x2 = UiKit::CreateButton(content, "BtnRewardX2", "   x2 COINS", {0.5f, 0}, {600, 150},
                                             Color::FromBytes(236, 92, 160));
    x2->GetComponent<RectTransform>()->anchoredPosition = {0, 400};
    UiKit::CreatePicture(&x2->gameObject(), "Video", LobbyIcons::Video(), {0, 0.5f}, {96, 96}, {90, 0});
    AnimatedButton* next =
        UiKit::CreateButton(content, "BtnNextGame", "CONTINUE", {0.5f, 0}, {600, 160}, UiKit::kPositive);
    next->GetComponent<RectTransform>()->anchoredPosition = {0, 190};

    GameObject* cat = BuildStage(closeUpCamera, *spotRect);
    GameObject* cheer = EffectLibrary::Build(EffectLibrary::Kind::Celebration, &closeUpCamera.transform());
    // 0.4 further away than the cat, so the celebration plays behind it.
    cheer->transform().SetLocalPosition({0, 0.1f, kStageDistance + 0.4f});
    EffectGetCoin* burst = BuildCoinBurst(closeUpCamera, *cat, *coinIcon);

    // Beside the screen, not on it: shown over the match while the screen is still clear.
    Text* fell =
        UiKit::CreateLabel(canvas, "FellBanner", "You fell off!", 120, Color::FromBytes(232, 70, 70));
    fell->outlineWidth = 9;
    fell->outlineColor = Color::white;
    // The banner shows while the match is still visible, so it must not catch presses.
    fell->raycastTarget = false;
    fell->GetComponent<RectTransform>()->Place({0.5f, 0.62f}, {1040, 200}, {0, 0});
    Text* bumpedBy =
        UiKit::CreateLabel(&fell->gameObject(), "BumpedBy", "", 64, Color::FromBytes(232, 70, 70));
    bumpedBy->outlineWidth = 6;
    bumpedBy->outlineColor = Color::white;
    bumpedBy->raycastTarget = false;
    bumpedBy->GetComponent<RectTransform>()->Place({0.5f, 0}, {1040, 90}, {0, -40});
    // Has a switch of its own under the banner, so the banner can appear without naming anyone.
    bumpedBy->gameObject().SetActive(false);
    fell->gameObject().SetActive(false);

    // Switched off before UIEndGame is added, so its fields are filled while the object is
    // inactive. Anything added to UIEndGame that this screen must supply belongs in the block
    // below.
    root->SetActive(false);
    UIEndGame* endGame = root->AddComponent<UIEndGame>();
    endGame->goFellBanner = &fell->gameObject();
    endGame->txtBumpedBy = bumpedBy;
    endGame->canvasGroup = group;
    endGame->imgBg = background;
    endGame->txtResult = result;
    endGame->txtTop = place;
    // Chip returned the text; its parent is the pill, whose image takes the badge or the plain
    // colour.
    endGame->imgTopBadge = place->transform().parent()->gameObject().GetComponent<Image>();
    endGame->colorTopBadge = UiKit::kPrimary;
    endGame->colorTopPlain = kPlainChip;
    endGame->txtKill = kills;
    endGame->txtCoinReward = coins;
    endGame->txtTrophy = trophies;
    endGame->btnRewardX2 = x2;
    endGame->btnNextGame = next;
    endGame->colorWin = kWin;
    endGame->colorLose = kLose;
    endGame->catPreview = cat;
    endGame->goWinEffect = cheer;
    endGame->effectGetCoin = burst;
    return endGame;
}

}  // namespace bumpfall
