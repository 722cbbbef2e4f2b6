/*
 * Checks the navigation mesh from the bottom up: the triangles handed to it, what gets a floor
 * when a scene is loaded, when the mesh is built again, and the answers to sampling and path
 * queries. Tests put a scene together from a few boxes and query nav() straight away, running a
 * frame first where a queued load, an unload or a destroy has to take effect. The log and the
 * generation number show how many builds a change cost. The last part uses a door to check that a
 * collider changed after the load opens and closes the way.
 */
#include "tests/platform/nav/NavScene.h"

#include "platform/math/Mathf.h"
#include "platform/nav/NavGeometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

using eng::NavArea;
using eng::NavGeometry;
using eng::NavHit;
using eng::NavPath;
using eng::NavPathStatus;

namespace {

// ---------------------------------------------------------------- box triangles

struct Pose {
    const char* name;
    glm::mat4 toWorld;
};

void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

class NavBoxWinding : public testing::TestWithParam<Pose> {};

// Recast takes a face as floor only when it winds to an upward normal; every face must wind outwards,
// whatever the rotation, and a mirroring scale must not turn the box inside out.
TEST_P(NavBoxWinding, EveryFaceWindsOutwards) {
    NavGeometry g;
    const glm::vec3 center(0.5f, 1.f, -2.f);
    g.addBox(GetParam().toWorld, center, {2.f, 1.f, 3.f}, NavGeometry::Kind::Walkable);
    ASSERT_EQ(g.triangleCount(), 12u);
    // A box is convex, so an outward normal points the same way as the step from the centre to the
    // triangle's middle, and the dot product is positive. A face wound the wrong way gives a
    // negative one. The centre goes through the same matrix as the box, or the moved pose would be
    // compared against the wrong point.
    const glm::vec3 mid = glm::vec3(GetParam().toWorld * glm::vec4(center, 1.f));
    int upward = 0;
    for (std::size_t t = 0; t < g.triangleCount(); ++t) {
        const glm::vec3 a = g.vertices()[static_cast<std::size_t>(g.indices()[3 * t])];
        const glm::vec3 b = g.vertices()[static_cast<std::size_t>(g.indices()[3 * t + 1])];
        const glm::vec3 c = g.vertices()[static_cast<std::size_t>(g.indices()[3 * t + 2])];
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.f - mid), 0.f) << "triangle " << t;
        // This line needs unit length; the sign test above does not. The limit 0.99 leaves room
        // for rounding after a rotation.
        upward += glm::normalize(n).y > 0.99f ? 1 : 0;
    }
    EXPECT_EQ(upward, 2); // the top, and only the top, faces up
}

const glm::mat4 kIdentity(1.f);
// The mirrored pose scales x by -1, which reverses the winding of each triangle unless the order
// of its corners is swapped. The half turn about x makes the old underside the face that must
// count as the top.
INSTANTIATE_TEST_SUITE_P(
    Poses, NavBoxWinding,
    testing::Values(Pose{"plain", kIdentity},
                    Pose{"turned", glm::rotate(kIdentity, glm::radians(37.f), glm::vec3(0.f, 1.f, 0.f))},
                    Pose{"mirrored", glm::scale(kIdentity, glm::vec3(-1.f, 1.f, 1.f))},
                    Pose{"upsideDown", glm::rotate(kIdentity, glm::radians(180.f), glm::vec3(1.f, 0.f, 0.f))},
                    Pose{"moved", glm::translate(kIdentity, glm::vec3(4.f, -3.f, 9.f))}),
    [](const testing::TestParamInfo<Pose>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- building

class NavBuild : public NavScene {};

TEST_F(NavBuild, ASceneWithNoWalkableGeometryHasNoMeshAndSamplingFails) {
    load("Empty", [](eng::World& w) {
        box(w, "Crate", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, NavArea::Obstacle);
        box(w, "Plain", {3.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, NavArea::None);
    });
    EXPECT_FALSE(nav().hasMesh());
    NavHit hit;
    // A reach of 100 takes in both boxes, so the miss comes from the lack of walkable ground and
    // not from the distance.
    EXPECT_FALSE(nav().samplePosition({0.f, 0.f, 0.f}, 100.f, hit));
    EXPECT_FALSE(hit.hit);
    NavPath path;
    EXPECT_FALSE(nav().calculatePath({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(log.containsPart("no walkable geometry"));
}

TEST_F(NavBuild, ObstacleTopsCarryNoFloorWhileWalkableTopsDo) {
    load("Blocks", [](eng::World& w) {
        floor(w);
        // Both blocks are centred at y = 1 and are 2 high, so their tops lie at y = 2. The crate
        // covers x from -6 to -2; its middle is 2 away from the nearest open floor, out of reach
        // for the 0.5 used below.
        box(w, "Crate", {-4.f, 1.f, 0.f}, {4.f, 2.f, 4.f}, NavArea::Obstacle);
        box(w, "Stage", {4.f, 1.f, 0.f}, {4.f, 2.f, 4.f}, NavArea::Walkable);
    });
    NavHit hit;
    EXPECT_FALSE(nav().samplePosition({-4.f, 2.f, 0.f}, 0.5f, hit)) << "floor on top of an obstacle";
    EXPECT_FALSE(nav().samplePosition({-4.f, 0.f, 0.f}, 0.5f, hit)) << "floor under an obstacle";
    EXPECT_TRUE(nav().samplePosition({4.f, 2.f, 0.f}, 0.5f, hit)) << "no floor on a walkable top";
    EXPECT_NEAR(hit.position.y, 2.f, 0.2f);
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 7.f}, 0.5f, hit)) << "no floor beside them";
}

TEST_F(NavBuild, TriggersAndHiddenOrDisabledCollidersAreLeftOut) {
    load("Skipped", [](eng::World& w) {
        // box hands back the collider, so the flag is set while the scene's objects are still
        // being made. There is no floor() here: a hit at x = -6, 0 or 6 could come from the
        // skipped box alone.
        box(w, "Trigger", {-6.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, NavArea::Walkable).isTrigger = true;
        box(w, "Hidden", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, NavArea::Walkable).gameObject().setActive(false);
        box(w, "Off", {6.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, NavArea::Walkable).setEnabled(false);
        box(w, "Kept", {0.f, -0.5f, 8.f}, {4.f, 1.f, 4.f}, NavArea::Walkable);
    });
    NavHit hit;
    for (float x : {-6.f, 0.f, 6.f}) {
        EXPECT_FALSE(nav().samplePosition({x, 0.f, 0.f}, 0.5f, hit)) << x;
    }
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 8.f}, 0.5f, hit));
}

// The mesh keeps the agent radius from a ledge, plus up to one voxel (a third of the radius) that Recast
// drops at the edge itself.
void expectEdgeFor(float radius, float edgeX) {
    // With a floor half size of 10 and a radius of 0.5 the edge may lie between 9.32 and 9.51;
    // with a radius of 1.5, between 7.99 and 8.51. The 0.01 at either end takes up rounding.
    EXPECT_LE(edgeX, NavScene::kFloorHalf - radius + 0.01f);
    EXPECT_GE(edgeX, NavScene::kFloorHalf - radius - radius / 3.f - 0.01f);
}

TEST_F(NavBuild, TheAgentRadiusOfTheSceneSettingsKeepsTheMeshFromTheEdges) {
    load("Default", [](eng::World& w) { floor(w); });
    NavHit hit;
    // Sampling from x = 12, beyond the floor, returns the nearest mesh point, which is its edge.
    // The reach of 5 also does for the wide agent, whose edge is about 4 away.
    ASSERT_TRUE(nav().samplePosition({12.f, 0.f, 0.f}, 5.f, hit));
    expectEdgeFor(0.5f, hit.position.x);

    load("Wide", [](eng::World& w) {
        floor(w);
        auto& s = w.createObject("Navigation").addComponent<eng::NavSettings>();
        s.agentRadius = 1.5f;
    });
    EXPECT_FLOAT_EQ(nav().agentShape().radius, 1.5f);
    ASSERT_TRUE(nav().samplePosition({12.f, 0.f, 0.f}, 5.f, hit));
    expectEdgeFor(1.5f, hit.position.x);

    load("Broken", [](eng::World& w) {
        floor(w);
        // One bad value does not cost the scene its mesh: the settings are logged and the shape
        // ends up with a height of 2.
        w.createObject("Navigation").addComponent<eng::NavSettings>().agentHeight = -2.f;
    });
    EXPECT_TRUE(log.containsPart("NavSettings on 'Navigation': radius 0.5, height -2"));
    EXPECT_FLOAT_EQ(nav().agentShape().height, 2.f);
    EXPECT_TRUE(nav().hasMesh());
}

TEST_F(NavBuild, AFloorWoundDownwardIsNoFloor) {
    NavGeometry g;
    // Seen from a, the edges to b and c are (10, 0, 0) and (10, 0, 10); their cross product is (0,
    // -100, 0), which points down. Swapping the last two corners, as the second half does, turns
    // it up.
    const glm::vec3 a(-5.f, 0.f, -5.f), b(5.f, 0.f, -5.f), c(5.f, 0.f, 5.f), d(-5.f, 0.f, 5.f);
    g.addTriangle(a, b, c, NavGeometry::Kind::Walkable); // normal -y
    g.addTriangle(a, c, d, NavGeometry::Kind::Walkable);
    EXPECT_FALSE(eng::NavTiles::build(g, {}, 0));
    EXPECT_TRUE(log.containsPart("leaves no floor"));

    NavGeometry up;
    up.addTriangle(a, c, b, NavGeometry::Kind::Walkable);
    up.addTriangle(a, d, c, NavGeometry::Kind::Walkable);
    EXPECT_TRUE(eng::NavTiles::build(up, {}, 0));
}

// ---------------------------------------------------------------- scenes

class NavScenes : public NavScene {};

TEST_F(NavScenes, TheMeshCoversEveryLoadedSceneAndFollowsLoadsAndUnloads) {
    world.registerScene("Base", [](eng::World& w) { floor(w); });
    world.registerScene("Annex", [](eng::World& w) {
        // The annex spans x = 35 to 45 and the base ends at x = 10, so a sample with a reach of
        // 0.5 at x = 40 or x = 0 can be answered by one scene alone.
        box(w, "AnnexFloor", {40.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, NavArea::Walkable);
    });
    world.loadSceneNow("Base");
    NavHit hit;
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));
    EXPECT_FALSE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));

    world.loadScene("Annex", eng::LoadMode::Additive); // takes effect at the end of the frame
    EXPECT_FALSE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));
    world.frame();
    EXPECT_TRUE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));

    world.unloadScene("Annex");
    world.frame();
    EXPECT_FALSE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));

    world.loadSceneNow("Annex"); // single: the base goes
    EXPECT_FALSE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));
    EXPECT_TRUE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));
}

// A level and the scene it loads beside it in the same frame cost one build, with its line in the log, and
// the frames after it none.
TEST_F(NavScenes, ScenesLoadedTogetherBuildTheMeshOnce) {
    world.registerScene("Level", [](eng::World& w) {
        floor(w);
        w.loadScene("Annex", eng::LoadMode::Additive);
    });
    world.registerScene("Annex", [](eng::World& w) {
        box(w, "AnnexFloor", {40.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, NavArea::Walkable);
    });
    const std::uint32_t before = nav().generation();
    world.loadScene("Level");
    world.frame();
    world.frame();
    NavHit hit;
    EXPECT_TRUE(nav().samplePosition({40.f, 0.f, 0.f}, 0.5f, hit));
    // One more frame after the mesh has been used: a build put off until now would raise the count
    // to 2.
    world.frame();
    EXPECT_EQ(nav().generation() - before, 1u);
    const auto built =
        std::count_if(log.lines().begin(), log.lines().end(), [](const eng::LogCapture::Line& l) {
            return l.text.find("NavMesh: built from") != std::string::npos;
        });
    EXPECT_EQ(built, 1);
}

// A scene loaded beside a level that already has its mesh builds it again only when it changes what the mesh
// is built from: scenery with nothing marked for navigation costs no build.
struct SceneryCase {
    const char* name;
    void (*build)(eng::World&);
    int builds; // after the level's own
};

void PrintTo(const SceneryCase& c, std::ostream* os) {
    *os << c.name;
}

class NavScenery : public NavScene, public testing::WithParamInterface<SceneryCase> {
public:
    static void nothingMarked(eng::World& w) {
        // One object with no collider added and one whose collider is marked None: neither adds to
        // what the mesh is made from.
        w.createObject("Lamp");
        box(w, "Crate", {3.f, 0.5f, 3.f}, {1.f, 1.f, 1.f}, NavArea::None);
    }
    static void aWalkableFloor(eng::World& w) {
        box(w, "Jetty", {30.f, -0.5f, 0.f}, {6.f, 1.f, 6.f}, NavArea::Walkable);
    }
    static void anotherAgentShape(eng::World& w) {
        // Adds no geometry. The radius alone calls for a new build, since it decides how far the
        // mesh keeps from edges.
        w.createObject("Navigation").addComponent<eng::NavSettings>().agentRadius = 0.3f;
    }
};

TEST_P(NavScenery, ALaterSceneBuildsTheMeshAgainOnlyWhenItChangesIt) {
    world.registerScene("Scenery", GetParam().build);
    load("Level", [](eng::World& w) { floor(w); });
    NavHit hit;
    ASSERT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));
    // The level's own build writes the same line, so the log is emptied once the level's mesh has
    // proved to be there. What is counted later belongs to the scenery.
    log.clear();
    world.loadScene("Scenery", eng::LoadMode::Additive);
    world.frame();
    world.frame();
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));
    const auto built =
        std::count_if(log.lines().begin(), log.lines().end(), [](const eng::LogCapture::Line& l) {
            return l.text.find("NavMesh: built from") != std::string::npos;
        });
    EXPECT_EQ(built, GetParam().builds);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavScenery,
                         testing::Values(SceneryCase{"nothingMarked", &NavScenery::nothingMarked, 0},
                                         SceneryCase{"aWalkableFloor", &NavScenery::aWalkableFloor, 1},
                                         SceneryCase{"anotherAgentShape", &NavScenery::anotherAgentShape, 1}),
                         [](const testing::TestParamInfo<SceneryCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(NavScenes, DestroyingAWalkableColliderTakesItsFloorAway) {
    load("Two", [](eng::World& w) {
        floor(w);
        box(w, "Raft", {30.f, -0.5f, 0.f}, {6.f, 1.f, 6.f}, NavArea::Walkable);
    });
    NavHit hit;
    ASSERT_TRUE(nav().samplePosition({30.f, 0.f, 0.f}, 0.5f, hit));
    // No rebuild is asked for by hand: after the destroy and one frame the mesh must have followed
    // the loss of the collider by itself.
    world.destroy(*world.find("Raft"));
    world.frame();
    EXPECT_FALSE(nav().samplePosition({30.f, 0.f, 0.f}, 0.5f, hit));
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 0.5f, hit));
}

// ---------------------------------------------------------------- sampling

struct SampleCase {
    const char* name;
    glm::vec3 source;
    float maxDistance;
    bool found;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

class NavSampling : public NavScene, public testing::WithParamInterface<SampleCase> {};

TEST_P(NavSampling, TheRealDistanceDecides) {
    load("Floor", [](eng::World& w) { floor(w); });
    const SampleCase& c = GetParam();
    NavHit hit;
    EXPECT_EQ(nav().samplePosition(c.source, c.maxDistance, hit), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
        EXPECT_LE(hit.distance, c.maxDistance);
        // The distance is measured in three dimensions, height included: a source 0.8 above the
        // floor is found with a reach of 1, at a distance near 0.8.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.source), 1e-4f);
        EXPECT_EQ(hit.mask, 1);
    } else {
        // A miss reports infinity rather than 0, so code that keeps the nearest of several samples
        // cannot mistake it for a perfect hit.
        EXPECT_EQ(hit.distance, eng::math::Infinity);
    }
}

// The negative reach is tried at the same point on the floor where a reach of 0.1 succeeds, so the
// refusal is due to the sign alone.
INSTANTIATE_TEST_SUITE_P(Cases, NavSampling,
                         testing::Values(SampleCase{"onTheFloor", {2.f, 0.f, 3.f}, 0.1f, true},
                                         SampleCase{"above", {2.f, 0.8f, 3.f}, 1.f, true},
                                         SampleCase{"tooHigh", {2.f, 5.f, 3.f}, 2.f, false},
                                         SampleCase{"farAway", {60.f, 0.f, 0.f}, 5.f, false},
                                         SampleCase{"negativeRadius", {2.f, 0.f, 3.f}, -1.f, false}),
                         [](const testing::TestParamInfo<SampleCase>& p) {
                             return std::string(p.param.name);
                         });

// Off the floor's edge by 0.6 m and 0.6 m up, the mesh lies inside a search box of half size 0.7 but 0.85 m
// away: the box finds it, the radius must not.
TEST_F(NavScene, SamplingChecksTheTrueDistanceNotTheSearchBox) {
    load("Floor", [](eng::World& w) { floor(w); });
    NavHit edge;
    // The exact edge depends on how the voxels fall, so it is looked up first and the source is
    // offset from it rather than from a fixed coordinate.
    ASSERT_TRUE(nav().samplePosition({12.f, 0.f, 0.f}, 5.f, edge));
    const glm::vec3 source = edge.position + glm::vec3(0.6f, 0.6f, 0.f);
    NavHit hit;
    EXPECT_FALSE(nav().samplePosition(source, 0.7f, hit));
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(nav().samplePosition(source, 0.9f, hit));
    EXPECT_NEAR(hit.distance, std::sqrt(0.72f), 0.02f);
}

TEST_F(NavScene, SamplingWithAnEmptyAreaMaskFindsNothing) {
    load("Floor", [](eng::World& w) { floor(w); });
    NavHit hit;
    EXPECT_FALSE(nav().samplePosition({0.f, 0.f, 0.f}, 1.f, hit, 0));
    EXPECT_TRUE(nav().samplePosition({0.f, 0.f, 0.f}, 1.f, hit, 1));
}

// ---------------------------------------------------------------- paths

class NavPaths : public NavScene {};

// Every step of a path that crosses the wall's line must pass beyond one of its ends.
void expectAroundTheWall(const std::vector<glm::vec3>& corners) {
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1], b = corners[i];
        // Both ends on one side means no crossing. The check also protects the division below:
        // past this point the two x values differ, so the divisor cannot be 0.
        if ((a.x < 0.f) == (b.x < 0.f)) {
            continue;
        }
        // The z at which the segment meets x = 0, by linear interpolation. From x = -1, z = -6 to
        // x = 1, z = -7 it gives -6 + (-1) * 1 / 2 = -6.5, beyond the wall's end at 6. A segment
        // straight along z = 0 gives 0 and fails.
        const float z = a.z + (b.z - a.z) * (0.f - a.x) / (b.x - a.x);
        EXPECT_GT(std::abs(z), 6.f) << "segment " << i << " crosses the wall";
    }
}

TEST_F(NavPaths, APathGoesAroundAWall) {
    load("Walled", [](eng::World& w) {
        floor(w);
        wall(w);
    });
    NavPath path;
    ASSERT_TRUE(nav().calculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 5.f, 0.05f);
    expectAroundTheWall(path.corners);
    // Around an end 6.5 m out (wall end plus the agent radius): at least twice the hypotenuse.
    EXPECT_GT(path.length(), 2.f * std::sqrt(25.f + 6.5f * 6.5f) - 0.2f);
}

TEST_F(NavPaths, AnUnreachableEndGivesAPartialPathToTheNearestPoint) {
    load("Island", [](eng::World& w) {
        floor(w);
        box(w, "Island", {20.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, NavArea::Walkable);
    });
    NavPath path;
    // A partial path still counts as success for the return value; the status tells that the end
    // was not reached. The island starts at x = 18, well clear of the floor's end at x = 10.
    ASSERT_TRUE(nav().calculatePath({0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    expectEdgeFor(0.5f, path.corners.back().x);
    EXPECT_NEAR(path.corners.back().z, 0.f, 0.15f);
}

TEST_F(NavPaths, EndsFarFromTheMeshGiveNoPath) {
    load("Floor", [](eng::World& w) { floor(w); });
    NavPath path;
    // Old content on purpose: a failed call must empty the corners, or a caller reusing the path
    // would follow the previous ones.
    path.corners.push_back({1.f, 2.f, 3.f});
    EXPECT_FALSE(nav().calculatePath({0.f, 0.f, 0.f}, {0.f, 30.f, 0.f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(nav().calculatePath({50.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, path));
}

// ---------------------------------------------------------------- doors

// A wall across the whole floor at x = 0 with a 2 m doorway at z = 0, closed by a door; the way from -x to +x
// is only through it.
class NavDoor : public NavScene {
protected:
    void SetUp() override {
        load("Doorway", [](eng::World& w) {
            floor(w);
            // The walls fill z = -10 to -1 and z = 1 to 10, and the door closes the rest. With the
            // radius of 0.5 taken off either side, the open doorway leaves a way about one metre
            // wide.
            box(w, "WallSouth", {0.f, 1.f, -5.5f}, {1.f, 2.f, 9.f}, NavArea::Obstacle);
            box(w, "WallNorth", {0.f, 1.f, 5.5f}, {1.f, 2.f, 9.f}, NavArea::Obstacle);
            box(w, "Door", {0.f, 1.f, 0.f}, {1.f, 2.f, 2.f}, NavArea::Obstacle);
        });
        door = world.find("Door")->getComponent<eng::BoxCollider>();
    }
    // Plans afresh at each call and runs no frame. The returned bool is left out because it is
    // true for a partial path too, and the status is what the door tests compare.
    NavPathStatus through() {
        NavPath path;
        nav().calculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path);
        return path.status;
    }
    eng::BoxCollider* door = nullptr;
};

struct DoorCase {
    const char* name;
    std::function<void(eng::BoxCollider&, bool open)> set;
};

void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << c.name;
}

class NavDoors : public NavDoor, public testing::WithParamInterface<DoorCase> {};

// The next path asked for sees the door as it is now, with no frame in between, both ways.
TEST_P(NavDoors, ADoorThatOpensLetsPathsThroughAndClosedAgainStopsThem) {
    // Closed means Partial, not Invalid: the start is on the mesh and a path leads up to the door.
    ASSERT_EQ(through(), NavPathStatus::Partial);
    GetParam().set(*door, true);
    EXPECT_EQ(through(), NavPathStatus::Complete);
    GetParam().set(*door, false);
    EXPECT_EQ(through(), NavPathStatus::Partial);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NavDoors,
    testing::Values(DoorCase{"hidden",
                             [](eng::BoxCollider& d, bool open) { d.gameObject().setActive(!open); }},
                    DoorCase{"disabled", [](eng::BoxCollider& d, bool open) { d.setEnabled(!open); }},
                    DoorCase{"slidIntoTheWall",
                             [](eng::BoxCollider& d, bool open) {
                                 // Slid by 2.5 the door covers z = 1.5 to 3.5, wholly within the
                                 // north wall, so the opening is clear and nothing else is newly
                                 // blocked.
                                 d.transform().setPosition({0.f, 1.f, open ? 2.5f : 0.f});
                             }},
                    DoorCase{"parentMoved",
                             [](eng::BoxCollider& d, bool open) {
                                 eng::GameObject& frame = d.gameObject().world().createObject("Frame");
                                 if (open) {
                                     // Parented first and carried afterwards: moving the frame
                                     // leaves the door's own local pose as it was, so the change
                                     // has to be noticed through the parent.
                                     d.transform().setParent(&frame.transform());
                                     frame.transform().setPosition({0.f, 0.f, 2.5f});
                                 } else {
                                     d.transform().setParent(nullptr);
                                     d.transform().setPosition({0.f, 1.f, 0.f});
                                 }
                             }}),
    [](const testing::TestParamInfo<DoorCase>& p) { return std::string(p.param.name); });

// The door is the tile cache's once it moves: each move after that changes only the tiles under it, with no
// whole build (which would drop the cache's obstacles), and paths follow it both ways.
TEST_F(NavDoor, AMovingDoorStaysInTheTileCache) {
    ASSERT_EQ(through(), NavPathStatus::Partial);
    EXPECT_EQ(nav().obstacleCount(), 0u) << "built into the tiles at the load";
    // Three rounds show that the obstacle is replaced at each move: adding one per move would make
    // 6 after the last round rather than 1.
    for (int step = 0; step < 3; ++step) {
        door->transform().setPosition({0.f, 1.f, 2.5f});
        EXPECT_EQ(through(), NavPathStatus::Complete) << step;
        door->transform().setPosition({0.f, 1.f, 0.f});
        EXPECT_EQ(through(), NavPathStatus::Partial) << step;
        EXPECT_EQ(nav().obstacleCount(), 1u) << step;
    }
}

// An agent waiting at the closed door walks through once it opens, and then arrives.
TEST_F(NavDoor, AnAgentWaitingAtTheDoorGoesThroughWhenItOpens) {
    eng::NavAgent& a = agent({-5.f, 0.f, 0.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 0.f}));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
    world.step(3.0);
    // The closed door's face is at x = -0.5 and the radius keeps the agent 0.5 from it, so it
    // waits near x = -1.
    EXPECT_LT(a.transform().position().x, -0.9f);
    door->gameObject().setActive(false);
    world.step(3.0);
    // No destination is given after the door opens. The agent has to keep the goal it was first
    // asked for and plan to it again by itself, where before its path ended at the door.
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(a.transform().position().x, 5.f, 0.05f);
}

} // namespace
