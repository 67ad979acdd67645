#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "progression/InventoryDataItem.h"

namespace bumpfall {

class GameObject;

// Draws the inventory icons of skins, noses, hats, scarves and pets from their own models: a cat
// in the coat, or the worn item alone, framed to fill the picture. Every item gets its icon
// texture at start (blank, so screens can hold on to it) and the pictures are drawn a few per
// frame within a small budget, from the frame after the first: the first snapshot builds the
// offscreen target and the shading of its materials, far more than a frame can spare. Without a window
// (headless) nothing is drawn and icons stay null.
class ItemIconRenderer : public Component {
public:
    static constexpr int kIconSize = 128;  // pixels, square
    static constexpr float kFrameBudgetMs = 3;

    // Icons still to draw; 0 once all are done.
    size_t Pending() const { return pending.size() - next; }
    // Real time spent drawing icons so far, milliseconds.
    double SpentMs() const { return spentMs; }

    void Start() override;
    void Update() override;

    // Builds the model an item's icon shows under a new root, or null when the item has none.
    static GameObject* BuildSubject(const InventoryDataItem& item);
    // False for faces (their texture is their icon) and a slot's empty default.
    static bool HasModel(const InventoryDataItem& item);

private:
    struct Job {
        InventoryDataItem item;
        std::shared_ptr<Texture> texture;
    };
    std::vector<Job> pending;
    size_t next = 0;
    bool waitedAFrame = false;
    double spentMs = 0;
};

}  // namespace bumpfall
