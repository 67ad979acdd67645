#include "ui/LobbyScreen.h"

#include <algorithm>
#include <cmath>

#include "inventory/RotateShowCase.h"
#include "layout/ShrinkToFitWidth.h"
#include "lobby/CoinUI.h"
#include "lobby/EffectGetCoinUI.h"
#include "lobby/UILobby.h"
#include "looks/ArenaLook.h"
#include "looks/FighterModel.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/AttractClearance.h"
#include "ui/AttractFrame.h"
#include "ui/LobbyIcons.h"
#include "ui/ShowcaseFit.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr Color kGoldText = Color::FromBytes(255, 214, 64);
constexpr Color kPurple = Color::FromBytes(150, 98, 255);
constexpr Color kPink = Color::FromBytes(255, 102, 153);
constexpr int kSpreadPoints = 10;
constexpr float kPreviewScale = 0.55f;  // at most, at kPreviewDistance world units from the camera
constexpr float kPreviewDistance = 4.2f;
constexpr float kPreviewBottom = 510;    // canvas units from the bottom: just above the PLAY button
constexpr float kPreviewTop = 300;       // from the top: under the player card
constexpr float kPreviewSideRoom = 230;  // each side: the round buttons
// The glow behind the preview, in the stand's units: its size, and its centre's height and distance
// behind the cat (still well in front of the arena, which is 7 units below the camera).
constexpr float kHaloSize = 2.8f;
constexpr float kHaloHeight = 0.05f;
constexpr float kHaloDepth = 1.2f;
// The top row: the player card on the left, the coin counter on the right, kTopRowEdge from the edges.
constexpr float kTopRowEdge = 40;
constexpr float kCoinIconOverhang = 40;
constexpr float kTopRowGap = 20;
constexpr float kTopRowWidth = 2 * kTopRowEdge + 560 + kTopRowGap + kCoinIconOverhang + 400;

// Both ends of the top row shrink together on a narrow screen, so the coin counter never covers the card.
void FitTopRow(GameObject* element) {
    ShrinkToFitWidth* fit = element->AddComponent<ShrinkToFitWidth>();
    fit->rowWidth = kTopRowWidth;
    fit->margins = 2 * kTopRowEdge + kTopRowGap;
}

// A round button with a symbol on it and a small caption under it.
AnimatedButton* RoundButton(GameObject* parent, const char* name, const char* symbol, const char* caption,
                            Vector2 anchor, Vector2 position, Color color) {
    Image* face = UiKit::CreatePanel(parent, name, anchor, {150, 150}, color, 75);
    face->GetComponent<RectTransform>()->anchoredPosition = position;
    Text* glyph = UiKit::CreateLabel(&face->gameObject(), "Symbol", symbol, 72, Color::white);
    glyph->outlineWidth = 3;
    glyph->outlineColor = Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1);
    GameObject* captionBox =
        UiKit::CreateElement(&face->gameObject(), "Caption", {0.5f, 0}, {220, 60}, {0, -38});
    Text* label = UiKit::CreateLabel(captionBox, "Text", caption, 38, Color::white);
    label->outlineWidth = 4;
    label->outlineColor = UiKit::kInk;
    return face->gameObject().AddComponent<AnimatedButton>();
}

GameObject* BuildCoinBurst(GameObject* canvas, LobbyScreen& out, Image* coinIcon) {
    GameObject* root = UiKit::CreateElement(canvas, "EffectGetCoinUI", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    GameObject* coins = UiKit::CreateElement(root, "Coins", {0.5f, 0.5f}, {0, 0});
    coins->GetComponent<RectTransform>()->Stretch();
    // The spread points' world positions are offsets from the start: their container sits at
    // the canvas corner that is the origin of screen space.
    GameObject* points = UiKit::CreateElement(root, "Points", {0, 0}, {0, 0});
    for (int i = 0; i < kSpreadPoints; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSpreadPoints + 0.4f;
        const float reach = 170.0f + 60.0f * static_cast<float>(i % 3);
        UiKit::CreateElement(points, "Point", {0, 0}, {1, 1},
                             {reach * std::cos(angle), reach * std::sin(angle)});
    }
    GameObject* start = UiKit::CreateElement(root, "Start", {0.5f, 0.5f}, {10, 10}, {0, 80});
    auto* effect = root->AddComponent<EffectGetCoinUI>();
    effect->trfCoinContainer = coins;
    effect->pointsContainer = points;
    effect->startObj = start;
    effect->endObj = &coinIcon->gameObject();
    effect->objWillScale = &coinIcon->gameObject();
    effect->coinPrefab = [](Transform& parent) {
        GameObject* coin = GameObject::Create("Coin");
        coin->transform().SetParent(&parent, false);
        coin->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {96, 96});
        Image* image = coin->AddComponent<Image>();
        image->sprite = LobbyIcons::Coin();
        image->raycastTarget = false;
        return coin;
    };
    out.effectGetCoinUI = effect;
    return root;
}

// A soft round glow behind the preview cat, in front of the arena: the attract mode's fighters pass
// behind it faded out, so they never crowd the player's cat, however large they have grown.
void AddPreviewHalo(Transform& stand) {
    static const std::shared_ptr<Material> material = [] {
        constexpr int kSize = 128;
        PixelCanvas glow(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Nearly opaque in the middle, fading out smoothly towards the rim.
                const float t = std::clamp((1 - r) / 0.45f, 0.0f, 1.0f);
                glow.SetPixel(x, y, Color(1, 0.97f, 0.9f, 0.92f * t * t * (3 - 2 * t)));
            }
        }
        auto m = std::make_shared<Material>();
        m->shading = Material::Shading::Unlit;
        m->texture = glow.ToTexture();
        m->transparent = true;
        m->receiveFog = false;
        return m;
    }();
    GameObject* halo = GameObject::Create("PreviewHalo");
    halo->transform().SetParent(&stand, false);
    halo->transform().SetLocalPosition({0, kHaloHeight, kHaloDepth});
    halo->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));  // facing the camera
    halo->AddComponent<MeshFilter>(MeshBuilder::Plane(kHaloSize, kHaloSize));
    halo->AddComponent<MeshRenderer>(material);
}

}  // namespace

LobbyScreen BuildLobbyScreen(Transform& previewParent) {
    LobbyScreen out;
    GameObject* canvas = UiKit::CreateCanvas("LobbyCanvas", 10);

    // The lobby: everything but the coin counter, which the inventory shows too.
    GameObject* lobbyObject = UiKit::CreateElement(canvas, "UILobby", {0.5f, 0.5f}, {0, 0});
    lobbyObject->GetComponent<RectTransform>()->Stretch();
    auto* lobby = lobbyObject->AddComponent<UILobby>();
    GameObject* container = UiKit::CreateElement(lobbyObject, "Container", {0.5f, 0.5f}, {0, 0});
    container->GetComponent<RectTransform>()->Stretch();
    lobby->goContainer = container;

    // Player card: name with the rename pencil, trophies under it.
    Image* card = UiKit::CreatePanel(container, "PlayerCard", {0, 1}, {560, 210});
    card->GetComponent<RectTransform>()->Place({0, 1}, {560, 210}, {kTopRowEdge, -45}, {0, 1});
    FitTopRow(&card->gameObject());
    GameObject* nameBox = UiKit::CreateElement(&card->gameObject(), "Name", {0, 1}, {400, 80}, {230, -56});
    lobby->txtName = UiKit::CreateLabel(nameBox, "Text", "", 52, UiKit::kInk, TextAnchor::MiddleLeft);
    lobby->txtName->wrap = false;
    lobby->txtName->minFontSize = 30;  // the longest names shrink, then end in "…", clear of the pencil
    lobby->btnChangeName = UiKit::CreateButton(&card->gameObject(), "BtnChangeName", "\u270E", {1, 1},
                                               {90, 90}, UiKit::kSecondary);
    lobby->btnChangeName->GetComponent<RectTransform>()->anchoredPosition = {-62, -56};
    Image* trophyRow = UiKit::CreatePanel(&card->gameObject(), "Trophy", {0, 0}, {300, 84},
                                          Color::FromBytes(255, 238, 200), 42);
    trophyRow->shadowColor = Color::clear;
    trophyRow->GetComponent<RectTransform>()->anchoredPosition = {180, 62};
    UiKit::CreatePicture(&trophyRow->gameObject(), "Icon", LobbyIcons::Trophy(), {0, 0.5f}, {76, 76},
                         {44, 2});
    GameObject* trophyText =
        UiKit::CreateElement(&trophyRow->gameObject(), "Count", {0, 0.5f}, {190, 80}, {180, 0});
    lobby->txtTrophy = UiKit::CreateLabel(trophyText, "Text", "0", 48, UiKit::kInk, TextAnchor::MiddleLeft);
    lobby->btnTrophy = trophyRow->gameObject().AddComponent<AnimatedButton>();

    // Screen buttons down the right side.
    lobby->btnSetting =
        RoundButton(container, "BtnSetting", "\u2699", "Settings", {1, 1}, {-110, -340}, kPurple);
    lobby->btnLeaderboard =
        RoundButton(container, "BtnLeaderboard", "\u2605", "Ranks", {1, 1}, {-110, -580}, UiKit::kSecondary);
    lobby->btnRate = RoundButton(container, "BtnRate", "\u2665", "Rate", {1, 1}, {-110, -820}, kPink);
    lobby->btnInventory =
        RoundButton(container, "BtnInventory", "\u2726", "Items", {0, 1}, {110, -340}, UiKit::kPositive);

    // Arrows beside the preview cat.
    lobby->btnPrevSkin =
        UiKit::CreateButton(container, "BtnPrevSkin", "\u25C0", {0.5f, 0.5f}, {120, 120}, UiKit::kSecondary);
    lobby->btnPrevSkin->GetComponent<RectTransform>()->anchoredPosition = {-330, -150};
    lobby->btnNextSkin =
        UiKit::CreateButton(container, "BtnNextSkin", "\u25B6", {0.5f, 0.5f}, {120, 120}, UiKit::kSecondary);
    lobby->btnNextSkin->GetComponent<RectTransform>()->anchoredPosition = {330, -150};

    // Play buttons at the bottom: the ordinary match, and the big one.
    Image* play = UiKit::CreatePanel(container, "BtnPlay", {0.5f, 0}, {640, 200}, UiKit::kPrimary, 100);
    play->GetComponent<RectTransform>()->anchoredPosition = {0, 400};
    Text* playText = UiKit::CreateLabel(&play->gameObject(), "Text", "PLAY", 96, Color::white);
    playText->outlineWidth = 6;
    playText->outlineColor = Color(0.6f, 0.3f, 0.05f, 1);
    lobby->btnPlay = play->gameObject().AddComponent<Button>();
    lobby->btnPlayMaxEnemy =
        UiKit::CreateButton(container, "BtnPlayMaxEnemy", "BIG BATTLE  x34", {0.5f, 0}, {560, 130}, kPink);
    lobby->btnPlayMaxEnemy->GetComponent<RectTransform>()->anchoredPosition = {0, 200};

    // The coin counter, top right.
    // Pinned by its right edge; the coin icon reaches kCoinIconOverhang past the pill's left edge.
    GameObject* coinObject = UiKit::CreateElement(canvas, "CoinUI", {1, 1}, {400, 110});
    coinObject->GetComponent<RectTransform>()->Place({1, 1}, {400, 110}, {-kTopRowEdge, -45}, {1, 1});
    FitTopRow(coinObject);
    Image* pill =
        UiKit::CreatePanel(coinObject, "Pill", {0.5f, 0.5f}, {400, 110}, Color(0.16f, 0.1f, 0.3f, 0.7f), 55);
    pill->GetComponent<RectTransform>()->Stretch();
    Image* coinIcon =
        UiKit::CreatePicture(coinObject, "CoinIcon", LobbyIcons::Coin(), {0, 0.5f}, {120, 120}, {20, 0});
    GameObject* coinText = UiKit::CreateElement(coinObject, "Total", {0.5f, 0.5f}, {230, 100}, {-10, 0});
    auto* coinUI = coinObject->AddComponent<CoinUI>();
    coinUI->txtTotalCoin = UiKit::CreateLabel(coinText, "Text", "0", 54, kGoldText);
    coinUI->txtTotalCoin->outlineWidth = 4;
    coinUI->txtTotalCoin->outlineColor = UiKit::kInk;
    coinUI->btnMoreCoin =
        UiKit::CreateButton(coinObject, "BtnMoreCoin", "+", {1, 0.5f}, {90, 90}, UiKit::kPositive);
    coinUI->btnMoreCoin->GetComponent<RectTransform>()->anchoredPosition = {-20, 0};
    out.coinUI = coinUI;

    BuildCoinBurst(UiKit::CreateCanvas("CoinBurstCanvas", 40), out, coinIcon);

    // The preview cat on its round stand, in front of the lobby camera and turned a little
    // towards the light; scaled down rather than moved away, so it never reaches into the arena. It
    // stands just above the play buttons and keeps clear of them on any screen.
    GameObject* area = UiKit::CreateElement(container, "PreviewArea", {0.5f, 0.5f}, {0, 0});
    RectTransform& areaRect = *area->GetComponent<RectTransform>();
    areaRect.Stretch();
    areaRect.sizeDelta = {-2 * kPreviewSideRoom, -(kPreviewBottom + kPreviewTop)};
    areaRect.anchoredPosition = {0, (kPreviewBottom - kPreviewTop) / 2};
    GameObject* stand = GameObject::Create("PlayerPreviewStand");
    stand->transform().SetParent(&previewParent, false);
    auto* fit = stand->AddComponent<ShowcaseFit>();
    fit->cam = previewParent.gameObject().GetComponentInParent<Camera>();
    fit->area = &areaRect;
    fit->distance = kPreviewDistance;
    fit->maxScale = kPreviewScale;
    fit->alignY = 0;
    auto* attract = stand->AddComponent<AttractFrame>();
    attract->cam = fit->cam;
    attract->area = &areaRect;
    attract->fit = fit;
    out.attractFrame = attract;
    auto* clearance = stand->AddComponent<AttractClearance>();
    clearance->previewArea = &areaRect;
    for (const Component* widget : std::initializer_list<const Component*>{
             card, coinUI, lobby->btnSetting, lobby->btnLeaderboard, lobby->btnRate, lobby->btnInventory,
             lobby->btnPrevSkin, lobby->btnNextSkin, play, lobby->btnPlayMaxEnemy}) {
        clearance->keepClear.push_back(widget->GetComponent<RectTransform>());
    }
    out.attractClearance = clearance;
    GameObject* disc = GameObject::Create("Stand");
    disc->transform().SetParent(&stand->transform(), false);
    disc->transform().SetLocalPosition({0, -FighterModel::kRadius, 0});
    disc->transform().SetLocalScale({1, 0.12f, 1});
    disc->AddComponent<MeshFilter>(ArenaLook::PlatformMesh(ArenaLook::Disc(0.85f)));
    disc->AddComponent<MeshRenderer>(ArenaLook::FloorMaterials()[1]);
    AddPreviewHalo(stand->transform());
    GameObject* preview = FighterModel::Build(&stand->transform());
    preview->name = "PlayerPreview";
    preview->transform().SetLocalRotation(Quaternion::Euler(0, 160, 0));
    // A horizontal swipe anywhere on the lobby spins the cat on its stand.
    preview->AddComponent<RotateShowCase>()->cam = previewParent.gameObject().GetComponentInParent<Camera>();
    lobby->goPlayerPreview = preview;
    out.playerPreview = stand;
    out.lobby = lobby;
    return out;
}

}  // namespace bumpfall
