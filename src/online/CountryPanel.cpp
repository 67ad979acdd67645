/*
 * Closes the country panel from its button: onClose listeners run first, while the panel is still
 * showing, then the Popup closes it, or the object is deactivated when it has none.
 */
#include "online/CountryPanel.h"

#include "app/ui/AnimatedButton.h"
#include "app/ui/Popup.h"
#include "platform/core/GameObject.h"

namespace bumpfall {

void CountryPanel::Awake() {
    if (btnClose != nullptr) {
        btnClose->onClick.AddListener([this] { OnClose(); });
    }
}

void CountryPanel::OnClose() {
    onClose.Invoke();
    if (auto* popup = GetComponent<Popup>()) {
        popup->_Close();
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace bumpfall
