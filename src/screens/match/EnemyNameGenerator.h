#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class EnemyName;
class ListName;
class Transform;

// The pool of enemy name tags, made in batches under the generator's object and reused every match.
class EnemyNameGenerator : public Component {
public:
    ListName* listName = nullptr;
    // Builds one tag under the given parent (the scene's tag template).
    std::function<EnemyName*(Transform& parent)> tagTemplate;
    std::vector<EnemyName*> listEnemyName;
    int limit = 20;  // tags made per batch

    void Awake() override;

    // Tag i (from 0), making another batch first when i is past the tags made so far.
    EnemyName* GetEnemyName(int i);
    // Hides every tag.
    void DisActive();

private:
    void MakeBatch();
};

}  // namespace bumpfall
