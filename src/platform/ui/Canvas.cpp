/*
 * Keeps a registry of enabled canvases, from which the root ones are listed in sorting order, and
 * fits a root canvas to the screen. LayoutRoot scales the transform by a factor from the reference
 * resolution and sizes the rect in canvas units, so that both together cover the screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {
namespace {

// The engine's enabled canvases; entries leave on disable.
std::vector<Canvas*>& Registry() {
    static EngineLocal<std::vector<Canvas*>> canvases;
    return canvases.get();
}

EngineLocal<long long> nextEnableOrder{0};

}  // namespace

// Blends the width and height ratios in log space, so doubling and halving cancel out: ratios 2
// and 0.5 with match 0.5 give 1, where a plain average gives 1.25. Sizes of zero or less give 1.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::Awake() {
    rect = GetComponent<RectTransform>();
    if (!rect) {
        rect = gameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    // Enabling a canvas again gives it a higher number, which puts it after others of equal
    // sortingOrder.
    enableOrder = nextEnableOrder.get()++;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (c->isActiveAndEnabled() && c->rect && c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableOrder < b->enableOrder;
    });
    return roots;
}

void Canvas::LayoutRoot() {
    if (!rect) {
        return;
    }
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    scale = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    // A 2000 by 1000 screen at scale 2 gives 1000 by 500 units, and current then starts at -500,
    // -250 around the centred pivot.
    const Vector2 size = screen / scale;
    Transform& t = transform();
    t.SetLocalScale({scale, scale, 1});
    t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    t.SetLocalRotation(Quaternion::identity);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = size;
    rect->anchoredPosition = {};
    rect->current = {-size.x / 2, -size.y / 2, size.x, size.y};
    rect->appliedPosition = {screen.x / 2, screen.y / 2};
    rect->laidOut = true;
}

}  // namespace bumpfall
