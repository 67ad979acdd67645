#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class EnemyName;
class ListName;

// The pool of enemy name tags, made in batches of `limit` under the generator's object.
class EnemyNameGenerator : public Component {
public:
    ListName* listName = nullptr;
    std::vector<EnemyName*> listEnemyName;
    int limit = 20;

    void Awake() override;

    // Tag number i, making another batch first when i is not below the number made so far.
    EnemyName* GetEnemyName(int i);
    // Hides every tag.
    void DisActive();

private:
    void MakeBatch();
};

}  // namespace bumpfall
