/*
 * Opens the game from the start-up scene: Start settles logging, touches the remote configuration
 * and launches a routine that waits, begins the main scene's load and hands the operation to the
 * loading screen. From then on LoadingScreen decides when the new scene may activate.
 */
#include "startup/StartupSceneManager.h"

#include "online/RemoteConfig.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "startup/LoadingScreen.h"

namespace bumpfall {

void StartupSceneManager::Start() {
    if (!Application::isEditor()) {
        Log::SetEnabled(isEnableLog);
    }
    RemoteConfig::GetInstance();
    StartRoutine(LoadMainScene());
}

Routine StartupSceneManager::LoadMainScene() {
    co_await WaitForSeconds(kDelayLoadMainScene);
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(kMainSceneIndex);
    if (LoadingScreen::Instance == nullptr) {
        // The load goes ahead, but nothing holds the scene back or covers the switch.
        Log::Error("StartupSceneManager: no LoadingScreen in the start-up scene");
        co_return;
    }
    LoadingScreen::Instance->Show(std::move(operation));
}

}  // namespace bumpfall
