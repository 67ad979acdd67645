/*
 * Binds the close button to a handler that raises onClose first and then closes the object's
 * Popup, or deactivates the object if it has none.
 */
#include "countries/CountryPanel.h"

#include "platform/core/GameObject.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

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
