#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inventory/InventoryScrollData.h"
#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class InventoryController;

// The inventory list of the current slot: a header, the owned items four to a row and a footer, then
// the same for the items still to claim.
class InventoryScrollController : public Component, public ListViewDataSource {
public:
    static constexpr int numberOfCellsPerColumn = 4;  // items per row
    static constexpr float kHeaderSize = 90;          // canvas units
    static constexpr float kRowSize = 230;
    static constexpr float kFooterSize = 50;

    InventoryController* inventoryController = nullptr;
    RecyclingListView* myScroller = nullptr;
    ListCellTemplate headerTemplate;  // builds an InventoryCellViewHeader
    ListCellTemplate rowTemplate;     // builds an InventoryCellViewRow
    ListCellTemplate footerTemplate;  // builds an InventoryCellViewFooter

    std::vector<std::unique_ptr<InventoryScrollData>> _data;
    // A copy of the entry tapped last: it outlives rebuilds of _data. None until the first tap.
    std::optional<InventoryScrollElementData> currentSelectData;
    std::vector<InventoryDataItem> listOwned;
    std::vector<InventoryDataItem> listClaim;

    void Awake() override;

    // Rebuilds the list for the current slot and shows it from the top.
    void ReloadScrollData();
    void InitialScroll() { ReloadScrollData(); }
    void GetListItemOwned(std::vector<InventoryDataItem>& listOwnedOut,
                          std::vector<InventoryDataItem>& listClaimOut, std::string& currentUseID);
    // Appends the rows of one section.
    void InitContentScroll(bool isOwned, const std::vector<InventoryDataItem>& listItemData,
                           const std::string& currentUseID);

    // A tap on an item that was not selected.
    void OnSelectItem(const InventoryScrollElementData& itemData);
    // Selects the one element at (rowIndex, itemIndexInRow); with isSetUseItem it is also worn.
    void UpdateSelectItem(int rowIndex, int itemIndexInRow, bool isSetUseItem);
    void RefreshActiveCellView();

    int GetNumberOfCells(RecyclingListView& scroller) override;
    float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
    ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;
};

}  // namespace bumpfall
