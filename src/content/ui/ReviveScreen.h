#pragma once

namespace bumpfall {

class UIRevive;

// The revive offer: a dimmed screen with a card, a countdown ring and the revive button. Hidden.
UIRevive* BuildReviveScreen();

}  // namespace bumpfall
