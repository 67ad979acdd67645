#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bumpfall {

class EnemyMovement;
class SceneController;

// What the match camera shows of a match, sampled once a frame while the fighters run, and how the
// rivals left the arena. A rival is on screen when its body's centre is in front of the camera and
// inside the viewport.
class ViewReport {
public:
    static constexpr float kBounceWindow = 2.5f;  // seconds before a fall that count as "bumped off"

    // One frame at `now` seconds of match time.
    void Sample(const SceneController& scene, float now);

    int MedianRivalsOnScreen() const;
    float ShareWithoutRival() const;  // 0..1 of the sampled frames
    int Falls() const { return falls; }
    int Unbounced() const { return unbounced; }  // falls with no bounce in the kBounceWindow before

    // "view <match>: frames=F rivals-median=M no-rival=P% falls=N unbounced=U"
    std::string Line(int match) const;

private:
    std::vector<int> rivalsOnScreen;
    std::unordered_map<const EnemyMovement*, float> lastBounce;
    std::unordered_set<const EnemyMovement*> fallen;
    int falls = 0;
    int unbounced = 0;
};

}  // namespace bumpfall
