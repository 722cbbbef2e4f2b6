/*
 * Checks the state an agent writes for readers outside the program, by letting it fill a
 * StateWriter and reading the entries back by key, once with a path and once after the path is
 * dropped.
 */
#include "tests/platform/nav/NavScene.h"

#include "platform/core/StateWriter.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace {

using eng::StateWriter;

// Copies the entries out, because the writer ends with this call.
std::map<std::string, StateWriter::Value> stateOf(const eng::Component& c) {
    StateWriter out;
    c.writeState(out);
    return {out.entries().begin(), out.entries().end()};
}

class NavAgentState : public NavScene {
protected:
    void SetUp() override {
        load("Floor", [](eng::World& w) { floor(w); });
    }
};

// What a road check reads of an agent through the runner's state file.
TEST_F(NavAgentState, ReportsItsDestinationRemainingDistanceAndPath) {
    eng::NavAgent& a = agent({-5.f, 0.f, 0.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 0.f}));
    auto s = stateOf(a);
    // Checked first, since operator[] would quietly add a missing key, and std::get throws on a
    // value of another type.
    ASSERT_TRUE(s.count("destination") && s.count("remainingDistance") && s.count("hasPath"));
    EXPECT_EQ(std::get<glm::vec3>(s["destination"]), a.destination());
    EXPECT_NEAR(std::get<double>(s["remainingDistance"]), 10.0, 0.1);
    EXPECT_EQ(std::get<bool>(s["hasPath"]), true);
    EXPECT_EQ(std::get<std::string>(s["pathStatus"]), "complete");

    a.resetPath();
    s = stateOf(a);
    // The key is still written without a path, as exactly zero.
    EXPECT_EQ(std::get<double>(s["remainingDistance"]), 0.0);
    EXPECT_EQ(std::get<bool>(s["hasPath"]), false);
    EXPECT_EQ(std::get<std::string>(s["pathStatus"]), "none");
}

} // namespace
