#include "modes/StartScene.h"

#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"

namespace bumpfall {

SceneController* OpenMainScene(Engine& engine, bool match, int enemies) {
    // The profile, the outfits and the services the start-up scene would have created.
    BuildPersistentObjects();
    SceneManager::LoadScene(kMainSceneIndex);
    engine.StepFrame(1.0f / 60.0f);  // the scene wakes and its lobby opens
    SceneController* scene = FindSceneController();
    if (scene == nullptr) {
        Log::Error("the main scene has no match director");
        return nullptr;
    }
    if (match) {
        // A direct match never plays the tutorial; the player's own first start still does.
        scene->isGuide = false;
        scene->PlayGame(enemies);
    }
    return scene;
}

}  // namespace bumpfall
