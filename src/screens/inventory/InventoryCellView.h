#pragma once

#include <array>

#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class GameObject;
class InventoryCellViewElement;
struct InventoryScrollData;

// A cell of the inventory list; the list owns the entry it shows.
class InventoryCellView : public ListCellView {
public:
    // Keeps the entry and redraws the cell.
    virtual void SetData(InventoryScrollData* data);

    InventoryScrollData* data() const { return scrollData; }

private:
    InventoryScrollData* scrollData = nullptr;
};

// A section title: one of the two titles shows.
class InventoryCellViewHeader : public InventoryCellView {
public:
    GameObject* goOwned = nullptr;
    GameObject* goClaim = nullptr;

    void RefreshCellView() override;
};

// Four item places.
class InventoryCellViewRow : public InventoryCellView {
public:
    std::array<InventoryCellViewElement*, 4> cellViews{};

    // Hands the row's entries to its elements; an empty place hides its element.
    void SetData(InventoryScrollData* data) override;
    void RefreshCellView() override;
};

// The empty spacer after a section.
class InventoryCellViewFooter : public InventoryCellView {};

}  // namespace bumpfall
