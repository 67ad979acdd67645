/*
 * Keeps a window of live cells over a long vertical list. ReloadData asks the data source for
 * every row's size once and turns the sizes into running offsets; from then on each change of
 * scrollPosition, by drag, flick, spring or call, ends in UpdateCells, which recycles cells that
 * left the view and requests those that entered. Scroll distance grows downwards from the top in
 * canvas units, while cells hang at negative y below the content's top edge. Cells need
 * contentRect, which Awake creates, so a reload before that records sizes and offsets and leaves
 * the cells to Awake.
 */
#include "platform/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void RecyclingListView::Awake() {
    if (!GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
    if (!GetComponent<RectMask>()) {
        gameObject().AddComponent<RectMask>();
    }
    // Drags on the gaps between cells reach the list through an invisible backdrop.
    if (!GetComponent<Graphic>()) {
        gameObject().AddComponent<Image>()->color = Color::clear;
    }
    GameObject* holder = GameObject::Create("Content");
    holder->transform().SetParent(&transform(), false);
    contentRect = holder->AddComponent<RectTransform>();
    // Anchored and pivoted at the parent's top edge, so a positive anchoredPosition.y lifts the
    // content and reveals rows further down.
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, 0};
    // Data loaded before the list's first activation (by the screen opening it) gets its cells now.
    UpdateCells();
}

float RecyclingListView::ViewportHeight() const {
    return GetComponent<RectTransform>()->rect().height;
}

float RecyclingListView::CanvasScale() const {
    const Canvas* canvas = GetComponentInParent<Canvas>();
    // The floor keeps the division in OnDrag finite when the canvas scale is zero.
    return canvas ? std::max(canvas->scaleFactor(), 0.01f) : 1.0f;
}

float RecyclingListView::ScrollSize() const {
    // Content shorter than the viewport gives 0, so such a list rests at the top and any drag
    // counts as past an end.
    return std::max(contentHeight - ViewportHeight(), 0.0f);
}

// Takes the first pooled cell with the same identifier and builds one only if there is none.
// Returns nullptr when there is no builder, or before Awake has made the content object.
ListCellView* RecyclingListView::GetCellView(const ListCellTemplate& cellTemplate) {
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if ((*it)->cellIdentifier == cellTemplate.identifier) {
            ListCellView* cell = *it;
            pool.erase(it);
            cell->gameObject().SetActive(true);
            return cell;
        }
    }
    if (!cellTemplate.build || !contentRect) {
        return nullptr;
    }
    ListCellView* cell = cellTemplate.build(contentRect->gameObject());
    if (cell) {
        // Stamped with the template's identifier so that the cell is found under it again once it
        // has been recycled.
        cell->cellIdentifier = cellTemplate.identifier;
        ++created;
    }
    return cell;
}

// Hides the cell and pools it, but leaves it in active; the caller has to remove it there, or the
// cell would be in both lists.
void RecyclingListView::Recycle(ListCellView* cell) {
    cell->gameObject().SetActive(false);
    cell->dataIndex = -1;
    pool.push_back(cell);
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
    for (ListCellView* cell : active) {
        Recycle(cell);
    }
    active.clear();
    sizes.clear();
    offsets.clear();
    const int count = dataSource ? std::max(dataSource->GetNumberOfCells(*this), 0) : 0;
    float y = paddingTop;
    for (int i = 0; i < count; ++i) {
        const float size = std::max(dataSource->GetCellViewSize(*this, i), 0.0f);
        offsets.push_back(y);
        sizes.push_back(size);
        // Spacing goes between rows, not after the last. With paddingTop 10, spacing 5 and three
        // rows of 100, the offsets are 10, 115 and 220, and y ends at 320.
        y += size + (i + 1 < count ? spacing : 0);
    }
    contentHeight = y + paddingBottom;
    velocity = 0;
    springVelocity = 0;
    // The factor is a share of the scrollable distance, not of the content: 0.5 with 1000 of
    // content in a viewport of 400 gives 300.
    scrollPosition = std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize();
    UpdateCells();
}

void RecyclingListView::RefreshActiveCellViews() {
    for (ListCellView* cell : active) {
        cell->RefreshCellView();
    }
}

void RecyclingListView::SetScrollPosition(float position) {
    scrollPosition = std::clamp(position, 0.0f, ScrollSize());
    velocity = 0;
    UpdateCells();
}

void RecyclingListView::PlaceContent() {
    if (contentRect) {
        contentRect->sizeDelta = {0, contentHeight};
        contentRect->anchoredPosition = {0, scrollPosition};
        // Laid out at once, so the cells that UpdateCells places next start from a current parent.
        contentRect->ForceLayout();
    }
}

void RecyclingListView::UpdateCells() {
    PlaceContent();
    if (!dataSource || !contentRect) {
        return;
    }
    const float top = scrollPosition;
    const float bottom = scrollPosition + ViewportHeight();
    const auto visible = [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i);
        return offsets[k] + sizes[k] > top && offsets[k] < bottom;
    };
    // Recycling comes before requesting, so a cell that leaves the view can serve a row that
    // enters it in the same pass. The index is checked first because visible() reads the arrays
    // without a range check.
    for (std::size_t i = 0; i < active.size();) {
        ListCellView* cell = active[i];
        if (cell->dataIndex < 0 || cell->dataIndex >= static_cast<int>(sizes.size()) ||
            !visible(cell->dataIndex)) {
            Recycle(cell);
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The first visible entry, then onwards while in view.
    const auto first = std::upper_bound(offsets.begin(), offsets.end(), top);
    // Steps back to the last row starting at or above the top edge. With rows of 100 at 0, 110 and
    // 220 and top at 150, upper_bound gives 2 and the walk starts at row 1.
    int i = std::max(static_cast<int>(first - offsets.begin()) - 1, 0);
    for (; i < static_cast<int>(sizes.size()) && offsets[static_cast<std::size_t>(i)] < bottom; ++i) {
        // Rows that already have a cell keep it and are not requested again, so changed data shows
        // there after ReloadData or RefreshActiveCellViews. The visible() test also skips a first
        // row that ends above the view.
        if (!visible(i) || std::any_of(active.begin(), active.end(),
                                       [i](const ListCellView* c) { return c->dataIndex == i; })) {
            continue;
        }
        ListCellView* cell = dataSource->GetCellView(*this, i, i);
        // A row without a cell stays blank and is requested again at the next update while it is
        // in view.
        if (!cell) {
            continue;
        }
        cell->dataIndex = i;
        cell->cellIndex = i;
        Transform& t = cell->transform();
        if (t.parent() != &contentRect->transform()) {
            t.SetParent(&contentRect->transform(), false);
        }
        RectTransform* r = cell->GetComponent<RectTransform>();
        if (!r) {
            r = cell->gameObject().AddComponent<RectTransform>();
        }
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {0, sizes[static_cast<std::size_t>(i)]};
        // Offsets count downwards and the interface's y upwards, hence the minus.
        r->anchoredPosition = {0, -offsets[static_cast<std::size_t>(i)]};
        r->ForceLayout();
        cell->gameObject().SetActive(true);
        active.push_back(cell);
    }
}

void RecyclingListView::OnBeginDrag(PointerEventData&) {
    dragging = true;
    velocity = 0;
}

void RecyclingListView::OnDrag(PointerEventData& data) {
    float delta = data.delta.y / CanvasScale();  // dragging up scrolls down the list
    const float max = ScrollSize();
    if (scrollPosition < 0 || scrollPosition > max) {
        delta *= 0.5f;  // rubber band past the ends
    }
    scrollPosition += delta;
    const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    // The weight follows frame time, smoothing out jitter between events: a 0.02 s frame takes 20%
    // of the new speed, and from 0.1 s on the new speed replaces the old.
    velocity = Mathf::Lerp(velocity, delta / dt, std::min(dt * 10, 1.0f));
    UpdateCells();
}

void RecyclingListView::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void RecyclingListView::Update() {
    if (dragging) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const float max = ScrollSize();
    const float before = scrollPosition;
    if (scrollPosition < 0 || scrollPosition > max) {
        const float target = scrollPosition < 0 ? 0 : max;
        // Past an end the spring takes over from the flick, so its remaining speed is dropped.
        velocity = 0;
        scrollPosition = Mathf::SmoothDamp(scrollPosition, target, springVelocity, elasticity, INFINITY, dt);
        // Snaps when close, which puts the position back in range and ends the spring.
        if (std::abs(scrollPosition - target) < 0.1f) {
            scrollPosition = target;
            springVelocity = 0;
        }
    } else if (inertia && velocity != 0) {
        scrollPosition += velocity * dt;
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is about 367 after half a second and 135 after a whole one.
        velocity *= std::pow(decelerationRate, dt);
        if (std::abs(velocity) < 1) {
            velocity = 0;
        }
    }
    if (scrollPosition != before) {
        UpdateCells();
    }
}

}  // namespace bumpfall
