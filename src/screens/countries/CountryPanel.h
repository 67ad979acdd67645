#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

class AnimatedButton;
class CountryScrollController;
class UIManager;

// The country picker dialog, opened from the settings dialog.
class CountryPanel : public Component {
public:
    UIManager* uiManager = nullptr;
    CountryScrollController* countryScrollController = nullptr;
    AnimatedButton* btnClose = nullptr;
    // Raised by the close button, before the panel hides; the settings dialog refreshes its flag.
    UiEvent<> onClose;

    void Awake() override;

private:
    void OnClose();
};

}  // namespace bumpfall
