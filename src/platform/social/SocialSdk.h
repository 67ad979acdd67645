#pragma once

#include <functional>

namespace bumpfall {

class EngineServices;

// The social SDK stand-in: it keeps and logs what the game asks of it (initialisation and the
// app-activation signal), so that tests can see it.
class SocialSdk {
public:
    static SocialSdk& GetInstance();

    bool IsInitialized() const { return initialized; }
    // Starts the SDK (an engine must run); `onInitComplete` runs on the main thread in the next frame,
    // whether or not the start worked.
    void Init(std::function<void()> onInitComplete);
    // Tells the SDK that the app has been opened.
    void ActivateApp();

    int initCount() const { return inits; }
    int activationCount() const { return activations; }

    // Makes every later Init fail, as on a device without the SDK's app.
    bool failInit = false;

private:
    friend class EngineServices;  // makes the one of each engine
    SocialSdk() = default;

    bool initialized = false;
    int inits = 0;
    int activations = 0;
};

}  // namespace bumpfall
