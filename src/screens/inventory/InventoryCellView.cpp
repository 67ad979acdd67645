/*
 * Passes the entries of the inventory list on to its cells. SetData stores the entry and calls
 * RefreshCellView, where a header picks its title and a row has its elements redraw themselves.
 */
#include "inventory/InventoryCellView.h"

#include "inventory/InventoryCellViewElement.h"
#include "inventory/InventoryScrollData.h"
#include "platform/core/GameObject.h"

namespace bumpfall {

void InventoryCellView::SetData(InventoryScrollData* data) {
    scrollData = data;
    RefreshCellView();
}

void InventoryCellViewHeader::RefreshCellView() {
    // The cast gives null for a missing entry and for one of another kind alike; both titles are
    // then hidden.
    const auto* header = dynamic_cast<const HeaderInventoryScrollData*>(data());
    const bool owned = header != nullptr && header->type == InventoryHeaderType::Owned;
    if (goOwned != nullptr) {
        goOwned->SetActive(header != nullptr && owned);
    }
    if (goClaim != nullptr) {
        goClaim->SetActive(header != nullptr && !owned);
    }
}

void InventoryCellViewRow::SetData(InventoryScrollData* data) {
    // The elements get their new entries first: the old ones may be gone.
    auto* row = dynamic_cast<InventoryScrollRowData*>(data);
    for (size_t i = 0; i < cellViews.size(); ++i) {
        if (cellViews[i] == nullptr) {
            continue;
        }
        std::optional<InventoryScrollElementData>* place = row != nullptr ? &row->cellDatas[i] : nullptr;
        // Unwraps the pointer and then the optional, so the element points straight into the row's
        // storage and depends on the row staying alive.
        cellViews[i]->SetData(place != nullptr && place->has_value() ? &**place : nullptr);
    }
    InventoryCellView::SetData(data);
}

void InventoryCellViewRow::RefreshCellView() {
    for (InventoryCellViewElement* element : cellViews) {
        if (element != nullptr) {
            element->RefreshData();
        }
    }
}

}  // namespace bumpfall
