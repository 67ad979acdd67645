#pragma once

namespace bumpfall {

class Engine;
class SceneController;

// What one bot match came to.
struct BotMatchResult {
    int enemies = 0;
    int place = 0;          // 1 for a win; 0 when the watchdog ended the match
    int kills = 0;          // knock-outs credited to the player
    float seconds = 0;      // simulated, from PlayGame to the end
    int eliminated = 0;     // enemies that fell into the elimination zone
    int credited = 0;       // knock-outs credited to any fighter
    bool allFell = false;   // every enemy of the match left by falling
    bool timedOut = false;  // still running after kWatchdogSeconds
};

// Plays one match on a freshly opened main scene, the player's fighter steered by a bot through
// its drag input, stepping the engine at 60 frames per second until the end-of-match screen opens.
class BotMatch {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;
    static constexpr float kWatchdogSeconds = 600;

    static BotMatchResult Play(Engine& engine, SceneController& scene, int enemies);
};

}  // namespace bumpfall
