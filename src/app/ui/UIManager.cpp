/*
 * Swaps the lobby screens for the match HUD; any screen left null is skipped, so a partly wired
 * scene still works.
 */
#include "app/ui/UIManager.h"

#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"

namespace bumpfall {

void UIManager::ActiveGamePlayUI() {
    if (coinUI != nullptr) {
        coinUI->SetActive(false);
    }
    if (uiLobby != nullptr) {
        uiLobby->SetActive(false);
    }
    if (uiGamePlay != nullptr) {
        uiGamePlay->SetActive(true);
    }
}

}  // namespace bumpfall
