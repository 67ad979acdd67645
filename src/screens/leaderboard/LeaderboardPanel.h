#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class LeaderboardScrollController;
class UIManager;

// The leaderboard screen, an overlay of the lobby opened and closed through the screen manager.
class LeaderboardPanel : public Component {
public:
    UIManager* uiManager = nullptr;
    LeaderboardScrollController* leaderboardScrollController = nullptr;
    AnimatedButton* btnClose = nullptr;

    // The close button must be set before the panel first becomes active.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bumpfall
