#pragma once

#include <functional>

namespace bumpfall {

class Engine;
class SceneController;

// What one bot match came to.
struct BotMatchResult {
    int enemies = 0;
    int place = 0;          // 1 for a win; 0 when the watchdog ended the match
    int kills = 0;          // knock-outs credited to the player
    int coins = 0;          // coins the result screen awarded, the pet's bonus included
    int trophies = 0;       // the trophy change it awarded
    float seconds = 0;      // simulated, from PlayGame to the end
    int eliminated = 0;     // enemies that fell into the elimination zone
    int credited = 0;       // knock-outs credited to any fighter
    bool allFell = false;   // every enemy of the match left by falling
    bool timedOut = false;  // still running after kWatchdogSeconds
};

// Plays one match on a freshly opened main scene, the player's fighter steered by a bot through
// its drag input, stepping the engine at 60 frames per second until the end-of-match screen has
// handed out the rewards.
class BotMatch {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;
    static constexpr float kWatchdogSeconds = 600;
    // Longest wait for the result screen's rewards and its continue button, in seconds.
    static constexpr float kResultSeconds = 10;

    // eachFrame, when given, runs after every frame of the match with the simulated seconds so far.
    static BotMatchResult Play(Engine& engine, SceneController& scene, int enemies,
                               const std::function<void(float)>& eachFrame = {});
    // Waits for the result screen's continue button to have grown in, presses it and steps into the
    // reloaded main scene. False when the button never came.
    static bool Continue(Engine& engine, SceneController& scene);
};

}  // namespace bumpfall
