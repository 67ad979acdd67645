#pragma once

namespace bumpfall {

class Engine;

// Lets a run without a player (bot matches) use the game services as a player's session does:
// signed in before it starts, and its writes and events delivered before the program ends. Both
// step the engine's frames meanwhile; without a configured server they return at once.
class CloudWait {
public:
    // Starts the remote configuration (and with it the service check) as the start-up scene does,
    // then waits until a cloud user is known and the profile store and leaderboard are ready. The
    // random source is left as it was. False after `seconds` of real time: the run goes on offline.
    static bool UntilSignedIn(Engine& engine, float seconds);
    // Waits until nothing sent to the services is still on its way and no event is queued. False
    // after `seconds` of real time.
    static bool UntilDelivered(Engine& engine, float seconds);
};

}  // namespace bumpfall
