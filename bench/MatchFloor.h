#pragma once

#include <memory>

namespace bumpfall::bench {

// The platform as Bullet's cylinder, or as the same cylinder in triangles (for games whose ground is a
// triangle mesh).
enum class FloorGround { Cylinder, Mesh };

// The bare-library cost of one 60 Hz frame of a running match: raw Bullet, Recast and Detour doing the
// work the match asks of them, with no engine or game code. The match benchmark divides by it.
class MatchFloor {
public:
    explicit MatchFloor(int enemies, FloorGround ground = FloorGround::Cylinder);
    ~MatchFloor();
    MatchFloor(const MatchFloor&) = delete;
    MatchFloor& operator=(const MatchFloor&) = delete;

    // One frame of 1/60 s: 0 or 1 physics steps of 0.02 s, ray tests, path and walkability queries,
    // and a navigation-mesh rebuild every 50th frame.
    void Frame();

    // Sum of positions and query results, so the optimiser cannot drop the work.
    float Checksum() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Median nanoseconds per frame of the floor with `enemies` enemies, measured over `frames` frames after a
// warm-up; for benchmarks that report their cost relative to it.
double MeasureMatchFloorNs(int enemies, int frames, FloorGround ground = FloorGround::Cylinder);

}  // namespace bumpfall::bench
