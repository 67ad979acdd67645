#include "maps/MapLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "maps/GroundMesh.h"
#include "maps/GroundRim.h"
#include "match/ArenaRules.h"

namespace bumpfall {
namespace {

float Distance(const MapPoint& a, const MapPoint& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(MapLayoutTest, RotationHoldsNineClassicMapsAndAtLeastThreeNewOnes) {
    const auto& maps = MapLayouts();
    ASSERT_GE(maps.size(), 12u);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(maps[i].isNewMap, i >= static_cast<std::size_t>(kClassicMapCount)) << maps[i].name;
    }
}

// Every draw of start points must end, and no start point may overlap another fighter or a bumper.
TEST(MapLayoutTest, EveryMapHoldsEnoughSeparatePointsOnItsGround) {
    for (const MapLayout& map : MapLayouts()) {
        SCOPED_TRACE(map.name);
        EXPECT_GE(map.enemyPoints.size(), 34u);
        EXPECT_GE(map.playerPoints.size(), 3u);
        for (std::size_t i = 0; i < map.enemyPoints.size(); ++i) {
            const MapPoint& p = map.enemyPoints[i];
            EXPECT_TRUE(IsOnGround(map, p.x, p.z, 1.0f)) << p.x << "," << p.z;
            for (std::size_t j = i + 1; j < map.enemyPoints.size(); ++j) {
                EXPECT_GE(Distance(p, map.enemyPoints[j]), 2.0f);
            }
            for (const Bumper& bumper : map.bumpers) {
                EXPECT_GE(Distance(p, bumper.center), bumper.radius + 1.0f);
            }
        }
        for (const MapPoint& start : map.playerPoints) {
            EXPECT_TRUE(IsOnGround(map, start.x, start.z, 1.0f));
            for (const MapPoint& p : map.enemyPoints) {
                EXPECT_GE(Distance(start, p), 1.2f);
            }
        }
        EXPECT_FALSE(BuildGroundSurface(map).indices.empty());
    }
}

// A fighter leaving any edge, even at dash speed, must land in the elimination zone at every size
// the platform takes, the largest match's ground included.
TEST(MapLayoutTest, EliminationZoneLiesUnderEveryEdgeAtEverySize) {
    const float largestGround = ArenaGroundScale(9, 34) / kReferenceGroundScale;
    const float fallTime = std::sqrt(2 * (kGroundTop - kEliminationZoneTop) / 9.81f);
    const float drift = 10 * fallTime;  // the strongest push is 10 units per second
    for (const MapLayout& map : MapLayouts()) {
        SCOPED_TRACE(map.name);
        const float reach = GroundReach(map) * largestGround;
        for (float rootScale : {kMapFullScale, kMapFinalScale}) {
            const float zone = kBelowPlatformHalfExtent * rootScale;
            EXPECT_GE(zone, reach * rootScale / kMapFullScale + drift);
        }
    }
    EXPECT_LT(kDeadSheetTop, kGroundTop - kGroundThickness);
    EXPECT_LT(kEliminationZoneTop, kDeadSheetTop);
    EXPECT_LT(kGroundTop - kEliminationZoneTop, 20);  // the player's fall check looks 20 units down
}

// The rim marks the drop-off only: each band lies on the ground with open air just beyond it, so that no
// seam between overlapping pieces is striped.
TEST(MapLayoutTest, TheRimRunsAlongTheDropOffOnly) {
    std::vector<MapLayout> layouts = MapLayouts();
    layouts.push_back(GuideMapLayout());
    for (const MapLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<RimQuad> rim = BuildGroundRim(layout);
        ASSERT_FALSE(rim.empty());
        float length = 0;
        for (const RimQuad& quad : rim) {
            const MapPoint mid{(quad.edge[0].x + quad.edge[1].x) / 2, (quad.edge[0].z + quad.edge[1].z) / 2};
            const MapPoint in{(quad.inner[0].x + quad.inner[1].x) / 2,
                              (quad.inner[0].z + quad.inner[1].z) / 2};
            const MapPoint off{mid.x + (mid.x - in.x) * 0.2f, mid.z + (mid.z - in.z) * 0.2f};
            EXPECT_TRUE(IsOnGround(layout, (mid.x + in.x) / 2, (mid.z + in.z) / 2, 0)) << "on the ground";
            EXPECT_FALSE(IsOnGround(layout, off.x, off.z, 0)) << "air beyond it";
            length += std::hypot(quad.edge[1].x - quad.edge[0].x, quad.edge[1].z - quad.edge[0].z);
        }
        EXPECT_GT(length, 10.0f);
    }
}

}  // namespace
}  // namespace bumpfall
