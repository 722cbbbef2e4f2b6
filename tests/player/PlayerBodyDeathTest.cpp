/*
 * Follows a death from the killing hit to the revive, then checks which body the death view shows.
 * The hit does its visible steps at once: level failed, HUD and weapons hidden, death view shown;
 * the sound and the clean-up come from a delayed call some 2.3 s of game time later. FailRoadProbe
 * calls Die again from inside the show, so the DeathTest cases run with that re-entry in place.
 * DeathViewTest leaves the dying out and switches the view on by hand, with the saved role and the
 * worn or saved index set beforehand.
 */
#include "tests/player/FPSPlayerFixture.h"

#include "platform/physics/Rigidbody.h"

namespace {

// Stands in for the level's fail road: showing the death view calls the body's Die again, from inside the
// show, as the Human role's road does.
class FailRoadProbe : public eng::Component {
    ENG_CLASS(FailRoadProbe, eng::Component)
public:
    eng::Ref<FPSPlayer> body;
    int runs = 0;
    // Runs when the death view turns active, so runs counts how often the view was really shown.
    // It counts before calling Die, which keeps a nested show visible in the number.
    void onEnable() override {
        ++runs;
        if (body) {
            body->Die();
        }
    }
};

class DeathTest : public BodyTest {
protected:
    void SetUp() override {
        startBody();
        level = &makeLevel();
        round = &makeRound();
        view = &hidden("Death View");
        // The view is still hidden, so the probe does not run until a death shows it, by which
        // time its body is set.
        probe = &view->addComponent<FailRoadProbe>();
        probe->body = fps;
        fps->deathCutscene = view;
        hud = &world.createObject("Gameplay HUD");
        fps->gameplayUi = {hud};
        // An inventory that is never started: only its weapon order matters here.
        PlayerWeapons& inventory = hidden("Inventory").addComponent<PlayerWeapons>();
        inventory.weaponOrder = {&world.createObject("Knife", weapons),
                                 &world.createObject("Rifle", weapons)};
        fps->PlayerWeaponsComponent = &inventory;
        clearPlays();
    }

    GameStat* level = nullptr;
    QuellarySingleton* round = nullptr;
    eng::GameObject* view = nullptr;
    FailRoadProbe* probe = nullptr;
    eng::GameObject* hud = nullptr;
};

TEST_F(DeathTest, OneDeathRunsItsStepsOnceThoughTheDeathViewCallsBack) {
    // The first steps are checked without a frame in between, so they must have happened inside
    // this call.
    fps->ApplyDamage(fps->maximumHitPoints + 1.f);
    EXPECT_EQ(level->State, GameStat::GameState::Failed);
    EXPECT_EQ(probe->runs, 1);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    for (const eng::Ref<eng::GameObject>& weapon : fps->PlayerWeaponsComponent->weaponOrder) {
        EXPECT_FALSE(weapon->activeSelf()) << weapon->name();
    }
    EXPECT_FALSE(roles->humanList[0].humanModel->activeSelf());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(round->GameplayStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_TRUE(fps->isInvoking("DieAfterDelay"));

    // The die sound falls between 2.2 s and 2.4 s after the hit. The 5 s that follow would bring
    // out a second delayed death started by the nested call.
    world.step(2.2);
    EXPECT_EQ(plays("die"), 0u);
    world.step(0.2);
    EXPECT_EQ(plays("die"), 1u);
    world.step(5.0);
    EXPECT_EQ(plays("die"), 1u);
}

TEST_F(DeathTest, TheDelayedDeathStopsInputMarksTheTutorialsAndEndsBulletTime) {
    // Drowning swaps the normal die sound for the drowning one.
    walker->drowning = true;
    fps->bulletTimeActive = true;
    // A tutorial that already has a value keeps it, here 4, while the grenade tutorial without one
    // is marked 1.
    world.store().setInt(keys::MedkitTutorial, 4);
    fps->ApplyDamage(150.f);
    world.step(7.0); // 2.3 s of game time at the bullet-time scale
    EXPECT_EQ(plays("die drown"), 1u);
    EXPECT_EQ(world.store().getInt(keys::GrenadeTutorial), 1);
    EXPECT_EQ(world.store().getInt(keys::MedkitTutorial), 4);
    EXPECT_TRUE(walker->cancelSprint);
    EXPECT_FALSE(fps->bulletTimeActive);
}

TEST_F(DeathTest, ARevivedBodyDiesAgainInFull) {
    fps->ApplyDamage(150.f);
    world.step(3.0);
    // The revive writes the points directly and closes nothing else.
    fps->hitPoints = 100.f;
    fps->OnRevive();
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    // Let go by hand, so that finding it kinematic again proves the second death ran its steps.
    body->isKinematic = false;
    world.frame();
    fps->ApplyDamage(150.f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(probe->runs, 2);
    world.step(3.0);
    EXPECT_EQ(plays("die"), 2u);
}

// No frame passes between the kill, the revive and the second kill, so the body cannot depend on a
// frame to notice that it lived again. Two die sounds show that both deaths were counted.
TEST_F(DeathTest, AReviveAndAKillInOneFrameStillCountAsASecondDeath) {
    fps->ApplyDamage(150.f);
    fps->hitPoints = 100.f;
    fps->OnRevive();
    fps->ApplyDamage(150.f);
    world.step(3.0);
    EXPECT_EQ(plays("die"), 2u);
}

TEST_F(DeathTest, WithoutLevelFlowTheBodyStillDies) {
    // The objects stay in the world and just the instance references are cleared. The level
    // therefore keeps Playing and the round stays started, while the body's own steps go on.
    GameStat::instance.reset();
    QuellarySingleton::instance.reset();
    fps->ApplyDamage(150.f);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(level->State, GameStat::GameState::Playing);
    EXPECT_TRUE(round->GameplayStarted);
    world.step(2.4);
    EXPECT_EQ(plays("die"), 1u);
}

TEST_F(DeathTest, ReviveHidesTheFailScreenAndTheViewOnlyWhileTheBodyIsUp) {
    level->FailScreen = &world.createObject("Fail Screen");
    fps->ApplyDamage(150.f);
    fps->OnRevive();
    EXPECT_FALSE(level->FailScreen->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    // The first revive has just hidden the view. With the body switched off, the same call turns
    // it on again.
    player->setActive(false);
    fps->OnRevive();
    EXPECT_TRUE(view->activeSelf());
}

struct StarveCase {
    const char* name;
    bool hunger;
};

// Both causes run on one body, with their points at the limit and just one of them in use. Hits of
// 5 take 12 points to 7, 2 and -3, and the third one kills.
TEST_F(DeathTest, HungerAndThirstKillOnce) {
    for (const StarveCase c : {StarveCase{"hunger", true}, StarveCase{"thirst", false}}) {
        SCOPED_TRACE(c.name);
        fps->hitPoints = 12.f;
        // Hidden again by hand, because a view that is still active would not call the probe's
        // onEnable for the second death.
        view->setActive(false);
        clearPlays();
        fps->usePlayerHunger = c.hunger;
        fps->usePlayerThirst = !c.hunger;
        fps->hungerPoints = fps->maxHungerPoints;
        fps->thirstPoints = fps->maxThirstPoints;
        fps->starveInterval = fps->thirstDmgInterval = 0.5f;
        world.step(1.6); // three hits of 5 from 12
        EXPECT_LT(fps->hitPoints, 1.f);
        EXPECT_EQ(level->State, GameStat::GameState::Failed);
        world.step(5.0);
        EXPECT_EQ(plays("die"), 1u);
        // The probe's count carries over from hunger to thirst, unlike the sounds, which are
        // cleared for each.
        EXPECT_EQ(probe->runs, c.hunger ? 1 : 2);
        // Put back so that Failed in the next round must come from that round's own death.
        level->State = GameStat::GameState::Playing;
    }
}

TEST_F(DeathTest, HungerGrowsOnePointPerIntervalUpToItsLimit) {
    fps->usePlayerHunger = true;
    fps->hungerInterval = 0.5f;
    fps->maxHungerPoints = 3.f;
    world.frame(); // the interval has long passed since the start
    EXPECT_FLOAT_EQ(fps->hungerPoints, 1.f);
    // Points come at least 0.5 s apart: 0.45 s after the first there is still one, and at 0.55 s
    // there are two.
    world.step(0.45);
    EXPECT_FLOAT_EQ(fps->hungerPoints, 1.f);
    world.step(0.1);
    EXPECT_FLOAT_EQ(fps->hungerPoints, 2.f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(fps->hungerPoints, 3.f);
    // At the limit the first starvation hit comes one starve interval later.
    world.step(2.8);
    EXPECT_FLOAT_EQ(fps->hitPoints, 100.f);
    world.step(0.3);
    EXPECT_FLOAT_EQ(fps->hungerPoints, 3.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 95.f);
}

// ---------------------------------------------------------------- the death view

class DeathViewTest : public BodyTest {
protected:
    void SetUp() override {
        startBody();
        view = &hidden("Death View");
        for (int i = 0; i < 3; ++i) {
            humans.push_back(&world.createObject("Dead human " + std::to_string(i), view));
            monsters.push_back(&world.createObject("Dead monster " + std::to_string(i), view));
        }
        dead = &view->addComponent<DeathPlayer>();
        for (int i = 0; i < 3; ++i) {
            dead->humanBodys.push_back(humans[static_cast<std::size_t>(i)]);
            dead->deathCharacters.push_back(monsters[static_cast<std::size_t>(i)]);
        }
    }
    // Gives the index of the one active body, or -1 when none is shown. A second active body fails
    // the test at once, so a view that forgets to hide the others is caught.
    int shownIndex(const std::vector<eng::GameObject*>& list) const {
        int shown = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two bodies shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    eng::GameObject* view = nullptr;
    DeathPlayer* dead = nullptr;
    std::vector<eng::GameObject*> humans;
    std::vector<eng::GameObject*> monsters;
};

// What is saved and worn, and the body that should show. A worn index of -1 means nothing is worn,
// so the saved index decides; one past the list, such as 7 with three bodies, falls back to body
// 0. In human and monster, -1 means that list shows nothing.
struct BodyCase {
    const char* name;
    int savedRole;
    int worn;  // the role manager's index; -2: no role manager
    int saved; // the shop's saved index; -2: none saved
    int human;
    int monster;
};

TEST_F(DeathViewTest, ShowsTheDeadBodyOfTheWornCharacter) {
    const BodyCase cases[] = {
        {"human worn", 0, 2, -2, 2, -1},           {"human saved", 0, -1, 1, 1, -1},
        {"human nothing saved", 0, -1, -2, 0, -1}, {"human out of range", 0, 7, -2, 0, -1},
        {"monster worn", 1, 1, -2, -1, 1},         {"monster out of range", 1, 7, -2, -1, 0},
        {"monster saved", 1, -1, 2, -1, 2},        {"no role manager, saved", 1, -2, 1, -1, 1},
        {"odd role reads human", 2, 1, -2, 1, -1},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the level of the previous row, so a row with -2 really runs without a role
        // manager.
        GameStat::instance.reset();
        world.store().setInt(keys::PrefRole, c.savedRole);
        world.store().setInt(keys::SelectedHumanIndex, c.saved == -2 ? 0 : c.saved);
        world.store().setInt(keys::SelectedMonsterIndex, c.saved == -2 ? 0 : c.saved);
        if (c.worn != -2) {
            makeLevel();
            // Both indexes get the same number, so just the saved role can decide which list is
            // used.
            roles->currentHumanIndex = c.worn;
            roles->currentMonsterIndex = c.worn;
        }
        // Every body starts active, so the view has to hide the wrong ones as well as show the
        // right one.
        for (const auto* list : {&humans, &monsters}) {
            for (eng::GameObject* b : *list) {
                b->setActive(true);
            }
        }
        view->setActive(true);
        EXPECT_EQ(shownIndex(humans), c.human);
        EXPECT_EQ(shownIndex(monsters), c.monster);
        view->setActive(false);
    }
}

TEST_F(DeathViewTest, EmptyListsShowNothing) {
    dead->humanBodys.clear();
    dead->deathCharacters.clear();
    // With empty lists the view has no bodies to hide, so the test hides them itself; one found
    // active later would have been switched on by the view.
    for (const auto* list : {&humans, &monsters}) {
        for (eng::GameObject* b : *list) {
            b->setActive(false);
        }
    }
    view->setActive(true);
    EXPECT_EQ(shownIndex(humans), -1);
    EXPECT_EQ(shownIndex(monsters), -1);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
}

} // namespace
