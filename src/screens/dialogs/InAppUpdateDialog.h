#pragma once

#include <string>

#include "online/GameConfig.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class Popup;

// Tells the player that a newer version is in the store, as the remote configuration asks: with a way
// to dismiss it (soft update) or without one (force update). Decided once per run, 1.5 seconds after
// creation. Persistent: the first instance lives for the whole run; a later one destroys itself.
class InAppUpdateDialog : public Component {
public:
    static constexpr float kDecideDelay = 1.5f;  // seconds of game time after creation

    // The live instance, or null.
    static EngineLocal<InAppUpdateDialog*> Instance;

    GameObject* goContainer = nullptr;  // the dialog; hidden unless due
    Popup* popup = nullptr;
    AnimatedButton* btnUpdate = nullptr;
    AnimatedButton* btnCancel = nullptr;
    UPDATE_MODE updateMode = UPDATE_MODE::Disable;
    std::string sNewVersion;
    std::string sCurrentVersion;  // the installed version
    GameConfig gameConfig;

    // Shows the dialog when `updateMode` is not Disable and `sNewVersion` is later than the installed one.
    void ShowInAppUpdateDialog(const std::string& sNewVersion, UPDATE_MODE updateMode);
    bool HasNewerVersion() const;
    void ActiveDialog();
    void CloseDialog();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnUpdateClick();
    void OnCancelClick();
};

}  // namespace bumpfall
