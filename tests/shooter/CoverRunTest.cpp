// The cover-fire run: legs from cover to cover on the navigation mesh with the HUD off, the arrival within a
// unit, the camera angle of a leg, the body's poses and the view at the cover, automatic attack kept off,
// and a leg asked for with no cover left.
#include "flow/GameStat.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shooter/ChangeCameraAngle.h"
#include "shooter/CoverFireController.h"
#include "shooter/MovePlayerAndCamera.h"
#include "tests/player/PlayerWeaponsTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

eng::AnimatorControllerPtr coverBody() {
    auto c = std::make_shared<eng::AnimatorController>("Cover Body");
    c->addBool("isRun").addBool("isCover").addBool("isFire").addBool("isReload");
    c->addLayer("Base Layer");
    c->addState("Idle", 1.f, true);
    return c;
}

class CoverRunTest : public weapons_test::InventoryTest {
protected:
    // Two cover points ahead, the second with a camera angle for its leg.
    void buildRun(bool withPoints = true) {
        build();
        weapon(0).bulletsLeft = weapon(0).bulletsPerClip; // no reload of its own on the way
        world.find("Floor")->getComponent<eng::BoxCollider>()->navArea = eng::NavArea::Walkable;
        if (withPoints) {
            eng::GameObject& root = world.createObject("Cover Points");
            root.setTag("Cover");
            first = &world.createObject("Cover Point 1", &root);
            first->transform().setPosition({0.f, 1.f, 6.f});
            second = &world.createObject("Cover Point 2", &root);
            second->transform().setPosition({5.f, 1.f, 10.f});
            second->transform().setEulerAngles({0.f, 90.f, 0.f});
            second->addComponent<ChangeCameraAngle>().NewCameraAngles = {5.f, -20.f};
        }
        eng::GameObject& flow = world.createObject("Level Flow");
        flow.setActive(false);
        gs = &flow.addComponent<GameStat>();
        GameStat::instance = gs;
        canvas = &world.createObject("GamePlay Canvas").addComponent<eng::Canvas>();
        gs->GamePlayCanvas = &canvas->gameObject();

        eng::NavAgent& guide = world.createObject("Cover Run Guide").addComponent<eng::NavAgent>();
        guide.speed = 5.f;
        guide.setEnabled(false);
        run = &player->addComponent<CoverFireController>();
        run->agent = &guide;
        run->mover = &player->addComponent<MovePlayerAndCamera>();
        run->PlayerScr = fps;
        run->CameraScr = cam;
        run->OriginalCameraAngles = {1.f, 2.f};
        run->PlayerAnimator = &world.createObject("Cover Body", player).addComponent<eng::Animator>();
        run->PlayerAnimator->setController(coverBody());
        fire1 = &world.createObject("Fire Button").addComponent<eng::Button>();
        fire2 = &world.createObject("Grenade Fire Button").addComponent<eng::Button>();
        run->Fire1 = &fire1->gameObject();
        run->Fire2 = &fire2->gameObject();
    }

    bool anim(const char* name) const { return run->PlayerAnimator->getBool(name); }
    // Steps until the leg ends (at most `limit` seconds).
    void runOut(double limit = 6.0) {
        for (double t = 0.0; t < limit && run->running; t += 0.1) {
            world.step(0.1);
        }
    }

    GameStat* gs = nullptr;
    eng::Canvas* canvas = nullptr;
    CoverFireController* run = nullptr;
    eng::GameObject* first = nullptr;
    eng::GameObject* second = nullptr;
    eng::Button* fire1 = nullptr;
    eng::Button* fire2 = nullptr;
};

TEST_F(CoverRunTest, TheRunGoesFromCoverToCoverAndStopsWithinAUnit) {
    buildRun();
    world.step(0.9);
    ASSERT_EQ(run->Points.size(), 2u);
    EXPECT_FALSE(run->running) << "the first leg starts a second in";
    world.step(0.2);
    ASSERT_TRUE(run->running);
    EXPECT_FALSE(fire1->enabled());
    EXPECT_FALSE(fire2->enabled());
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(anim("isRun"));
    EXPECT_FALSE(anim("isCover"));

    runOut();
    ASSERT_FALSE(run->running);
    // Stopped as soon as it came within a unit, not at the point itself.
    EXPECT_LT(glm::distance(pos(), glm::vec3(0.f, 1.f, 6.f)), 1.f);
    EXPECT_GT(glm::distance(pos(), glm::vec3(0.f, 1.f, 6.f)), 0.8f);
    EXPECT_EQ(run->i, 1);
    EXPECT_TRUE(fire1->enabled());
    EXPECT_TRUE(fire2->enabled());
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(anim("isCover"));
    EXPECT_FALSE(anim("isRun"));
    EXPECT_EQ(cam->offset, glm::vec2(1.f, 2.f));
    world.frame();
    EXPECT_FALSE(run->Points[0]) << "a reached cover point is gone";

    run->SetDestination();
    EXPECT_EQ(cam->offset, glm::vec2(5.f, -20.f)) << "the leg's camera angle";
    runOut();
    EXPECT_LT(glm::distance(pos(), glm::vec3(5.f, 1.f, 10.f)), 1.f);
    EXPECT_EQ(run->i, 1) << "the last index stays";
    EXPECT_EQ(cam->offset, glm::vec2(1.f, 2.f));
    world.step(1.0);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.f, 1.f) << "faces the way the cover looks";
}

// Past the last cover there is nothing to run to: the run is not started, so the HUD and the fire buttons
// stay on.
TEST_F(CoverRunTest, ALegPastTheLastCoverStaysPutAndSaysSoOnce) {
    buildRun();
    world.step(1.1);
    runOut();
    run->SetDestination();
    runOut();
    world.frame();
    run->SetDestination();
    run->SetDestination();
    world.frame();
    EXPECT_FALSE(run->running);
    EXPECT_TRUE(fire1->enabled());
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(anim("isRun"));
    EXPECT_EQ(
        log.countOf("CoverFireController on 'FPS Player': no cover point 1 to run to; the run stays put"),
        1u);
}

TEST_F(CoverRunTest, AtCoverTheBodyAndTheViewFollowTheWeapon) {
    struct Case {
        bool running;
        bool shooting;
        bool reloading;
        bool run, cover, fire, reload;
        float fov;
    };
    const Case cases[] = {
        {false, true, false, false, false, true, false, 25.f},
        {false, false, false, false, true, false, false, 50.f},
        {false, false, true, false, false, false, true, 50.f},
        {true, true, false, true, false, false, false, 25.f},
        {true, false, true, true, false, false, false, 50.f},
    };
    buildRun();
    world.step(0.5); // before the first leg
    WeaponBehavior& w = *inventory->CurrentWeaponBehaviorComponent;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.running) + std::to_string(c.shooting) + std::to_string(c.reloading));
        run->running = c.running;
        run->PlayerAnimator->setBool("isRun", c.running);
        w.shooting = c.shooting;
        w.isReloading = c.reloading;
        run->update();
        EXPECT_EQ(anim("isRun"), c.run);
        EXPECT_EQ(anim("isCover"), c.cover);
        EXPECT_EQ(anim("isFire"), c.fire);
        EXPECT_EQ(anim("isReload"), c.reload);
        EXPECT_EQ(sights->defaultFov, c.fov);
    }
}

TEST_F(CoverRunTest, AutomaticAttackStaysOffWhateverTheSettingsWrite) {
    world.store().setInt("AutoShoot", 1);
    buildRun();
    world.frame();
    EXPECT_EQ(world.store().getInt("AutoShoot", -1), 0);
    for (int n = 0; n < 3; ++n) {
        world.store().setInt("AutoShoot", 1);
        world.frame();
        EXPECT_EQ(world.store().getInt("AutoShoot", -1), 0);
    }
}

TEST_F(CoverRunTest, ALegLetsGoOfADrawnPull) {
    buildRun();
    world.step(0.5);
    WeaponBehavior& w = *inventory->CurrentWeaponBehaviorComponent;
    w.pullAnimState = true;
    w.fireHoldTimer = 1.f;
    world.step(0.6);
    ASSERT_TRUE(run->running);
    EXPECT_FALSE(w.pullAnimState);
    EXPECT_EQ(w.fireHoldTimer, 0.f);
}

} // namespace

// The "Next Cover Button" pressed while a leg runs starts the next one from where the body is; the body is
// free again once the run stops, as it was before the first.
TEST_F(CoverRunTest, ALegStartedDuringALegLeavesTheBodyFreeAtTheEnd) {
    buildRun();
    world.step(1.1);
    ASSERT_TRUE(run->running);
    const auto* rb = player->getComponent<eng::Rigidbody>();
    ASSERT_TRUE(rb->isKinematic) << "carried on the leg";
    ASSERT_TRUE(run->mover->MoveTo(*run->agent, first->transform().position()));
    runOut();
    ASSERT_FALSE(run->running);
    EXPECT_FALSE(rb->isKinematic);
}
