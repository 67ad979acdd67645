#pragma once

#include <array>
#include <optional>

#include "progression/InventoryDataItem.h"

namespace bumpfall {

class InventoryScrollController;

// One entry of the inventory list; the list shows one cell per entry.
struct InventoryScrollData {
    virtual ~InventoryScrollData() = default;
};

enum class InventoryHeaderType { Owned = 0, Claim = 1 };

// The title of a section.
struct HeaderInventoryScrollData : InventoryScrollData {
    InventoryHeaderType type = InventoryHeaderType::Owned;
};

// The spacer that ends a section.
struct FooterInventoryScrollData : InventoryScrollData {};

// One item of a row.
struct InventoryScrollElementData {
    int rowIndex = 0;        // position of its row in the list's entries
    int itemIndexInRow = 0;  // 0 to 3
    InventoryDataItem itemData;
    bool isUnlocked = false;
    bool isSelected = false;
    bool isCurrentUse = false;
    InventoryScrollController* inventoryScrollController = nullptr;  // told of taps
};

// Up to four items; the places after a section's last item stay empty.
struct InventoryScrollRowData : InventoryScrollData {
    std::array<std::optional<InventoryScrollElementData>, 4> cellDatas;
};

}  // namespace bumpfall
