/*
 * Defines the maps as unions of discs, boxes and rings with bumpers on top, and works out their
 * start points. Make stores the shapes, then PlacePoints lays a triangular lattice over them and
 * keeps the spots that are on the ground and clear of bumpers, using the same IsOnGround test that
 * the drop-off band relies on. Layouts are built once on first use and then only read.
 */
#include "maps/MapLayout.h"

#include <algorithm>
#include <cmath>

namespace bumpfall {

namespace {

constexpr float kPi = 3.14159265358979f;

// A disc is really a regular polygon with `sides` corners, the first of them at `angle` degrees
// from +x.
GroundPiece Disc(float x, float z, float radius, int sides = 48, float angle = 0) {
    GroundPiece piece;
    piece.kind = GroundPiece::Kind::Disc;
    piece.center = {x, z};
    piece.radius = radius;
    piece.sides = sides;
    piece.angle = angle;
    return piece;
}

GroundPiece Box(float x, float z, float halfX, float halfZ, float angle = 0) {
    GroundPiece piece;
    piece.kind = GroundPiece::Kind::Box;
    piece.center = {x, z};
    piece.halfX = halfX;
    piece.halfZ = halfZ;
    piece.angle = angle;
    return piece;
}

GroundPiece Ring(float x, float z, float innerRadius, float radius) {
    GroundPiece piece;
    piece.kind = GroundPiece::Kind::Ring;
    piece.center = {x, z};
    piece.innerRadius = innerRadius;
    piece.radius = radius;
    return piece;
}

// Distance from the centre of a regular polygon to its outline in the direction `theta`.
float PolygonRadiusAt(const GroundPiece& piece, float theta) {
    const float sector = 2 * kPi / static_cast<float>(piece.sides);
    const float first = piece.angle * kPi / 180;
    // Folds the direction into one sector between two corners, then measures to that sector's
    // edge. With 8 sides, radius 12.5 and angle 22.5, direction 0 meets the middle of an edge at
    // about 11.55, and direction 22.5 meets a corner at 12.5.
    float local = std::fmod(theta - first, sector);
    // fmod keeps the sign of its first argument, so directions before the first corner come out
    // negative.
    if (local < 0) {
        local += sector;
    }
    const float apothem = piece.radius * std::cos(sector / 2);
    return apothem / std::cos(local - sector / 2);
}

bool IsInPiece(const GroundPiece& piece, float x, float z, float margin) {
    const float dx = x - piece.center.x;
    const float dz = z - piece.center.z;
    switch (piece.kind) {
        case GroundPiece::Kind::Disc: {
            const float distance = std::sqrt(dx * dx + dz * dz);
            // So close to the centre the direction means nothing, and the margin is compared with
            // the radius alone.
            if (distance < 1e-4f) {
                return margin < piece.radius;
            }
            // Inset of a polygon edge: the distance to the edge along its normal is at least the
            // radial gap times the cosine, so compare against the apothem-scaled margin.
            const float sector = 2 * kPi / static_cast<float>(piece.sides);
            // Errs on the strict side: with 8 sides a margin of 1 counts as about 1.08 along the
            // radius.
            return distance + margin / std::cos(sector / 2) <= PolygonRadiusAt(piece, std::atan2(dz, dx));
        }
        case GroundPiece::Kind::Ring: {
            const float distance = std::sqrt(dx * dx + dz * dz);
            // The margin narrows the band from both sides: radii 4.5 and 13 with margin 1 accept
            // distances from 5.5 to 12.
            return distance >= piece.innerRadius + margin && distance <= piece.radius - margin;
        }
        case GroundPiece::Kind::Box: {
            // The opposite turn to the one in Outline brings the point into the box's own axes.
            // For a box at 45 degrees, (0, 6) becomes about (4.24, 4.24). A margin larger than a
            // half size makes the limit negative, and no point passes.
            const float a = -piece.angle * kPi / 180;
            const float lx = dx * std::cos(a) - dz * std::sin(a);
            const float lz = dx * std::sin(a) + dz * std::cos(a);
            return std::abs(lx) <= piece.halfX - margin && std::abs(lz) <= piece.halfZ - margin;
        }
    }
    return false;
}

bool IsClearOfBumpers(const MapLayout& layout, float x, float z, float margin) {
    for (const Bumper& bumper : layout.bumpers) {
        const float dx = x - bumper.center.x;
        const float dz = z - bumper.center.z;
        if (std::sqrt(dx * dx + dz * dz) < bumper.radius + margin) {
            return false;
        }
    }
    return true;
}

bool IsFreeSpot(const MapLayout& layout, float x, float z) {
    return IsOnGround(layout, x, z, kPointEdgeMargin) && IsClearOfBumpers(layout, x, z, kPointEdgeMargin);
}

// Enemy points on a triangular lattice over the free ground; player points at the centres of the
// lattice's triangles nearest the map centre, so that no start point lies on an enemy point.
void PlaceOnLattice(MapLayout& layout, float spacing) {
    const float reach = GroundReach(layout);
    // The height of an equilateral triangle with side `spacing`. Together with the half-step shift
    // of odd rows it puts each lattice point at the same distance from its six neighbours.
    const float rowStep = spacing * std::sqrt(3.0f) / 2;
    const int rows = static_cast<int>(std::ceil(reach / rowStep));
    // The extra column makes up for the shift, which would otherwise leave the left end of odd
    // rows uncovered.
    const int columns = static_cast<int>(std::ceil(reach / spacing)) + 1;
    // PlacePoints may run this several times on one layout, so earlier points must go first.
    layout.enemyPoints.clear();
    std::vector<MapPoint> centres;
    for (int row = -rows; row <= rows; ++row) {
        const float z = static_cast<float>(row) * rowStep;
        // Compared with 0 and not 1, because a negative odd row gives -1.
        const float shift = (row % 2 != 0) ? spacing / 2 : 0;
        for (int column = -columns; column <= columns; ++column) {
            const float x = static_cast<float>(column) * spacing + shift;
            if (IsFreeSpot(layout, x, z)) {
                layout.enemyPoints.push_back({x, z});
            }
            // The centre of the triangle formed by this point, its right neighbour and the point
            // between them in the next row. With spacing 3 it lies 1.5 across and about 0.87 up,
            // some 1.73 from each corner. It is tested on its own, as it can be free when the
            // corners are not.
            const float cx = x + spacing / 2;
            const float cz = z + rowStep / 3;
            if (IsFreeSpot(layout, cx, cz)) {
                centres.push_back({cx, cz});
            }
        }
    }
    // Symmetric maps have many centres equally far from the middle; the stable sort keeps those in
    // scan order.
    std::stable_sort(centres.begin(), centres.end(), [](const MapPoint& a, const MapPoint& b) {
        return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z;
    });
    // At most four are kept, and fewer when the map has less room.
    centres.resize(std::min<std::size_t>(centres.size(), 4));
    layout.playerPoints = centres;
}

// The lattice tightens on small maps until every match size finds enough distinct start points.
void PlacePoints(MapLayout& layout) {
    float spacing = kPointSpacing;
    PlaceOnLattice(layout, spacing);
    // Each pass rebuilds all points from scratch. It stops at the spacing limit even if the count
    // is still short, and the last step may end up to 0.1 below that limit.
    while (layout.enemyPoints.size() < kMinEnemyPoints && spacing > kMinPointSpacing) {
        spacing -= 0.1f;
        PlaceOnLattice(layout, spacing);
    }
}

MapLayout Make(std::string name, std::vector<GroundPiece> pieces, std::vector<Bumper> bumpers,
               bool isNewMap = false) {
    MapLayout layout;
    layout.name = std::move(name);
    layout.isNewMap = isNewMap;
    layout.pieces = std::move(pieces);
    layout.bumpers = std::move(bumpers);
    // Must come last, since it reads the pieces and the bumpers.
    PlacePoints(layout);
    return layout;
}

std::vector<MapLayout> BuildLayouts() {
    std::vector<MapLayout> maps;
    maps.push_back(Make("Meadow", {Disc(0, 0, 12)}, {{{0, 5.5f}}, {{-4.8f, -2.8f}}, {{4.8f, -2.8f}}}));
    maps.push_back(Make("Block", {Box(0, 0, 11, 11)},
                        {{{-5.5f, -5.5f}}, {{5.5f, -5.5f}}, {{-5.5f, 5.5f}}, {{5.5f, 5.5f}}}));
    maps.push_back(Make("Crossroads", {Box(0, 0, 13, 4.5f), Box(0, 0, 4.5f, 13)}, {{{0, 0}, 1.2f}}));
    maps.push_back(Make("Halo", {Ring(0, 0, 4.5f, 13)}, {{{0, 9}}, {{7.8f, -4.5f}}, {{-7.8f, -4.5f}}}));
    // The outer discs begin 7 from the middle and the central one ends at 6, so the two crossing
    // boxes, reaching 8.5, bridge the gaps.
    maps.push_back(Make("Archipelago",
                        {Disc(0, 0, 6), Disc(12, 0, 5), Disc(-12, 0, 5), Disc(0, 12, 5), Disc(0, -12, 5),
                         Box(0, 0, 8.5f, 1.5f), Box(0, 0, 1.5f, 8.5f)},
                        {}));
    maps.push_back(Make("Octagon", {Disc(0, 0, 12.5f, 8, 22.5f)},
                        {{{0, 6.5f}}, {{6.5f, 0}}, {{0, -6.5f}}, {{-6.5f, 0}}}));
    maps.push_back(
        Make("Stadium", {Box(0, 0, 7, 7.5f), Disc(7, 0, 7.5f), Disc(-7, 0, 7.5f)}, {{{-7, 0}}, {{7, 0}}}));
    maps.push_back(Make("Diamond", {Box(0, 0, 10.5f, 10.5f, 45)}, {{{0, 6}}, {{0, -6}}, {{0, 0}, 1.1f}}));
    maps.push_back(Make(
        "Clover", {Disc(0, 0, 5.5f), Disc(0, 7, 6.5f), Disc(6.06f, -3.5f, 6.5f), Disc(-6.06f, -3.5f, 6.5f)},
        {{{0, 0}}}));
    maps.push_back(
        Make("Twins", {Disc(-9, 0, 8), Disc(9, 0, 8), Box(0, 0, 5, 2.5f)}, {{{-9, 0}}, {{9, 0}}}, true));
    // Four overlapping bars, each from 4.5 to 12 off the centre, leave a square hole 9 wide.
    maps.push_back(Make("Frame",
                        {Box(0, 8.25f, 12, 3.75f), Box(0, -8.25f, 12, 3.75f), Box(8.25f, 0, 3.75f, 12),
                         Box(-8.25f, 0, 3.75f, 12)},
                        {{{8.25f, 8.25f}}, {{-8.25f, -8.25f}}}, true));
    // The cross bars reach 4 either way while the long bars start at 3.5, so they overlap by 0.5
    // and leave no gap.
    maps.push_back(Make("Ladder",
                        {Box(0, 7.5f, 12.5f, 4), Box(0, -7.5f, 12.5f, 4), Box(-8, 0, 1.75f, 4),
                         Box(0, 0, 1.75f, 4), Box(8, 0, 1.75f, 4)},
                        {{{-4, 7.5f}}, {{4, -7.5f}}}, true));
    return maps;
}

}  // namespace

const std::vector<MapLayout>& MapLayouts() {
    static const std::vector<MapLayout> layouts = BuildLayouts();
    return layouts;
}

// Kept apart from MapLayouts, so code that goes through that list does not meet it.
const MapLayout& GuideMapLayout() {
    static const MapLayout layout = Make("Guide", {Disc(0, 0, 24)}, {});
    return layout;
}

// The margin is measured within each piece alone. A point near a seam fails unless a single piece
// holds it with the full margin, even if its neighbour continues the ground.
bool IsOnGround(const MapLayout& layout, float x, float z, float margin) {
    return std::any_of(layout.pieces.begin(), layout.pieces.end(),
                       [&](const GroundPiece& piece) { return IsInPiece(piece, x, z, margin); });
}

float GroundReach(const MapLayout& layout) {
    float reach = 0;
    for (const GroundPiece& piece : layout.pieces) {
        const float centre = std::sqrt(piece.center.x * piece.center.x + piece.center.z * piece.center.z);
        const float extent =
            piece.kind == GroundPiece::Kind::Box ? std::hypot(piece.halfX, piece.halfZ) : piece.radius;
        reach = std::max(reach, centre + extent);
    }
    return reach;
}

}  // namespace bumpfall
