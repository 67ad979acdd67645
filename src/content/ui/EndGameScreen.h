#pragma once

namespace bumpfall {

class Camera;
class UIEndGame;

// The result screen: the result line over the dressed cat, the place and knock-outs, the coins and
// trophies won, the double-reward button and the continue button. The cat, its stand and the coin
// burst stand in front of `closeUpCamera`, which the screen switches to. Hidden.
UIEndGame* BuildEndGameScreen(Camera& closeUpCamera);

}  // namespace bumpfall
