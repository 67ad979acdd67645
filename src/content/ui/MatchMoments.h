#pragma once

namespace bumpfall {

class EdgeWarning;
class GameObject;
class KnockOutCallout;
class WinBanner;

// The overlays that mark a match's moments, on a canvas of their own above the HUD.
struct MatchMoments {
    KnockOutCallout* knockOutCallout = nullptr;  // "+1" over the player's cat
    WinBanner* winBanner = nullptr;              // "WINNER!" during the winner's pause
    EdgeWarning* edgeWarning = nullptr;          // over the player's cat as it nears a drop-off
};

// `player` is the player's fighter: the callout floats over it, the banner throws its confetti.
MatchMoments BuildMatchMoments(GameObject& player);

}  // namespace bumpfall
