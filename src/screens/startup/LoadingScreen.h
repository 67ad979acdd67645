#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

class Animator;
class AsyncOperation;
class GameObject;
class Image;
class Text;

// The progress screen in front of a scene load. It holds the loaded scene back until it has been
// shown for MIN_TIME_TO_SHOW, then stays up until the remote configuration has been fetched or
// five seconds have passed since Show, and then sends "Hide" to its animator, whose fade-out is
// expected to end in Hide(). Persistent: the first instance wins; a later one destroys itself.
class LoadingScreen : public Component {
public:
    static constexpr float MIN_TIME_TO_SHOW = 2.0f;  // seconds of game time
    // The longest wait for the remote configuration, counted from Show, in seconds of game time.
    static constexpr float kMaxTimeToWaitConfig = 5.0f;

    // The live instance, or null.
    static EngineLocal<LoadingScreen*> Instance;

    std::shared_ptr<AsyncOperation> currentLoadingOperation;
    bool isLoading = false;
    Image* barFillImage = nullptr;
    GameObject* barFillImageParent = nullptr;
    float barFillAmount = 0;
    Text* percentLoadedText = nullptr;
    Text* txtVersion = nullptr;
    float timeElapsed = 0;
    bool hideProgressBar = false;
    bool hidePercentageText = false;
    Animator* animator = nullptr;
    bool didTriggerFadeOutAnimation = false;
    // Whether the remote configuration has arrived; none: RemoteConfig::GetInstance().IsFetched().
    std::function<bool()> isRemoteConfigFetched;

    // Takes over a background scene load, holds its activation back and shows the screen.
    void Show(std::shared_ptr<AsyncOperation> loadingOperation);
    // Deactivates the screen and forgets the load.
    void Hide();
    // Shows progress 0..1 on the bar and as a whole percentage rounded up.
    void SetProgress(float progress);
    // "X%" for progress 0..1, the percentage rounded up.
    static std::string PercentText(float progress);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace bumpfall
