#include <gtest/gtest.h>

#include "match/Infomation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progression/Pet.h"

namespace bumpfall {
namespace {

GameObject& WearPet(GameObject& fighter, int attackFactor, int manaFactor) {
    GameObject* pet = GameObject::Create("Pet");
    pet->transform().SetParent(&fighter.transform(), false);
    Pet* component = pet->AddComponent<Pet>();
    component->attackFactor = attackFactor;
    component->manaFactor = manaFactor;
    return *pet;
}

// Dressing destroys the old pet, which goes only at the end of the frame; the reset that follows in
// the same frame must read the new outfit.
TEST(InfomationTest, ARedressedFighterTakesTheBonusesOfItsNewPetOrNone) {
    struct Case {
        const char* name;
        bool newPet;
        float attackPower;  // base 5
        float reloadFactor;
    };
    const Case cases[] = {{"a new pet", true, 5 * 1.1f, 0.9f}, {"no pet any more", false, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* fighter = GameObject::Create("Fighter");
        Infomation* information = fighter->AddComponent<Infomation>();
        GameObject& oldPet = WearPet(*fighter, 50, 30);
        engine.StepFrame(1.0f / 60);
        information->InitialInformation();
        ASSERT_FLOAT_EQ(information->GetAttackPower(), 7.5f);

        Object::Destroy(&oldPet);
        if (c.newPet) {
            WearPet(*fighter, 10, 10);
        }
        information->InitialInformation();
        EXPECT_FLOAT_EQ(information->GetAttackPower(), c.attackPower);
        EXPECT_FLOAT_EQ(information->reloadPowerTimeFactor, c.reloadFactor);
    }
}

}  // namespace
}  // namespace bumpfall
