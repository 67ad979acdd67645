/*
 * Turns the screen's safe area into anchors on every frame, so the element follows when that area
 * changes.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void SafeArea::Apply() {
    RectTransform* r = GetComponent<RectTransform>();
    if (!r) {
        return;
    }
    const Rect area = Screen::safeArea();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Pixels become fractions of the screen: an inset of 100 on a width of 2000 gives 0.05.
    r->anchorMin = {area.xMin() / w, area.yMin() / h};
    r->anchorMax = {area.xMax() / w, area.yMax() / h};
    r->sizeDelta = {0, 0};
    r->anchoredPosition = {0, 0};
}

}  // namespace bumpfall
