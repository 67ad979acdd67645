/*
 * Start creates the scarf models row by row, picking each template by the item's id, and Update
 * sets their positions anew every frame. A padding changed while the scene runs therefore shows at
 * once, while a changed item list has no effect after Start.
 */
#include "progression/ListingScreenshotModel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "progression/SkinManager.h"

namespace bumpfall {

void ListingScreenshotModel::Start() {
    if (holder == nullptr) {
        return;
    }
    for (int r = 0; r < row; ++r) {
        listItem.emplace_back();
        for (int c = 0; c < collum; ++c) {
            // Items fill the grid row by row: with 5 columns, row 2 and column 3 take item 13.
            const auto index = static_cast<size_t>(r * collum + c);
            if (index >= listItemScarf.size()) {
                // A short list leaves the rest of the grid empty rather than reading past its end.
                Log::Warning("ListingScreenshotModel: " + std::to_string(listItemScarf.size()) +
                             " scarves cannot fill a grid of " + std::to_string(row * collum));
                return;
            }
            std::shared_ptr<const Prefab> prefab =
                SkinManager::GetObjFromArray(listItemScarf[index].id, arrayScarf);
            GameObject* go = prefab ? prefab->Instantiate(*holder) : nullptr;
            if (go == nullptr) {
                // A scarf without a model leaves no gap, because Update places by position in
                // listItem and the next model moves up.
                continue;
            }
            go->SetActive(true);
            listItem.back().push_back(go);
        }
    }
}

void ListingScreenshotModel::Update() {
    for (size_t r = 0; r < listItem.size(); ++r) {
        for (size_t c = 0; c < listItem[r].size(); ++c) {
            // With 5 rows and a padding of 5, row 0 lies at y 25 and row 4 at y 5.
            listItem[r][c]->transform().SetLocalPosition(
                {paddingY * static_cast<float>(c), paddingX * static_cast<float>(row - static_cast<int>(r)),
                 0});
        }
    }
}

}  // namespace bumpfall
