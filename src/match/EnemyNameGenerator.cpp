/*
 * Builds a growing pool of inactive name tags under this object's transform. Awake makes the first
 * batch, and GetEnemyName adds more on demand, so an index stays tied to the same tag.
 */
#include "match/EnemyNameGenerator.h"

#include "match/EnemyName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace bumpfall {

void EnemyNameGenerator::Awake() {
    MakeBatch();
}

void EnemyNameGenerator::MakeBatch() {
    for (int i = 0; i < limit; ++i) {
        GameObject* tag = GameObject::Create("EnemyName");
        tag->transform().SetParent(&transform(), false);
        tag->transform().SetLocalScale(Vector3::one);
        auto* name = tag->AddComponent<EnemyName>();
        name->listNameScr = listName;
        tag->SetActive(false);
        listEnemyName.push_back(name);
    }
}

EnemyName* EnemyNameGenerator::GetEnemyName(int i) {
    // Growth is by whole batches: with limit 20, asking for index 45 after the first batch adds
    // two more, giving 60 tags. The loop ends only if limit is at least 1.
    while (i >= static_cast<int>(listEnemyName.size())) {
        MakeBatch();
    }
    return listEnemyName[static_cast<std::size_t>(i)];
}

void EnemyNameGenerator::DisActive() {
    for (int i = 0; i < transform().childCount(); ++i) {
        transform().GetChild(i)->gameObject().SetActive(false);
    }
}

}  // namespace bumpfall
