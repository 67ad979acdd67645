#pragma once

namespace bumpfall {

class AttractClearance;
class AttractFrame;
class CoinUI;
class EffectGetCoinUI;
class GameObject;
class Transform;
class UILobby;

// The lobby's widgets and what the scene wires to them.
struct LobbyScreen {
    UILobby* lobby = nullptr;
    CoinUI* coinUI = nullptr;
    EffectGetCoinUI* effectGetCoinUI = nullptr;
    GameObject* playerPreview = nullptr;   // the stand with the dressed cat, in front of the lobby camera
    AttractFrame* attractFrame = nullptr;  // on the stand; its camera controller is the scene's to set
    // On the stand, keeping the demo cats off the widgets; its cameras, cats and match flow are the scene's.
    AttractClearance* attractClearance = nullptr;
};

// Builds the lobby canvas (name and trophy card, coin counter, play buttons, skin arrows and the
// screen buttons), the interface coin burst, and the preview cat under `previewParent`, which
// moves with the lobby camera.
LobbyScreen BuildLobbyScreen(Transform& previewParent);

}  // namespace bumpfall
