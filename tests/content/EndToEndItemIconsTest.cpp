/*
 * Draws the item icons through a real render system, once per graphics context, and judges the
 * finished pictures by their pixels. SetUp starts the profile, opens the window and steps frames
 * until the icon renderer has nothing pending; the test body then reads the images off the
 * inventory items. Coverage reduces an image's alpha channel to the share that the framing checks
 * compare.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "items/ItemIconRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "progression/InventoryDataManager.h"
#include "services/progression/ProfileFixture.h"

namespace bumpfall {
namespace {

// Desktop GL and OpenGL ES 3.0, as on phones.
class EndToEndItemIconsTest : public ProfileFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so icons is not used while it is
        // still null.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        ProfileFixture::SetUp();
        Start();
        WindowDef def;
        def.vsync = false;
        def.gles = GetParam();
        ASSERT_NE(RenderSystem::Open(*engine, def), nullptr);
        icons = InventoryDataManager::Instance->gameObject().GetComponent<ItemIconRenderer>();
        ASSERT_NE(icons, nullptr);
        // At least one frame runs, so work that is queued only in the first frame is still waited
        // for. The cap of 600 frames, ten seconds of game time, stops a stuck queue from hanging
        // the run; the test's first assertion then reports it.
        for (int i = 0; i < 600 && (i == 0 || icons->Pending() > 0); ++i) {
            engine->StepFrame(1.0f / 60);
        }
    }

    ItemIconRenderer* icons = nullptr;
};

// Share of the icon's pixels the model covers, 0..1.
float Coverage(const Texture& icon) {
    int covered = 0;
    // Four bytes a pixel with alpha last, hence the start at 3. Alpha 200 counts as covered, 128
    // does not.
    for (size_t i = 3; i < icon.Pixels().size(); i += 4) {
        covered += icon.Pixels()[i] > 128 ? 1 : 0;
    }
    return static_cast<float>(covered) / static_cast<float>(icon.Width() * icon.Height());
}

TEST_P(EndToEndItemIconsTest, EveryModelledItemGetsAFramedPictureOnAClearBackground) {
    ASSERT_EQ(icons->Pending(), 0u);
    std::printf("item icons drawn in %.1f ms\n", icons->SpentMs());
    const InventoryDataManager& inventory = *InventoryDataManager::Instance;
    std::vector<const InventoryDataItem*> drawn;
    for (const auto* list : {&inventory.listItemSkin, &inventory.listItemNose, &inventory.listItemHat,
                             &inventory.listItemScarf, &inventory.listItemPet}) {
        for (const InventoryDataItem& item : *list) {
            SCOPED_TRACE(std::to_string(static_cast<int>(item.type)) + " " + item.id);
            // Checked both ways: a model without a picture fails, and so does a picture without a
            // model.
            EXPECT_EQ(item.image != nullptr, ItemIconRenderer::HasModel(item));
            if (!item.image) {
                continue;
            }
            drawn.push_back(&item);
            const float coverage = Coverage(*item.image);
            EXPECT_GT(coverage, 0.05f);             // a picture, not an empty card (thin rings cover least)
            EXPECT_LT(coverage, 0.95f);             // the background stays clear
            EXPECT_EQ(item.image->Pixels()[3], 0);  // the top left corner
        }
    }
    EXPECT_FALSE(inventory.listItemHat[0].image) << "no hat has no picture";
    ASSERT_FALSE(drawn.empty());

    // A sheet of every icon on a pale card, to look at: BUMPFALL_ICON_SHEET=file.png.
    const char* sheetPath = std::getenv("BUMPFALL_ICON_SHEET");
    if (sheetPath == nullptr) {
        return;
    }
    const int size = ItemIconRenderer::kIconSize, columns = 10;
    // Rounds up: 23 icons give (23 + 9) / 10 = 3 rows.
    const int rows = (static_cast<int>(drawn.size()) + columns - 1) / columns;
    std::vector<std::uint8_t> sheet(static_cast<size_t>(columns * size * rows * size * 4), 235);
    for (size_t n = 0; n < drawn.size(); ++n) {
        const auto& px = drawn[n]->image->Pixels();
        // Icon 23 goes to column 3, row 2.
        const int ox = static_cast<int>(n) % columns * size, oy = static_cast<int>(n) / columns * size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const size_t from = static_cast<size_t>((y * size + x) * 4);
                const size_t to = static_cast<size_t>(((oy + y) * columns * size + ox + x) * 4);
                const unsigned a = px[from + 3];
                for (int c = 0; c < 3; ++c) {
                    // Alpha blending in whole numbers: a channel of 100 at alpha 51 over the
                    // card's 235 gives (5100 + 47940) / 255 = 208. The sheet's own alpha is left
                    // as filled.
                    sheet[to + c] =
                        static_cast<std::uint8_t>((px[from + c] * a + sheet[to + c] * (255 - a)) / 255);
                }
            }
        }
    }
    EXPECT_TRUE(WritePng(sheetPath, columns * size, rows * size, sheet));
}

INSTANTIATE_TEST_SUITE_P(Contexts, EndToEndItemIconsTest, ::testing::Bool(),
                         [](const auto& context) { return context.param ? "Gles" : "Desktop"; });

}  // namespace
}  // namespace bumpfall
