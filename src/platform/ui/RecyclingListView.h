#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace bumpfall {

class GameObject;
class RecyclingListView;
class RectTransform;

// A cell of a RecyclingListView. Cells are reused: a cell scrolled out of view goes back to the pool of its
// identifier and comes back for another data index.
class ListCellView : public Component {
public:
    std::string cellIdentifier;
    int dataIndex = -1;  // entry of the data source it shows
    int cellIndex = -1;  // position among the cells, same as dataIndex for a single-column list

    // Redraws the cell from its data; the list calls it on RefreshActiveCellViews.
    virtual void RefreshCellView() {}
};

// How to build a new cell of one kind, when the pool has none to reuse.
struct ListCellTemplate {
    std::string identifier;
    // Adds a cell object under `parent` and returns its cell view.
    std::function<ListCellView*(GameObject& parent)> build;
};

// What a RecyclingListView shows.
class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& scroller) = 0;
    // Height of the cell in canvas units.
    virtual float GetCellViewSize(RecyclingListView& scroller, int dataIndex) = 0;
    // A cell (usually scroller.GetCellView(template)) filled with the entry.
    virtual ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) = 0;
};

// A vertical scrolling list that only has cells for the rows in view. Dragging scrolls it, a flick keeps it
// going and slowing down, and pulling past either end springs back. Its object clips the cells.
class RecyclingListView : public Component,
                          public BeginDragHandler,
                          public DragHandler,
                          public EndDragHandler {
public:
    ListViewDataSource* dataSource = nullptr;
    float spacing = 0;        // between cells, canvas units
    float paddingTop = 0;     // before the first cell
    float paddingBottom = 0;  // after the last
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float elasticity = 0.1f;          // seconds to spring back from past an end

    // A pooled cell of the template's kind, or a new one.
    ListCellView* GetCellView(const ListCellTemplate& cellTemplate);
    // Rebuilds the cells from the data source; the factor (0 top, 1 bottom) places the view.
    void ReloadData(float scrollPositionFactor = 0);
    void RefreshActiveCellViews();

    // Distance scrolled from the top, canvas units.
    float ScrollPosition() const { return scrollPosition; }
    void SetScrollPosition(float position);
    // How far the list can scroll.
    float ScrollSize() const;
    const std::vector<ListCellView*>& ActiveCells() const { return active; }
    // Cells made so far, in use or pooled.
    int CreatedCellCount() const { return created; }
    RectTransform& content() const { return *contentRect; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    float ViewportHeight() const;
    float CanvasScale() const;
    void Recycle(ListCellView* cell);
    void UpdateCells();
    void PlaceContent();

    RectTransform* contentRect = nullptr;
    std::vector<float> sizes;
    std::vector<float> offsets;  // top of each cell from the top of the content
    float contentHeight = 0;
    std::vector<ListCellView*> active;
    std::vector<ListCellView*> pool;
    int created = 0;
    float scrollPosition = 0;
    float velocity = 0;  // canvas units per second, positive scrolling down the list
    float springVelocity = 0;
    bool dragging = false;
};

}  // namespace bumpfall
