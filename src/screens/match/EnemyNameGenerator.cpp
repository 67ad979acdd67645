/*
 * Keeps a growing list of hidden tags and hands them out by index, so a given index yields the
 * same tag in every match. Awake makes the first batch and GetEnemyName adds more on demand.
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
    if (!tagTemplate) {
        return;
    }
    for (int i = 0; i < limit; ++i) {
        EnemyName* tag = tagTemplate(transform());
        tag->transform().SetParent(&transform(), false);
        tag->transform().SetLocalScale(Vector3(1, 1, 1));
        tag->gameObject().SetActive(false);
        tag->listNameScr = listName;
        listEnemyName.push_back(tag);
    }
}

EnemyName* EnemyNameGenerator::GetEnemyName(int i) {
    while (i >= static_cast<int>(listEnemyName.size())) {
        const size_t before = listEnemyName.size();
        MakeBatch();
        // A batch adds nothing without a template or with a limit of 0, and the loop would then
        // never end.
        if (listEnemyName.size() == before) {
            return nullptr;
        }
    }
    return i >= 0 ? listEnemyName[static_cast<size_t>(i)] : nullptr;
}

void EnemyNameGenerator::DisActive() {
    for (int i = 0; i < transform().childCount(); ++i) {
        transform().GetChild(i)->gameObject().SetActive(false);
    }
}

}  // namespace bumpfall
