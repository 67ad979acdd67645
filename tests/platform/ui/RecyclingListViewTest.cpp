#include "platform/ui/RecyclingListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/UiTestScene.h"

namespace bumpfall {
namespace {

using testing_ui::UiTestScene;

struct Row : ListCellView {};

// 100 rows of 100 units; rows are built from one template and remember what they were asked to show.
struct Rows : ListViewDataSource {
    int count = 100;
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int) override { return 100; }
    ListCellView* GetCellView(RecyclingListView& scroller, int, int) override {
        return scroller.GetCellView({"row", [](GameObject& parent) {
                                         GameObject* go = GameObject::Create("Row");
                                         go->transform().SetParent(&parent.transform(), false);
                                         go->AddComponent<RectTransform>();
                                         return go->AddComponent<Row>();
                                     }});
    }
};

struct ListScene : UiTestScene {
    ListScene() {
        GameObject* go = Panel("List", {0.5f, 0.5f}, {800, 500});
        list = go->AddComponent<RecyclingListView>();
        list->dataSource = &rows;
        Frames(1);
        list->ReloadData();
    }
    std::vector<int> Shown() const {
        std::vector<int> indices;
        for (const ListCellView* c : list->ActiveCells()) {
            indices.push_back(c->dataIndex);
        }
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    // A drag by dy screen pixels (y up) in steps, from the list's centre.
    void Drag(float dy, int steps) {
        Vector2 p{270, 480};
        Input::Instance().InjectPointer({0, PointerButton::Left, PointerPhase::Down, p});
        Frames(1);
        for (int i = 0; i < steps; ++i) {
            p.y += dy / static_cast<float>(steps);
            Input::Instance().InjectPointer({0, PointerButton::Left, PointerPhase::Move, p});
            Frames(1);
        }
        Input::Instance().InjectPointer({0, PointerButton::Left, PointerPhase::Up, p});
        Frames(1);
    }
    Rows rows;
    RecyclingListView* list;
};

TEST(RecyclingListViewTest, MakesCellsOnlyForTheRowsInViewAndReusesThem) {
    ListScene scene;
    EXPECT_EQ(scene.Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(scene.list->ScrollSize(), 9500);
    scene.list->SetScrollPosition(4250);
    EXPECT_EQ(scene.Shown(), (std::vector<int>{42, 43, 44, 45, 46, 47}));
    scene.list->SetScrollPosition(9500);
    EXPECT_EQ(scene.Shown().back(), 99);
    EXPECT_LE(scene.list->CreatedCellCount(), 7);
    // The row of entry 44 sits 4400 units down the content: 150 below the view's top edge.
    scene.list->SetScrollPosition(4250);
    scene.Frames(1);
    for (const ListCellView* c : scene.list->ActiveCells()) {
        if (c->dataIndex == 44) {
            Vector3 corners[4];
            c->GetComponent<RectTransform>()->GetWorldCorners(corners);
            const float viewTop = 480 + 125;  // 500 units at half a pixel each, centred
            EXPECT_NEAR(corners[1].y, viewTop - 75, 0.5f);
        }
    }
}

TEST(RecyclingListViewTest, DragScrollsAFlickCoastsAndEndsSpringBack) {
    ListScene scene;
    scene.Drag(200, 10);  // 200 pixels up: 400 units down the list
    const float afterDrag = scene.list->ScrollPosition();
    EXPECT_GT(afterDrag, 390);
    scene.Frames(30);
    EXPECT_GT(scene.list->ScrollPosition(), afterDrag + 50);  // kept going
    const float coasted = scene.list->ScrollPosition();
    scene.Frames(600);
    EXPECT_LT(scene.list->ScrollPosition() - coasted, 2000);  // and slowed to a stop
    scene.list->SetScrollPosition(0);
    scene.Drag(-150, 5);  // pulled down past the top
    EXPECT_LT(scene.list->ScrollPosition(), 0);
    scene.Frames(120);
    EXPECT_FLOAT_EQ(scene.list->ScrollPosition(), 0);
}

TEST(RecyclingListViewTest, ReloadShowsTheNewDataFromTheTop) {
    ListScene scene;
    scene.list->SetScrollPosition(3000);
    scene.rows.count = 3;
    scene.list->ReloadData();
    EXPECT_EQ(scene.Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(scene.list->ScrollSize(), 0);
    scene.rows.count = 0;
    scene.list->ReloadData();
    EXPECT_TRUE(scene.Shown().empty());
}

TEST(RecyclingListViewTest, DataLoadedBeforeTheListIsFirstShownAppearsWithIt) {
    // A screen built hidden whose data comes before it opens: the list loads it on the screen's opening,
    // before its own first activation.
    UiTestScene scene;
    GameObject* screen = scene.Panel("Screen", {0.5f, 0.5f}, {800, 900});
    screen->SetActive(false);
    GameObject* go = scene.Panel("List", {0.5f, 0.5f}, {800, 500}, screen);
    RecyclingListView* list = go->AddComponent<RecyclingListView>();
    Rows rows;
    list->dataSource = &rows;
    list->ReloadData();
    screen->SetActive(true);
    scene.Frames(1);
    EXPECT_EQ(list->ActiveCells().size(), 5u);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 9500);
}

}  // namespace
}  // namespace bumpfall
