/*
 * Flattens the owned and claimable items of the selected slot into one list of entries and serves
 * them to a recycling list, one cell per entry. ReloadScrollData gathers the items, builds _data
 * and makes the list reload, after which the list asks for count, size and cell by index into
 * _data. A tap comes back through OnSelectItem, which updates the preview and buttons, changes the
 * flags inside the entries and then has the active cells refreshed. An element finds its row by
 * the row's position in _data, so the build order and the indices belong together.
 */
#include "inventory/InventoryScrollController.h"

#include <algorithm>

#include "inventory/InventoryCellView.h"
#include "inventory/InventoryController.h"
#include "platform/core/GameObject.h"
#include "progression/InventoryDataManager.h"
#include "progression/UserDataManager.h"

namespace bumpfall {
namespace {

const char* HeaderName(InventoryHeaderType type) {
    return type == InventoryHeaderType::Owned ? "Owned" : "Claim";
}

}  // namespace

void InventoryScrollController::Awake() {
    if (myScroller != nullptr) {
        myScroller->dataSource = this;
    }
}

void InventoryScrollController::ReloadScrollData() {
    _data.clear();
    std::string currentUseID;
    GetListItemOwned(listOwned, listClaim, currentUseID);
    auto header = [this](InventoryHeaderType type) {
        auto entry = std::make_unique<HeaderInventoryScrollData>();
        entry->type = type;
        _data.push_back(std::move(entry));
    };
    header(InventoryHeaderType::Owned);
    // Sections are appended in display order because each row takes its index from the current
    // size of _data. With five owned items the header is entry 0, the rows are 1 and 2, the footer
    // is 3, the claim header is 4 and the first claim row is 5.
    InitContentScroll(true, listOwned, currentUseID);
    _data.push_back(std::make_unique<FooterInventoryScrollData>());
    header(InventoryHeaderType::Claim);
    InitContentScroll(false, listClaim, currentUseID);
    _data.push_back(std::make_unique<FooterInventoryScrollData>());
    if (myScroller != nullptr) {
        myScroller->ReloadData(0);
    }
}

void InventoryScrollController::GetListItemOwned(std::vector<InventoryDataItem>& listOwnedOut,
                                                 std::vector<InventoryDataItem>& listClaimOut,
                                                 std::string& currentUseID) {
    // The outputs are emptied first, so a missing manager leaves them empty instead of holding the
    // previous slot's items.
    listOwnedOut.clear();
    listClaimOut.clear();
    currentUseID.clear();
    const SkinType slot =
        inventoryController != nullptr ? inventoryController->currentSelectedTab : SkinType::Skin;
    if (InventoryDataManager::Instance != nullptr) {
        InventoryDataManager::Instance->GetListSkin(listOwnedOut, listClaimOut, slot);
    }
    if (UserDataManager::Instance != nullptr) {
        currentUseID = UserDataManager::Instance->userData.UserGameData.IdUse(slot);
    }
}

void InventoryScrollController::InitContentScroll(bool isOwned,
                                                  const std::vector<InventoryDataItem>& listItemData,
                                                  const std::string& currentUseID) {
    for (size_t first = 0; first < listItemData.size(); first += numberOfCellsPerColumn) {
        auto row = std::make_unique<InventoryScrollRowData>();
        // Read before the row is pushed, so the size equals the position the row is about to take.
        const int rowIndex = static_cast<int>(_data.size());
        // Caps the last row: six items give the ranges 0 to 4 and 4 to 6, and the second row keeps
        // its places 2 and 3 empty.
        const size_t end = std::min(listItemData.size(), first + numberOfCellsPerColumn);
        for (size_t i = first; i < end; ++i) {
            InventoryScrollElementData element;
            element.rowIndex = rowIndex;
            element.itemIndexInRow = static_cast<int>(i - first);
            element.itemData = listItemData[i];
            element.isUnlocked = isOwned;
            // After a rebuild the selection falls back to the worn item; an item that was merely
            // selected before is not selected again.
            element.isSelected = element.isCurrentUse = listItemData[i].id == currentUseID;
            element.inventoryScrollController = this;
            // Brings the rarity mark back in line with the worn item, matching the selection set
            // above.
            if (element.isCurrentUse && inventoryController != nullptr) {
                inventoryController->UpdateRarityMark(listItemData[i].skinRarity);
            }
            row->cellDatas[i - first] = std::move(element);
        }
        _data.push_back(std::move(row));
    }
}

void InventoryScrollController::OnSelectItem(const InventoryScrollElementData& itemData) {
    // Copied before UpdateSelectItem changes the entries, so the copy's isSelected and
    // isCurrentUse hold the values from before the tap.
    currentSelectData = itemData;
    const InventoryScrollElementData& selected = *currentSelectData;
    if (inventoryController != nullptr) {
        inventoryController->UpdateRarityMark(selected.itemData.skinRarity);
        inventoryController->UpdatePreview(selected.itemData.id);
    }
    // Passing isUnlocked as isSetUseItem means a tapped owned item is worn at once, while an item
    // still to claim is just selected and the worn mark stays where it was.
    UpdateSelectItem(selected.rowIndex, selected.itemIndexInRow, selected.isUnlocked);
    if (inventoryController != nullptr) {
        if (!selected.isUnlocked) {
            inventoryController->UpdateButtonCost();
        }
        inventoryController->SetActiveButtonBuy(!selected.isUnlocked, !selected.isUnlocked);
    }
    RefreshActiveCellView();
}

void InventoryScrollController::UpdateSelectItem(int rowIndex, int itemIndexInRow, bool isSetUseItem) {
    // Visits all rows rather than just the tapped one, since the same pass clears the flags of the
    // item selected or worn before. A position that matches nothing leaves no item selected.
    for (const std::unique_ptr<InventoryScrollData>& entry : _data) {
        auto* row = dynamic_cast<InventoryScrollRowData*>(entry.get());
        if (row == nullptr) {
            continue;
        }
        for (std::optional<InventoryScrollElementData>& place : row->cellDatas) {
            if (!place) {
                continue;
            }
            const bool match = place->rowIndex == rowIndex && place->itemIndexInRow == itemIndexInRow;
            place->isSelected = match;
            if (isSetUseItem) {
                place->isCurrentUse = match;
                if (match && inventoryController != nullptr) {
                    // Runs at most once per call, as a position belongs to one element. It is
                    // called while _data is being walked, so it must not rebuild the list.
                    inventoryController->SetUseCurrentItem();
                }
            }
        }
    }
}

void InventoryScrollController::RefreshActiveCellView() {
    if (myScroller != nullptr) {
        myScroller->RefreshActiveCellViews();
    }
}

int InventoryScrollController::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(_data.size());
}

float InventoryScrollController::GetCellViewSize(RecyclingListView&, int dataIndex) {
    // The index is not checked: it must lie between 0 and GetNumberOfCells minus 1.
    const InventoryScrollData* entry = _data[static_cast<size_t>(dataIndex)].get();
    if (dynamic_cast<const HeaderInventoryScrollData*>(entry) != nullptr) {
        return kHeaderSize;
    }
    if (dynamic_cast<const FooterInventoryScrollData*>(entry) != nullptr) {
        return kFooterSize;
    }
    return kRowSize;
}

ListCellView* InventoryScrollController::GetCellView(RecyclingListView& scroller, int dataIndex, int) {
    InventoryScrollData* entry = _data[static_cast<size_t>(dataIndex)].get();
    ListCellTemplate* cellTemplate = &rowTemplate;
    std::string name = "[RowCell] " + std::to_string(dataIndex);
    if (const auto* header = dynamic_cast<const HeaderInventoryScrollData*>(entry)) {
        cellTemplate = &headerTemplate;
        name = std::string("[Header] ") + HeaderName(header->type);
    } else if (dynamic_cast<const FooterInventoryScrollData*>(entry) != nullptr) {
        cellTemplate = &footerTemplate;
        name = "[Footer]";
    }
    // The cast is unchecked, so the three templates must build cells derived from
    // InventoryCellView. A reused cell may have shown another entry, hence the new name and data
    // on each request.
    auto* cell = static_cast<InventoryCellView*>(scroller.GetCellView(*cellTemplate));
    cell->gameObject().name = name;
    cell->SetData(entry);
    return cell;
}

}  // namespace bumpfall
