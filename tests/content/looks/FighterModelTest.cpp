#include <gtest/gtest.h>

#include "looks/FighterModel.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bumpfall {
namespace {

// Dressing finds the body as the first mesh renderer depth first, and under it the face (with its
// own renderer) and the nose, hat, scarf and pet anchors at children 0 to 4.
TEST(FighterModelTest, BodyAndAnchorsAreWhereDressingLooksForThem) {
    Engine engine;
    GameObject* holder = GameObject::Create("enemy");
    GameObject* model = FighterModel::Build(&holder->transform());
    auto* body = holder->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject().name, "Body");
    Transform& b = body->transform();
    ASSERT_GE(b.childCount(), 5);
    EXPECT_NE(b.GetChild(FighterModel::kFace)->gameObject().GetComponent<MeshRenderer>(), nullptr);
    const char* anchors[] = {"Face", "NoseAnchor", "HatAnchor", "ScarfAnchor", "PetAnchor"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.GetChild(i)->gameObject().name, anchors[i]);
    }
    EXPECT_EQ(model->transform().parent(), &holder->transform());
}

TEST(FighterModelTest, SkinsRecolourOneFighterAndShareMeshes) {
    Engine engine;
    auto pink = FighterModel::BodyMaterial(Color(1, 0.6f, 0.7f));
    GameObject* a = FighterModel::Build(nullptr, pink);
    GameObject* b = FighterModel::Build(nullptr);
    auto* bodyA = a->GetComponentInChildren<MeshRenderer>();
    auto* bodyB = b->GetComponentInChildren<MeshRenderer>();
    EXPECT_EQ(bodyA->sharedMaterial, pink);
    EXPECT_NE(bodyB->sharedMaterial, pink);
    EXPECT_EQ(bodyA->GetComponent<MeshFilter>()->sharedMesh, bodyB->GetComponent<MeshFilter>()->sharedMesh);
    // A renderer's own material is a copy: changing it leaves the shared skin alone.
    bodyA->material().color = Color(0, 0, 0);
    EXPECT_EQ(pink->color, Color(1, 0.6f, 0.7f));
}

}  // namespace
}  // namespace bumpfall
