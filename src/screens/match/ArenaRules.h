#pragma once

namespace bumpfall {

// Full and final scale of a map root on the ground plane, and the shrink per physics step.
inline constexpr float kMapFullScale = 10;
inline constexpr float kMapFinalScale = 3;
inline constexpr float kMapShrinkPerStep = 0.002f;
// Maps in the rotation while the newer maps are switched off.
inline constexpr int kClassicMapCount = 9;

// Scale of the map's ground for a match with `amountOfEnemy` enemies, from a draw in [8, 9].
float ArenaGroundScale(float draw, int amountOfEnemy);

// The next non-demo map: in order while fewer matches than maps have been played, then at random
// but never the last one again. `drawIndex` returns a uniform integer in [0, mapCount).
template <typename DrawIndex>
int RotationMapIndex(int played, int last, int mapCount, DrawIndex&& drawIndex) {
    if (played < mapCount) {
        return ((last + 1) % mapCount + mapCount) % mapCount;
    }
    int idx = drawIndex();
    // With a single map there is nothing else to draw; take it rather than loop for ever.
    while (idx == last && mapCount > 1) {
        idx = drawIndex();
    }
    return idx;
}

// One physics step of the shrink applied to a scale on the ground plane; returns true when the
// final scale has been reached, in which case `scale` is exactly the final scale.
bool ShrinkStep(float& scale);

}  // namespace bumpfall
