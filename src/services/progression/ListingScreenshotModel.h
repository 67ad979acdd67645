#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "progression/InventoryDataItem.h"

namespace bumpfall {

class GameObject;
struct Prefab;
class Transform;

// Lays the scarf models out in a grid of `row` by `collum` under `holder`, for pictures of the range.
class ListingScreenshotModel : public Component {
public:
    std::vector<InventoryDataItem> listItemScarf;
    std::vector<std::shared_ptr<const Prefab>> arrayScarf;  // each template's name ends with its item's id
    int row = 5;
    int collum = 5;
    Transform* holder = nullptr;
    float paddingX = 5;
    float paddingY = 5;
    // The created models, one list per row.
    std::vector<std::vector<GameObject*>> listItem;

    void Start() override;
    void Update() override;
};

}  // namespace bumpfall
