#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Covers the game while a rewarded request is under way.
class WaitLoadingAdsScreen : public Component {
public:
    GameObject* goContainer = nullptr;

    void Show();
    void Close();
    bool IsShowing() const;
};

}  // namespace bumpfall
