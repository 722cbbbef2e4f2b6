// The runner plays the chase road in the chase scene: the ape's chase, the freeze and release from the
// canvas, the one strike and the fail panel 3 s later, and the two hider walkers' progress along their
// routes.
#include "scenes/ChaseScene.h"
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using e2e::component;
using e2e::shown;
using nlohmann::json;

// Each test sees a single state, the one the runner reports when play stops, so the seconds handed
// to play choose the moment checked: 0.5 before the freeze, 1.5 during it, 10 once the fail panel
// is up.
class ChaseRoad : public e2e::RunnerScratch, public ::testing::WithParamInterface<unsigned> {
protected:
    json play(const std::string& seconds) {
        return playRoad({scenes::kChaseScene, "chase.txt", seconds}, GetParam());
    }
};

TEST_P(ChaseRoad, TheApeChasesFromItsFirstFrame) {
    const json s = play("0.5");
    EXPECT_EQ(component(s, "Vorkel", "ScaryVorkelAI")["chasing"], true);
    const json c = component(s, "Vorkel Game Manager", "VorkelGameManagerConnector");
    EXPECT_EQ(c["danger"], true);
    EXPECT_EQ(c["chaseMusic"], true);
    EXPECT_EQ(c["playerDead"], false);
    EXPECT_TRUE(shown(s, "Chase Canvas/Chase Hint"));
}

TEST_P(ChaseRoad, TheFreezeButtonEndsTheDangerAndTheMusic) {
    const json s = play("1.5");
    const json ape = component(s, "Vorkel", "ScaryVorkelAI");
    EXPECT_EQ(ape["frozen"], true);
    EXPECT_EQ(ape["chasing"], false);
    const json c = component(s, "Vorkel Game Manager", "VorkelGameManagerConnector");
    EXPECT_EQ(c["danger"], false);
    EXPECT_EQ(c["chaseMusic"], false);
}

TEST_P(ChaseRoad, AfterTheReleaseOneStrikeKillsThePlayerAndTheFailPanelFollows) {
    const json s = play("10");
    const json ape = component(s, "Vorkel", "ScaryVorkelAI");
    EXPECT_EQ(ape["frozen"], false);
    EXPECT_EQ(ape["struck"], true);
    // nextAttack is taken to lie one second past the blow, so a value of 5.2 means a strike at 4.2
    // and a panel expected at 7.2.
    const double struckAt = ape["nextAttack"].get<double>() - 1.0;
    EXPECT_GT(struckAt, 3.5) << "the freeze held it for a second";
    EXPECT_LT(struckAt, 6.0);
    const json c = component(s, "Vorkel Game Manager", "VorkelGameManagerConnector");
    EXPECT_EQ(c["playerDead"], true);
    // The freeze clears both flags, but death stops the music alone.
    EXPECT_EQ(c["danger"], true) << "the overlay stays on over the dead player";
    EXPECT_EQ(c["chaseMusic"], false);
    EXPECT_EQ(c["failPanel"], true);
    EXPECT_TRUE(shown(s, "Player Death Mesh"));
    EXPECT_EQ(s["timeScale"], 0.0) << "the fail panel holds time";
    // With the time scale at 0 the game clock stands still, so the final gameTime is also the
    // moment the panel opened. The strike bounds put it between 6.5 and 9 s, inside the 10 s
    // played and past the hint's 5 s.
    EXPECT_NEAR(s["gameTime"].get<double>(), struckAt + 3.0, 0.05)
        << "opened 3 s of game time after the blow";
    EXPECT_FALSE(shown(s, "Chase Canvas/Chase Hint")) << "the hint hid itself after 5 s";
}

TEST_P(ChaseRoad, TheHiderWalkersFollowTheirRoutes) {
    const json s = play("10");
    const json a = component(s, "Hider Walker A", "SimpleHiderAI");
    EXPECT_EQ(a["waypoints"], 4);
    EXPECT_GE(a["index"].get<int>(), 1) << "the looping walker has moved on from its first point";
    const json b = component(s, "Hider Walker B", "SimpleHiderAI");
    EXPECT_EQ(b["waypoints"], 2);
    // The points are numbered 0 and 1, so 2 is one past the end, and the exact match shows that
    // the index stops there.
    EXPECT_EQ(b["index"], 2) << "past its last point without loop";
    EXPECT_EQ(b["moving"], false);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChaseRoad, e2e::roadSeeds());

} // namespace
