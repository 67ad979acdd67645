/*
 * Finds a rival's name through the name tags on screen and writes the "Bumped by" line. The empty
 * string links the two functions: it stands for no known rival, and the line is then hidden.
 */
#include "match/RivalName.h"

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyName.h"
#include "match/EnemyNameGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace bumpfall {

std::string RivalName(const UIManager& uiManager, const GameObject* rival) {
    if (rival == nullptr || uiManager.enemyNameGenerator == nullptr) {
        return {};
    }
    // The object that bumped may sit below the one carrying EnemyMovement, so the search goes up
    // through its parents.
    const EnemyMovement* enemy = rival->GetComponentInParent<EnemyMovement>(true);
    // Tags of an earlier, larger match may still point at a pooled enemy: only shown tags count.
    for (const EnemyName* tag : uiManager.enemyNameGenerator->listEnemyName) {
        if (enemy != nullptr && tag->Enemy() == enemy && tag->gameObject().activeSelf() &&
            tag->txtName != nullptr) {
            return tag->txtName->text;
        }
    }
    return {};
}

void ShowBumpedBy(Text* line, const std::string& rival) {
    if (line == nullptr) {
        return;
    }
    line->text = rival.empty() ? std::string() : "Bumped by " + rival;
    line->gameObject().SetActive(!rival.empty());
}

}  // namespace bumpfall
