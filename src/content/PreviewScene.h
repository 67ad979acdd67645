#pragma once

namespace bumpfall {

// A small stand-alone arena with fighters milling about, bouncing and scoring knock-outs, for
// screenshots and render benchmarks until the real match scene draws itself. The match view
// trails the player's fighter as the match camera does; the lobby view watches from the demo
// camera's angle.
class PreviewScene {
public:
    enum class View { Match, Lobby };

    // Builds the scene into the current engine; `enemies` fighters besides the player.
    static void Build(View view, int enemies);
};

}  // namespace bumpfall
