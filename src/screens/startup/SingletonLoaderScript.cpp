#include "startup/SingletonLoaderScript.h"

#include "platform/core/Engine.h"

namespace bumpfall {

void SingletonLoaderScript::Awake() {
    for (const PersistentTemplate& build : listPersistentObject) {
        // Each copy wakes up before the next is made, so later ones find the earlier instances.
        ConstructionScope scope;
        if (build) {
            build();
        }
    }
}

}  // namespace bumpfall
