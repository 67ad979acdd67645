#include "app/startup/StartScene.h"

#include <string>

#include "content/scenes/MainScene.h"
#include "content/scenes/PersistentObjects.h"
#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"

namespace bumpfall {

SceneController* OpenMainScene(Engine& engine, bool match, int enemies) {
    if (match) {
        // Read by the scene as it wakes: a direct match never plays the tutorial.
        try {
            PlayerPrefs::SetString(SceneController::kGuideKey, "guided");
        } catch (const PlayerPrefsException& error) {
            Log::Warning(std::string("match: tutorial switch not stored: ") + error.what());
        }
    }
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
        scene->PlayGame(enemies);
    }
    return scene;
}

}  // namespace bumpfall
