/*
 * Builds the main scene in code: a root object carrying the managers, the cameras, fighters, maps
 * and effects below it, and the screens of the lobby and the match. BuildMainScene first creates
 * objects and keeps pointers to them, then writes those pointers into the components' fields, so
 * components that refer to each other can be joined whichever was made first. Several builders
 * take earlier objects as arguments, which fixes part of the creation order. RegisterGameScenes
 * ties the scene indices to their builders, and FindSceneController finds the finished scene again
 * through the root's name.
 */
#include "scenes/MainScene.h"

#include "countries/CountryPanel.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/SettingDialog.h"
#include "fighters/FighterPrefabs.h"
#include "flags/FlagSprites.h"
#include "inventory/InventoryController.h"
#include "leaderboard/LeaderboardPanel.h"
#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "looks/SceneVisuals.h"
#include "maps/MapBuilder.h"
#include "maps/MapLayout.h"
#include "match/ArenaRules.h"
#include "match/CameraController.h"
#include "match/CameraFraming.h"
#include "match/CameraShake.h"
#include "match/EdgeWarning.h"
#include "match/EnemyNameGenerator.h"
#include "match/EnemyPool.h"
#include "match/FPS.h"
#include "match/GameManager.h"
#include "match/GroundController.h"
#include "match/GuideCoins.h"
#include "match/Infomation.h"
#include "match/ListName.h"
#include "match/PlayerMovement.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "match/TargetPoint.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "match/UIGuide.h"
#include "match/UIRevive.h"
#include "names/EnemyNames.h"
#include "online/CountryFlags.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/StartupScene.h"
#include "ui/AttractClearance.h"
#include "ui/AttractFrame.h"
#include "ui/EndGameScreen.h"
#include "ui/GuideScreen.h"
#include "ui/HudScreen.h"
#include "ui/InventoryScreen.h"
#include "ui/LeaderboardScreen.h"
#include "ui/LobbyDialogs.h"
#include "ui/LobbyScreen.h"
#include "ui/MatchMoments.h"
#include "ui/NameTag.h"
#include "ui/ReviveScreen.h"

namespace bumpfall {

namespace {

// BuildMainScene creates the root under this name and FindSceneController searches for it, so both
// have to share one string.
constexpr const char* kRootName = "GameController";
constexpr int kEffectsPerGroup = 4;
constexpr int kDeadEffects = 8;

GameObject* Child(Transform& parent, const char* name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    return object;
}

// Calls AddEffect `count` times on the same group, so all effects of a group are of one kind; a
// count of 0 gives an empty group.
GameObject* EffectGroup(Transform& parent, const char* name, EffectKind kind, int count) {
    GameObject* group = Child(parent, name);
    for (int i = 0; i < count; ++i) {
        AddEffect(group->transform(), kind);
    }
    return group;
}

}  // namespace

// The lambdas drop the reference that BuildMainScene returns; code that needs the match director
// afterwards can get it through FindSceneController.
void RegisterGameScenes() {
    SceneManager::RegisterScene(kStartupSceneIndex, "Startup", [] { BuildStartupScene(); });
    SceneManager::RegisterScene(kMainSceneIndex, "Main", [] { BuildMainScene(); });
}

// Searches anew on each call instead of caching a pointer, so no stale one is kept when the scene
// changes. The result is null both when no object bears the root's name and when that object has
// no SceneController, so callers have to check it.
SceneController* FindSceneController() {
    GameObject* root = GameObject::Find(kRootName);
    return root != nullptr ? root->GetComponent<SceneController>() : nullptr;
}

// The returned reference points at a component of the root object, so it is valid only as long as
// that root lives.
SceneController& BuildMainScene() {
    GameObject* root = GameObject::Create(kRootName);
    Transform& top = root->transform();
    // The managers sit together on the root and are created first, but the references between them
    // are filled in only towards the end of this function. Nothing called in between may count on
    // those fields.
    auto* sceneController = root->AddComponent<SceneController>();
    auto* gameManager = root->AddComponent<GameManager>();
    auto* groundController = root->AddComponent<GroundController>();
    auto* targetPoint = root->AddComponent<TargetPoint>();
    auto* fps = root->AddComponent<FPS>();
    auto* uiManager = root->AddComponent<UIManager>();
    AddSceneLook(top);
    Child(top, "CountryFlags")->AddComponent<CountryFlags>()->listFlagSpite = FlagSprites();

    // Cameras: the match camera (its first child is hidden when a match is set up) and the close-up one.
    GameObject* mainCameraObject = Child(top, "MainCamera");
    mainCameraObject->tag = "MainCamera";
    auto* mainCamera = mainCameraObject->AddComponent<Camera>();
    // Has to stay the first child made under the main camera, because match set-up hides that
    // child by its position. BuildLobbyScreen receives it further down.
    GameObject* lobbyDecor = Child(mainCameraObject->transform(), "LobbyDecor");
    GameObject* otherCameraObject = Child(top, "OtherCamera");
    auto* otherCamera = otherCameraObject->AddComponent<Camera>();
    // High above the arena, so the inventory's showcase has only the sky behind it.
    otherCameraObject->transform().SetLocalPosition(Vector3(0, 300, 0));
    // Starts switched off, which leaves the main camera as the active one of the two. The
    // inventory and end-game builders are handed it in this state.
    otherCameraObject->SetActive(false);
    GameObject* camView = Child(top, "CamView");
    camView->transform().SetLocalPosition(Vector3(0, 0, 1));
    auto* cameraController = mainCameraObject->AddComponent<CameraController>();
    auto* cameraShake = mainCameraObject->AddComponent<CameraShake>();
    cameraShake->camera = mainCamera;

    // Fighters.
    GameObject& player = BuildPlayerFighter(top);
    // The game manager, the camera controller, the camera framing and the attract clearance are
    // all given this object as the enemies' parent. The pool is its sibling, so the pool object is
    // not among its children.
    GameObject* enemyParent = Child(top, "Enemies");
    GameObject* poolObject = Child(top, "EnemyPool");
    auto* pool = poolObject->AddComponent<EnemyPool>();
    // The counter lives inside the closure, which is why the lambda is mutable. It is raised
    // before use, so the first fighter built gets variant 1, the second 2 and so on, with no upper
    // limit here.
    pool->SetTemplate([variant = 0](Transform& parent) mutable -> GameObject& {
        return BuildEnemyFighter(parent, ++variant);
    });

    // Arena: the maps, in map order, with their point groups.
    GameObject* mapGround = Child(top, "MapGround");
    auto* surface = mapGround->AddComponent<NavMeshSurface>();
    // Clears a single bit of the mask: with kBelowPlatformLayer at 1, 1 << 1 is 2 and ~2 leaves
    // every layer but layer 1. Without this the elimination zone below the platform would count as
    // a surface for the navigation mesh.
    surface->layerMask = ~(1 << kBelowPlatformLayer);
    GameObject* pointParent = Child(top, "Point");
    GameObject* allPoint = Child(pointParent->transform(), "AllPoint");
    GameObject* enemyPoints = Child(allPoint->transform(), "EnemyPoints");
    GameObject* playerPoints = Child(allPoint->transform(), "PlayerPoints");
    // Each layout adds exactly one entry to groundController->Map, so a map's index there equals
    // its index in MapLayouts(). All of them are left inactive, so a map has to be switched on
    // before it serves as ground.
    for (const MapLayout& layout : MapLayouts()) {
        const BuiltMap built =
            BuildMap(layout, mapGround->transform(), enemyPoints->transform(), playerPoints->transform());
        groundController->Map.push_back(&built.root->gameObject());
        built.root->gameObject().SetActive(false);
    }
    // The tutorial's platform, with its point groups at the scale that makes layout lengths world units.
    GameObject* guideMap = Child(top, "GuideMap");
    GameObject* guidePoints = Child(guideMap->transform(), "GuidePoints");
    const float pointScale = kMapFullScale * kReferenceGroundScale;
    // Only x and z are scaled; y stays at 1, so heights under this parent are not stretched.
    guidePoints->transform().SetLocalScale(Vector3(pointScale, 1, pointScale));
    // Both point groups go under GuidePoints rather than under EnemyPoints and PlayerPoints, which
    // keeps the tutorial's points apart from those of the match maps.
    const BuiltMap guideBuilt =
        BuildMap(GuideMapLayout(), guideMap->transform(), guidePoints->transform(), guidePoints->transform());
    guideMap->SetActive(false);

    // Effects.
    GameObject* effects = Child(top, "Effects");
    gameManager->hitEffect =
        EffectGroup(effects->transform(), "HitEffect", EffectKind::Hit, kEffectsPerGroup);
    gameManager->speedUpEffect =
        EffectGroup(effects->transform(), "SpeedUpEffect", EffectKind::SpeedUp, kEffectsPerGroup);
    // One level deeper than the hit and speed-up groups: the game manager gets this parent, and
    // the set of kDeadEffects effects is its child.
    gameManager->deadEffect = Child(effects->transform(), "DeadEffect");
    EffectGroup(gameManager->deadEffect->transform(), "DeadEffectSet", EffectKind::Elimination, kDeadEffects);
    gameManager->MatMap = FloorMaterials();

    // Screens.
    GameObject* screens = Child(top, "UI");
    // The screens come after the cameras and the player because some builders need them: the lobby
    // takes LobbyDecor, the end-game screen and the inventory the second camera, and the player's
    // name tag and the match moments the player.
    const LobbyScreen lobby = BuildLobbyScreen(lobbyDecor->transform());
    const LobbyDialogs dialogs = BuildLobbyDialogs();
    UIGamePlay* hud = BuildHudScreen();
    UIRevive* revive = BuildReviveScreen();
    UIEndGame* endGame = BuildEndGameScreen(*otherCamera);
    UIGuide* guide = BuildGuideScreen();
    InventoryController* inventory = BuildInventoryScreen(otherCameraObject->transform());
    LeaderboardPanel* leaderboard = BuildLeaderboardPanel();
    auto* listName = screens->AddComponent<ListName>();
    // EnemyNamesJson returns a view, which does not turn into a std::string by itself, so the copy
    // is spelled out. The text is still raw JSON at this point.
    listName->allName = std::string(EnemyNamesJson());
    GameObject* tagsObject = Child(screens->transform(), "EnemyNames");
    tagsObject->AddComponent<RectTransform>();
    tagsObject->AddComponent<Canvas>();
    auto* tags = tagsObject->AddComponent<EnemyNameGenerator>();
    tags->listName = listName;
    // Hands over the builder function itself; no enemy tag is made here.
    tags->tagTemplate = BuildEnemyNameTag;
    GameObject* playerTagCanvas = Child(screens->transform(), "PlayerNameCanvas");
    playerTagCanvas->AddComponent<RectTransform>();
    playerTagCanvas->AddComponent<Canvas>();
    PlayerName* playerTag = BuildPlayerNameTag(playerTagCanvas, &player);
    const MatchMoments moments = BuildMatchMoments(player);
    GameObject* joystick = Child(screens->transform(), "Joystick");
    joystick->SetActive(false);

    // References, as a scene file would hold them.
    sceneController->gameManager = gameManager;
    sceneController->uiManager = uiManager;
    sceneController->listName = listName;
    sceneController->cameraController = cameraController;
    sceneController->playerInfor = player.GetComponent<Infomation>();
    sceneController->playerMovement = player.GetComponent<PlayerMovement>();
    sceneController->fps = fps;
    sceneController->groundController = groundController;
    sceneController->mainCameraObject = mainCameraObject;
    // Takes the first player point of the tutorial layout as the start, so that layout must hold
    // at least one.
    sceneController->guideStartPoint = guideBuilt.playerPoints->GetChild(0);
    auto* coins = guideMap->AddComponent<GuideCoins>();
    coins->sceneController = sceneController;
    coins->player = &player;
    // The hint is looked up by name and used at once, so BuildGuideScreen has to run earlier and
    // give its screen a child called "SteerHint".
    coins->goSteerHint = &guide->transform().Find("SteerHint")->gameObject();
    coins->steerHintPlaces = kSteerHintPlaces;
    coins->coinRadius = kGuideCoinRadius;
    coins->goArrow = &AddGuideArrow(guideMap->transform());
    coins->goArrow->SetActive(false);
    coins->groundHeight = kGroundTop + 0.05f;
    // Ahead and to the left, then off to the right, then back behind the start: each takes a turn.
    const Vector3 start = sceneController->guideStartPoint->position();
    for (const Vector3 offset : {Vector3(-3, 0, 5), Vector3(4, 0, 6), Vector3(0.5f, 0, -3)}) {
        GameObject& coin = AddGuideCoin(guideMap->transform());
        // The offsets are world units added to the start's world position, read after GuidePoints
        // got its scale. A start at x 1, z 2 puts the coins at (-2, 7), (5, 8) and (1.5, -1). The
        // height comes from the ground's top alone, not from the start point or the offset.
        coin.transform().SetPosition(
            Vector3(start.x + offset.x, kGroundTop + kGuideCoinHeight, start.z + offset.z));
        coins->coins.push_back(&coin);
    }

    // From here on only CameraFraming is still created; the rest joins what already exists. A
    // reference field added to one of these components needs its own line here, or it keeps its
    // default value.
    gameManager->sceneController = sceneController;
    gameManager->uiManager = uiManager;
    gameManager->enemyPool = pool;
    gameManager->targetPoint = targetPoint;
    gameManager->enemyParent = enemyParent;
    gameManager->Player = &player;
    gameManager->goGuideMap = guideMap;
    gameManager->cameraShake = cameraShake;
    gameManager->knockOutCallout = moments.knockOutCallout;
    moments.edgeWarning->sceneController = sceneController;

    groundController->navMeshSurface = surface;
    groundController->MapGround = mapGround;
    groundController->AllPoint = allPoint;
    groundController->point = pointParent;
    groundController->sceneController = sceneController;
    // TargetPoint sees the point parents of the match maps only; the tutorial's points hang under
    // GuidePoints instead.
    targetPoint->SetScene(sceneController, &enemyPoints->transform(), &playerPoints->transform());

    pool->uiManager = uiManager;
    pool->sceneController = sceneController;
    pool->gameManager = gameManager;

    cameraController->sceneController = sceneController;
    cameraController->mainCamera = mainCamera;
    cameraController->othorCamera = otherCamera;
    cameraController->enemyParent = enemyParent;
    cameraController->target = &player;
    cameraController->camView = camView;
    cameraController->goPlayerPreview = lobby.playerPreview;
    lobby.attractFrame->cameraController = cameraController;
    lobby.attractClearance->worldCamera = mainCamera;
    lobby.attractClearance->fighters = &enemyParent->transform();
    lobby.attractClearance->sceneController = sceneController;
    lobby.attractClearance->cameraController = cameraController;
    // Added this late because keepClear needs the rectangle of the HUD's skill button, which
    // exists only once BuildHudScreen has run.
    auto* framing = mainCameraObject->AddComponent<CameraFraming>();
    framing->camera = mainCamera;
    framing->sceneController = sceneController;
    framing->player = &player;
    framing->enemyParent = enemyParent;
    framing->keepClear = hud->btnSkill->gameObject().GetComponent<RectTransform>();

    uiManager->sceneController = sceneController;
    // UIManager is the hub between the screens. Screens such as the lobby, the inventory and the
    // country panel are linked both ways, the manager holding the screen and the screen holding
    // the manager, so a new screen of that sort needs both assignments.
    uiManager->uiLobby = lobby.lobby;
    uiManager->coinUI = lobby.coinUI;
    uiManager->settingDialog = dialogs.settingDialog;
    uiManager->changeNameDialog = dialogs.changeNameDialog;
    uiManager->moreCoinDialog = dialogs.moreCoinDialog;
    uiManager->inventoryController = inventory;
    inventory->uiManager = uiManager;
    inventory->sceneController = sceneController;
    uiManager->countryPanel = dialogs.countryPanel;
    dialogs.countryPanel->uiManager = uiManager;
    lobby.lobby->uiManager = uiManager;
    lobby.lobby->sceneController = sceneController;
    lobby.lobby->gameManager = gameManager;
    lobby.coinUI->uiManager = uiManager;
    gameManager->effectGetCoinUI = lobby.effectGetCoinUI;
    dialogs.settingDialog->uiManager = uiManager;
    dialogs.changeNameDialog->uiManager = uiManager;
    uiManager->uiGamePlay = hud;
    uiManager->uiRevive = revive;
    uiManager->uiEndGame = endGame;
    uiManager->uiGuide = guide;
    uiManager->enemyNameGenerator = tags;
    uiManager->playerName = playerTag;
    uiManager->joystickCanvas = joystick;
    uiManager->leaderboardPanel = leaderboard;
    leaderboard->uiManager = uiManager;
    hud->uiManager = uiManager;
    hud->sceneController = sceneController;
    guide->uiManager = uiManager;
    guide->sceneController = sceneController;
    revive->uiManager = uiManager;
    revive->sceneController = sceneController;
    revive->gameManager = gameManager;
    endGame->uiManager = uiManager;
    endGame->sceneController = sceneController;
    endGame->cameraController = cameraController;
    // The match moments are built together but handed out separately: the win banner goes to the
    // end-game screen and the knock-out callout to the game manager.
    endGame->winBanner = moments.winBanner;
    return *sceneController;
}

}  // namespace bumpfall
