/*
 * Checks the transform hierarchy: how world values follow from local ones, how they react to
 * changes further up, and how parenting, sibling order and lookups behave. The fixture sets up a
 * moved, turned and scaled parent with one child, so a mistake in any part of the composition
 * shows in the child's world position. The last test leaves geometry aside and covers component
 * and object searches, including how inactive objects are skipped.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& child = GameObject::Create("child")->transform();

    void SetUp() override {
        parent.SetPosition({1, 2, 3});
        parent.SetRotation(Quaternion::Euler(0, 90, 0));
        parent.SetLocalScale({2, 2, 2});
        // Passing false keeps the child's local values instead of its world pose.
        child.SetParent(&parent, false);
        child.SetLocalPosition({1, 0, 0});
    }
};

TEST_F(TransformTest, WorldValuesComposeDownTheHierarchy) {
    // Yaw 90 turns +X to -Z; the parent's scale doubles the offset.
    ExpectNear(child.position(), {1, 2, 1});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {1, 0, 0});
    // A direction is only rotated, while a vector is scaled too, which gives length 1 here and 2
    // on the next line. Neither is shifted by the parent's position.
    ExpectNear(parent.TransformDirection(Vector3::forward), {1, 0, 0});
    ExpectNear(parent.TransformVector(Vector3::forward), {2, 0, 0});
    ExpectNear(parent.worldToLocalMatrix().MultiplyPoint3x4(parent.TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST_F(TransformTest, CachedWorldValuesFollowAMovedAncestor) {
    // This read fills the cache. The checks below fail if a change to the parent does not
    // invalidate the child's stored values.
    ExpectNear(child.position(), {1, 2, 1});
    parent.SetPosition({0, 0, 0});
    ExpectNear(child.position(), {0, 0, -2});
    parent.SetLocalScale({1, 1, 1});
    // The local offset of 1 along X points to -Z: doubled it gave -2, and with unit scale it gives
    // -1.
    ExpectNear(child.position(), {0, 0, -1});
    ExpectNear(child.InverseTransformPoint({0, 0, -1}), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& other = GameObject::Create("other")->transform();
    other.SetPosition({10, 0, 0});
    other.SetRotation(Quaternion::Euler(0, 0, 90));

    const Vector3 world = child.position();
    const Quaternion rotation = child.rotation();
    // The new parent has another position and rotation, so the local values must be recomputed for
    // the world pose to stay.
    child.SetParent(&other, true);
    ExpectNear(child.position(), world);
    EXPECT_TRUE(child.rotation() == rotation);

    child.SetParent(nullptr, false);
    // Without a parent, local and world position are the same.
    ExpectNear(child.position(), child.localPosition());
}

TEST_F(TransformTest, SetWorldPositionAndRotationUnderAParent) {
    child.SetPosition({5, 5, 5});
    child.SetRotation(Quaternion::Euler(10, 20, 30));
    ExpectNear(child.position(), {5, 5, 5});
    ExpectNear(child.rotation().eulerAngles(), {10, 20, 30});
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    // Accepting this would close a loop, and any walk up to the root would never end. Both links
    // stay as they were.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndAreFoundByPath) {
    Transform& second = GameObject::Create("second")->transform();
    Transform& leaf = GameObject::Create("leaf")->transform();
    second.SetParent(&parent);
    leaf.SetParent(&second);
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.GetChild(1), &second);
    // An index past the end gives null.
    EXPECT_EQ(parent.GetChild(2), nullptr);

    second.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
    EXPECT_EQ(child.GetSiblingIndex(), 1);
    // An index that is too large is clamped to the last place, here 1.
    second.SetSiblingIndex(99);
    EXPECT_EQ(parent.GetChild(1), &second);

    EXPECT_EQ(parent.Find("second/leaf"), &leaf);
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_EQ(parent.Find("leaf"), nullptr);  // direct children only, unless given a path
    EXPECT_TRUE(leaf.IsChildOf(parent));
    EXPECT_EQ(&leaf.root(), &parent);
}

TEST_F(TransformTest, LookAtAndRotate) {
    Transform& t = GameObject::Create("eye")->transform();
    // The eye is at the origin, so looking at this point means facing -Z.
    t.LookAt({0, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
    t.SetRotation(Quaternion::identity);
    // Without a space argument or an earlier rotation, this is a plain yaw that turns forward from
    // +Z to +X.
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    t.Rotate(Vector3::right, 90, Space::World);  // world X turns the forward (+X) onto itself
    ExpectNear(t.forward(), {1, 0, 0});
    // Forward lies on the rotation axis and cannot show the turn, so up has to: it goes from +Y to
    // +Z.
    ExpectNear(t.up(), {0, 0, 1});
}

TEST(GameObjectQueries, ComponentsAreFoundDepthFirstAndActiveOnlyByDefault) {
    Engine engine;
    struct Marker : Component {
        int id = 0;
    };
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->transform().SetParent(&root->transform());
    a1->transform().SetParent(&a->transform());
    b->transform().SetParent(&root->transform());
    a1->AddComponent<Marker>()->id = 1;
    b->AddComponent<Marker>()->id = 2;

    // Marker 1 sits a level deeper than marker 2 but in the first branch, so depth-first order
    // finds it first, where a breadth-first search would return 2.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);
    // a1 itself is not switched off, but an inactive parent hides it from the default searches and
    // from GameObject::Find. Passing true includes it again.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), b);
}

}  // namespace
}  // namespace bumpfall
