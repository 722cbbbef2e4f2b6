// The win cutscene: the human body it shows by the role manager's index or the saved one, nothing in the
// Monster role, and its form that reads the saved role.
#include "flow/PlayerWin.h"
#include "flow/SkipLevel.h"
#include "tests/flow/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flow_test {
namespace {

// Builds a cutscene on top of a started level. The component does its work when its object is
// activated, so a test prepares the indices or the saved role first, then activates the object and
// compares which bodies are shown.
class PlayerWinTest : public LevelTest {
protected:
    PlayerWin& cutscene(int bodies) {
        eng::GameObject& obj = world.createObject("Win Cutscene");
        // Hidden before the component is added; otherwise it would be activated while its body
        // list and camera are still unset.
        obj.setActive(false);
        auto& win = obj.addComponent<PlayerWin>();
        for (int i = 0; i < bodies; ++i) {
            eng::GameObject& body = world.createObject("Body " + std::to_string(i), &obj);
            // Bodies start hidden, so one found active was shown by the cutscene.
            body.setActive(false);
            win.humanBodys.emplace_back(&body);
        }
        win.humanWinCam = &world.createObject("Win Cam", &obj);
        return win;
    }
    // Returns the indices of all active bodies, so a comparison also catches a second body shown
    // by mistake.
    static std::vector<int> shown(const PlayerWin& win) {
        std::vector<int> out;
        for (std::size_t i = 0; i < win.humanBodys.size(); ++i) {
            if (win.humanBodys[i]->activeSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }
};

TEST_F(PlayerWinTest, AHumanWithNoCurrentOrSavedIndexShowsTheFirstBody) {
    startLevel();
    // Set after startLevel, which picks an index of its own; -1 stands for none.
    roles().currentHumanIndex = -1;
    PlayerWin& win = cutscene(2);
    win.gameObject().setActive(true);
    EXPECT_EQ(shown(win), std::vector<int>{0});
    EXPECT_TRUE(win.humanWinCam->activeSelf());
}

TEST_F(PlayerWinTest, TheSavedIndexServesWhenTheRoleManagerHasNoneAndAStrayOneFallsBackToZero) {
    startLevel();
    roles().currentHumanIndex = -1;
    // With two bodies, saved index 1 is in range and used as it is, while 5 is past the end and
    // gives body 0.
    for (const auto& [saved, body] : {std::pair{1, 1}, std::pair{5, 0}}) {
        store().setInt(keys::SelectedHumanIndex, saved);
        PlayerWin& win = cutscene(2);
        win.gameObject().setActive(true);
        EXPECT_EQ(shown(win), std::vector<int>{body}) << "saved " << saved;
        // Removes this cutscene before the next pass builds another with the same names.
        world.destroy(win.gameObject());
    }
}

TEST_F(PlayerWinTest, TheMonsterRoleShowsNothingAndTheSavedRoleFormHidesTheCamera) {
    store().setInt(keys::PrefRole, 1);
    startLevel();
    PlayerWin& win = cutscene(2);
    // The helper leaves the camera on, so it is turned off here to show that activation in this
    // role does not switch it on.
    win.humanWinCam->setActive(false);
    win.gameObject().setActive(true);
    EXPECT_TRUE(shown(win).empty());
    EXPECT_FALSE(win.humanWinCam->activeSelf());

    win.humanWinCam->setActive(true);
    win.DeterminWinerOnPlayerRole();
    EXPECT_FALSE(win.humanWinCam->activeSelf());
    // The level still runs in the Monster role; only the saved value changes, which shows that
    // this method goes by the store.
    store().setInt(keys::PrefRole, 0);
    win.DeterminWinerOnPlayerRole();
    EXPECT_TRUE(win.humanWinCam->activeSelf());
    EXPECT_EQ(shown(win), std::vector<int>{0});
}

TEST_F(PlayerWinTest, TheSkipButtonMovesOnAsNextDoes) {
    startLevel();
    gs().dummyVal = 19;
    gs().FakeLoadingGame = &world.createObject("Loading Game");
    gs().FakeLoadingGame->setActive(false);
    auto& skip = world.createObject("Skip").addComponent<SkipLevel>();
    // The method is found by its text name, so renaming it would fail here at run time, not when
    // compiling.
    EXPECT_TRUE(skip.callMethod("FunctionCall"));
    EXPECT_TRUE(gs().FakeLoadingGame->activeSelf());
    // Energy was never saved, so it counts as 0 and moving on takes one: 0 - 1 is stored as -1,
    // with no floor at zero.
    EXPECT_EQ(store().getInt(keys::Energy, 0), -1);
}

} // namespace
} // namespace flow_test
