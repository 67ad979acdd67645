#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bumpfall {

// A point on the ground plane, in world units at the reference arena size.
struct MapPoint {
    float x = 0;
    float z = 0;
};

// One convex or ring-shaped part of a map's ground; the ground is their union.
struct GroundPiece {
    enum class Kind { Disc, Box, Ring };
    Kind kind = Kind::Disc;
    MapPoint center;
    float radius = 0;       // Disc and Ring: outer radius
    float innerRadius = 0;  // Ring: radius of the hole
    float halfX = 0;        // Box: half extents before the turn
    float halfZ = 0;
    float angle = 0;  // Box: turn about the vertical axis, degrees; Disc: turn of its first corner
    int sides = 48;   // Disc and Ring: corners of the outline
};

// A round bouncy bumper standing on the ground.
struct Bumper {
    MapPoint center;
    float radius = 0.9f;
};

// A map as data: shape, bumpers and points. Lengths are world units at the reference ground scale
// (kReferenceGroundScale under a map root of full scale); the builder turns them into local units.
struct MapLayout {
    std::string name;
    bool isNewMap = false;  // only in the rotation while "enable_new_map" is on
    std::vector<GroundPiece> pieces;
    std::vector<Bumper> bumpers;
    std::vector<MapPoint> enemyPoints;   // spawn and wander points
    std::vector<MapPoint> playerPoints;  // start points of the player's fighter
};

// Ground scale at which a layout's lengths are world units; matches draw their scale around it.
inline constexpr float kReferenceGroundScale = 8.5f;
// Height of the ground's top surface and its thickness, world units.
inline constexpr float kGroundTop = 0;
inline constexpr float kGroundThickness = 1;
inline constexpr float kBumperHeight = 1.2f;
// Distance kept between points and the ground's edge or a bumper, and between enemy points.
inline constexpr float kPointEdgeMargin = 1.6f;
inline constexpr float kPointSpacing = 2.6f;
inline constexpr float kMinPointSpacing = 2.2f;
// Enemy points every map holds at least: the largest match plus room to wander.
inline constexpr std::size_t kMinEnemyPoints = 36;
// The trigger sheet where a fighter counts as falling, and the elimination zone below it:
// heights of their tops and their half extents on the ground plane under a map root (local units).
inline constexpr float kDeadSheetTop = -3;
inline constexpr float kEliminationZoneTop = -9;
inline constexpr float kBelowPlatformHalfExtent = 12;
// Layer of the elimination zone: hit by rays, left out of the navigation mesh.
inline constexpr int kBelowPlatformLayer = 1;

// Every map in map order: the first nine, then the newer ones.
const std::vector<MapLayout>& MapLayouts();

// The tutorial's small round platform, without bumpers; not in the match rotation.
const MapLayout& GuideMapLayout();

// True when (x, z) lies on the ground at least `margin` inside its edge.
bool IsOnGround(const MapLayout& layout, float x, float z, float margin);

// Largest distance of the ground's outline from the map centre.
float GroundReach(const MapLayout& layout);

}  // namespace bumpfall
