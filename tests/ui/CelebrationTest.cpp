// The celebration of a won level: the winner's view by role and character index, the win UI three seconds
// later, skip once, and the no-thanks step's progress writes, once however often it is pressed.
#include "combat/CameraControl.h"
#include "flow/PrefKeys.h"
#include "tests/flow/LevelFixture.h"
#include "ui/CelebrationScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests call startLevel(), then build(), then show(). Saved keys are written before the step that
// reads them, and the role manager's indices are set after startLevel(), once there is a level to
// hold them.
class Celebration : public flow_test::LevelTest {
protected:
    // The celebration object as the win entry shows it: hidden until `show()`.
    void build(int humanBodies, int monsterBodies) {
        eng::GameObject& root = world.createObject("Celebration");
        // Hidden before the script is added, so the script's fields can be filled in before show()
        // turns it on.
        root.setActive(false);
        celebration = &root.addComponent<CelebrationScript>();
        celebration->Canvas = &world.createObject("Win UI", &root);
        celebration->humanWinCam = &world.createObject("Human Win Cam", &root);
        celebration->monsterWinCam = &world.createObject("Monster Win Cam", &root);
        for (int i = 0; i < humanBodies; ++i) {
            celebration->humanBodys.emplace_back(&world.createObject("Human " + std::to_string(i), &root));
        }
        for (int i = 0; i < monsterBodies; ++i) {
            celebration->monsterBodys.emplace_back(
                &world.createObject("Monster " + std::to_string(i), &root));
        }
        gs().CelebrationPrefab = {&root};
        gs().FakeLoadingHome = &world.createObject("Loading Home");
        // Starts hidden, so finding it active later proves that NoThanks() opened it.
        gs().FakeLoadingHome->setActive(false);
    }
    void show() {
        celebration->gameObject().setActive(true);
        // One frame lets the script choose its view before a test looks at it.
        world.frame();
    }
    // Returns the indices of the active bodies, in order. It reads each body's own flag, so a
    // hidden root would not alter the result.
    std::vector<int> shownBodies(const std::vector<eng::Ref<eng::GameObject>>& bodies) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->activeSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    // Null until build() has run; the world owns the component.
    CelebrationScript* celebration = nullptr;
};

TEST_F(Celebration, AMonsterWithoutAWornBodyShowsBodyZeroForAStraySavedIndex) {
    store().setInt(keys::PrefRole, 1);
    startLevel();
    // -1 stands for no worn body, and the saved 7 is past the five monsters built below, so
    // neither index is usable and body 0 must show.
    roles().currentMonsterIndex = -1;
    store().setInt(keys::SelectedMonsterIndex, 7);
    build(2, 5);
    show();
    EXPECT_EQ(shownBodies(celebration->monsterBodys), std::vector<int>{0});
    EXPECT_TRUE(shownBodies(celebration->humanBodys).empty());
    EXPECT_TRUE(celebration->monsterWinCam->activeSelf());
    EXPECT_FALSE(celebration->humanWinCam->activeSelf());
}

TEST_F(Celebration, AHumanShowsTheRoleManagersCurrentBodyFreezesThePlayerAndStopsTheGates) {
    setup.humans = 3;
    startLevel();
    // The manager's 2 and the saved 1 differ on purpose: the body shown tells which of them was
    // used.
    roles().currentHumanIndex = 2;
    store().setInt(keys::SelectedHumanIndex, 1);
    build(3, 2);
    show();
    EXPECT_EQ(shownBodies(celebration->humanBodys), std::vector<int>{2});
    EXPECT_TRUE(celebration->humanWinCam->activeSelf());
    EXPECT_FALSE(celebration->monsterWinCam->activeSelf());
    EXPECT_FALSE(gs().PlayerScr->CameraControlComponent->WeaponCamera->activeSelf());
    // Right after the start the win UI is still hidden, and the flag that Skip() clears is set.
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    EXPECT_TRUE(celebration->flag);
}

TEST_F(Celebration, TheWinUiShowsThreeSecondsLaterAndSkipWorksOnce) {
    startLevel();
    build(2, 2);
    show();
    // Stops just short of the three seconds; the next step of 0.2 carries the time past them.
    world.step(2.9);
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    world.step(0.2);
    EXPECT_TRUE(celebration->Canvas->activeSelf());

    eng::GameObject& panel = world.createObject("Win Panel");
    panel.setActive(false);
    gs().winPanel = &panel;
    celebration->Skip();
    EXPECT_FALSE(celebration->Canvas->activeSelf());
    EXPECT_TRUE(panel.activeSelf()) << "the result panel opens";
    EXPECT_FALSE(celebration->flag);
    // Closed by hand so that a second Skip() which still acted would be seen opening it again.
    panel.setActive(false);
    celebration->Skip();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(Celebration, NoThanksWritesTheProgressOnceAndOpensTheMenuLoading) {
    store().setInt(keys::Level, 4);
    store().setInt(keys::HideLevel, 3);
    startLevel();
    build(2, 2);
    show();
    celebration->NoThanks();
    // The second press must change nothing: Level goes from 4 to 5 and HideLevel from 3 to 4,
    // where counting twice would give 6 and 5.
    celebration->NoThanks();
    EXPECT_EQ(store().getInt(keys::ModePanel, 0), 1);
    EXPECT_EQ(store().getInt(keys::Level, 0), 5);
    EXPECT_EQ(store().getInt(keys::HideLevel, 0), 4);
    // The level was played in the other role, so the seek counter must not even be created.
    EXPECT_FALSE(store().hasKey(keys::SeekLevel));
    EXPECT_TRUE(gs().FakeLoadingHome->activeSelf());
}

} // namespace
