#pragma once

namespace bumpfall {

class UIEndGame;

// The result screen: the place, the knock-outs and the continue button. Hidden.
UIEndGame* BuildEndGameScreen();

}  // namespace bumpfall
