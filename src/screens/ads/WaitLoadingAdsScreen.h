#pragma once

#include "ads/AdWaitCover.h"
#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Covers the game while a rewarded request is under way.
class WaitLoadingAdsScreen : public Component, public AdWaitCover {
public:
    GameObject* goContainer = nullptr;

    void Show() override;
    void Close() override;
    bool IsShowing() const override;
};

}  // namespace bumpfall
