/*
 * Drives a player's walker with scripted buttons and stick values, lets the world run for a set
 * time, and reads the walker, body, capsule and camera to check speed, grounding, jumps, falls,
 * crouching and sprinting. The fixture builds the player and lets it settle, so a test starts from
 * a standing, grounded state. Input is queued with a duration and used up as the world steps, so a
 * test has to step past a hold before its next case begins. A fake weapon records what the walker
 * asks of the weapon in hand.
 */
#include "tests/player/PlayerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Stands in for the weapon in hand.
class FakeWeapon : public eng::Component, public FPSRigidBodyWalker::HeldWeapon {
    ENG_CLASS(FakeWeapon, eng::Component)
public:
    bool reloadStarts = true;
    int reloadChecks = 0;
    // One entry per cancel call, holding the flag it was given, so one comparison checks both the
    // number of calls and their argument.
    std::vector<bool> pullsCancelled;

    bool CheckForReload() override {
        ++reloadChecks;
        return reloadStarts;
    }
    void CancelWeaponPull(bool neutralAnim) override { pullsCancelled.push_back(neutralAnim); }
};

class WalkerTest : public PlayerTest {
protected:
    void SetUp() override {
        buildPlayer();
        // Tests read the resting height and the grounded flag right away, so the body has to be at
        // rest before they start.
        settle();
    }

    // Horizontal speed over `seconds` once the feet have got going.
    glm::vec3 velocityOver(double seconds) {
        // The first 0.3 s are left out so that getting up to speed does not lower the average. The
        // caller's input must therefore last at least 0.3 s longer than `seconds`.
        world.step(0.3);
        const glm::vec3 from = pos();
        world.step(seconds);
        glm::vec3 d = (pos() - from) / static_cast<float>(seconds);
        d.y = 0.f;
        return d;
    }

    // Makes the fake the weapon that the walker reaches through the sights. Call it before the
    // input that should reach the weapon.
    FakeWeapon& holdWeapon() {
        auto& gun = world.createObject("Gun").addComponent<FakeWeapon>();
        sights->WeaponBehaviorComponent = &gun;
        return gun;
    }
};

TEST_F(WalkerTest, StandsOnTheFloorGroundedAndStill) {
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
    EXPECT_FALSE(walker->moving);
    EXPECT_EQ(walker->fallingDistance, 0.f);
    // The standing capsule is 2 high, so its centre rests 1 above the floor.
    EXPECT_NEAR(pos().y, 1.f, 0.06f) << "the capsule rests with its bottom on the floor";
    EXPECT_NEAR(walker->midPos.y, pos().y, 1e-4f);
    EXPECT_TRUE(body->freezeRotation) << "the capsule must not tip over";
}

TEST_F(WalkerTest, WalkingMovesAlongTheFacingAtWalkSpeed) {
    struct Case {
        float yaw;
        const char* button;
        glm::vec3 direction;
    };
    // Yaw is in degrees: at 0 forward is +z and right is +x, at 90 forward has turned to +x, and
    // at 180 left has become +x.
    const Case cases[] = {
        {0.f, "Forward", {0.f, 0.f, 1.f}},  {0.f, "Back", {0.f, 0.f, -1.f}},  {0.f, "Right", {1.f, 0.f, 0.f}},
        {90.f, "Forward", {1.f, 0.f, 0.f}}, {180.f, "Left", {1.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        look->inputX = c.yaw;
        // The measurement uses 1.3 s of this 2 s hold. The extra second stepped at the end of the
        // loop outlasts the remaining 0.7 s, so the next case starts from a standstill.
        input.hold(c.button, 2.0);
        const glm::vec3 v = velocityOver(1.0);
        EXPECT_NEAR(glm::length(v), walker->walkSpeed, 0.02f) << c.button << " at " << c.yaw;
        // The dot product of unit vectors is the cosine of the angle between them, so 0.999 allows
        // about 2.5 degrees off course.
        EXPECT_GT(glm::dot(glm::normalize(v), c.direction), 0.999f) << c.button << " at " << c.yaw;
        EXPECT_TRUE(walker->moving);
        EXPECT_FALSE(walker->sprintActive) << "the buttons walk";
        world.step(1.0);
    }
    EXPECT_FALSE(walker->moving);
}

TEST_F(WalkerTest, TheStickAtItsEdgeSprintsFasterThanWalking) {
    input.setAxis("Joystick Move Y", 1.f, 2.0);
    const glm::vec3 v = velocityOver(1.0);
    EXPECT_TRUE(walker->sprintActive);
    EXPECT_NEAR(v.z, walker->sprintSpeed, 0.02f);
    EXPECT_GT(v.z, walker->walkSpeed * 1.5f);
    world.step(1.5);
    EXPECT_FALSE(walker->sprintActive) << "the sprint ends with the stick";
}

TEST_F(WalkerTest, NoSprintSidewaysBackwardsOrCrouchedWhenForwardOnly) {
    struct Case {
        float stickX, stickY;
        bool crouch;
        bool sprints;
    };
    const Case cases[] = {
        {0.f, 1.f, false, true},
        {0.f, -1.f, false, false},
        {1.f, 0.f, false, false},
        {0.f, 1.f, true, false},
    };
    for (const Case& c : cases) {
        // Crouch is a toggle, so a crouched case presses it once before the stick moves and once
        // more afterwards to hand a standing player to the next case.
        if (c.crouch) {
            input.press("Crouch");
            world.step(0.1);
        }
        input.setAxis("Joystick Move X", c.stickX, 0.5);
        input.setAxis("Joystick Move Y", c.stickY, 0.5);
        // Sampled at 0.3 s, while the 0.5 s of stick input still runs. The later 0.5 s leave the
        // stick released for 0.3 s before the next case.
        world.step(0.3);
        EXPECT_EQ(walker->sprintActive, c.sprints) << c.stickX << "," << c.stickY;
        world.step(0.5);
        if (c.crouch) {
            input.press("Crouch");
            world.step(0.1);
        }
    }
}

TEST_F(WalkerTest, BulletTimeMultiplierSpeedsTheWalk) {
    walker->moveSpeedMult = 2.f;
    input.hold("Forward", 2.0);
    EXPECT_NEAR(velocityOver(1.0).z, 2.f * walker->walkSpeed, 0.02f);
}

TEST_F(WalkerTest, AJumpLeavesTheGroundAndLands) {
    const float restY = pos().y;
    input.press("Jump");
    float top = restY;
    bool leftGround = false;
    bool landed = false;
    // The frame limit ends the loop for a walker that does not come down, and the check on
    // `landed` then fails.
    for (int i = 0; i < 120 && !landed; ++i) {
        world.frame();
        top = std::max(top, pos().y);
        // Landing counts only once the feet have left the floor, because the walker may still be
        // grounded in the first frames after the press.
        if (!walker->grounded) {
            leftGround = true;
            EXPECT_TRUE(walker->jumping);
        } else if (leftGround) {
            landed = true;
        }
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(walker->jumping);
    // The peak of a throw straight up is v * v / (2 * g): a jump speed of 4, for example, would
    // rise 16 / 19.62, about 0.82.
    const float expected = walker->jumpSpeed * walker->jumpSpeed / (2.f * 9.81f);
    EXPECT_NEAR(top - restY, expected, 0.15f);
    world.step(0.3);
    EXPECT_NEAR(pos().y, restY, 0.05f);
}

TEST_F(WalkerTest, NoJumpInTheAir) {
    input.press("Jump");
    world.step(0.15);
    ASSERT_FALSE(walker->grounded);
    const float vy = body->velocity().y;
    input.press("Jump");
    world.frame();
    world.frame();
    // Gravity alone must have slowed the rise over the two frames. A second jump would have pushed
    // the speed up again.
    EXPECT_LT(body->velocity().y, vy) << "a second press in the air adds nothing";
}

TEST_F(WalkerTest, AFallIsMeasuredAndEndsGrounded) {
    // The centre is put at 4 and rests at 1, so the drop is 3, the upper limit for the measured
    // fall.
    body->setPosition({5.f, 4.f, 5.f});
    world.step(0.1);
    EXPECT_FALSE(walker->grounded);
    EXPECT_GT(walker->fallingDistance, 0.f);
    float deepest = 0.f;
    for (int i = 0; i < 120 && !walker->grounded; ++i) {
        world.frame();
        // The maximum is kept frame by frame because landing sets the distance back to 0.
        deepest = std::max(deepest, walker->fallingDistance);
    }
    EXPECT_TRUE(walker->grounded);
    // The last step in the air is at most one step's drop and the ground margin above the floor.
    EXPECT_GT(deepest, 2.6f);
    EXPECT_LE(deepest, 3.f);
    EXPECT_EQ(walker->fallingDistance, 0.f);
    EXPECT_FALSE(walker->jumping) << "a fall is not a jump";
}

TEST_F(WalkerTest, CrouchLowersTheCameraAndStandingRaisesItAgain) {
    const float standingEye = camera->transform().position().y;
    EXPECT_NEAR(standingEye, pos().y + walker->standingCamHeight, 1e-3f);
    input.press("Crouch");
    world.step(0.6);
    EXPECT_TRUE(walker->crouched);
    EXPECT_FLOAT_EQ(capsule->height, walker->crouchHeight);
    const float crouchedEye = camera->transform().position().y;
    EXPECT_NEAR(standingEye - crouchedEye, walker->standingCamHeight - walker->crouchingCamHeight, 0.06f);
    EXPECT_TRUE(walker->grounded) << "the feet stay on the floor";

    // Lasts exactly as long as `velocityOver(1.0)` needs, 0.3 s plus 1 s, so the player no longer
    // walks when it is told to stand up.
    input.hold("Forward", 1.3);
    EXPECT_NEAR(velocityOver(1.0).z, walker->crouchSpeed, 0.02f);

    input.press("Crouch");
    world.step(0.6);
    EXPECT_FALSE(walker->crouched);
    EXPECT_FLOAT_EQ(capsule->height, 2.f);
    EXPECT_NEAR(camera->transform().position().y, standingEye, 0.06f);
}

TEST_F(WalkerTest, UnderALowCeilingTheCrouchStays) {
    input.press("Crouch");
    world.step(0.3);
    // Added after crouching. At 0.8 above the centre it is lower than the top of a standing
    // capsule, which would reach 1.0, so there is no room to stand.
    box("Ceiling", pos() + glm::vec3(0.f, 0.8f, 0.f), {4.f, 0.2f, 4.f});
    input.press("Crouch");
    world.step(0.3);
    EXPECT_TRUE(walker->crouched);
    input.press("Jump");
    world.step(0.3);
    EXPECT_TRUE(walker->crouched) << "the jump button stands up first, and there is no room";
    EXPECT_TRUE(walker->grounded);
}

TEST_F(WalkerTest, JumpFromACrouchStandsUp) {
    input.press("Crouch");
    world.step(0.3);
    // While crouched, the press is spent on standing up, so the walker must still be grounded
    // afterwards.
    input.press("Jump");
    world.step(0.1);
    EXPECT_FALSE(walker->crouched);
    EXPECT_TRUE(walker->grounded) << "standing up is not a jump";
}

TEST_F(WalkerTest, BreakingIntoASprintCancelsTheWeaponsPull) {
    FakeWeapon& gun = holdWeapon();
    input.setAxis("Joystick Move Y", 1.f, 0.5);
    world.step(0.4);
    ASSERT_TRUE(walker->sprintActive);
    // The whole list is compared: a cancel repeated on each sprinting frame would make it longer
    // than one entry.
    EXPECT_EQ(gun.pullsCancelled, std::vector<bool>{false});
}

TEST_F(WalkerTest, AReloadPressedWhileSprintingAsksTheWeaponAndAReloadThatStartsEndsTheSprint) {
    struct Case {
        bool reloadStarts;
        bool sprintReload; // the weapon reloads running by itself: the walker does not ask
        int checks;
        bool stillSprinting;
    };
    const Case cases[] = {
        {true, false, 1, false},
        {false, false, 1, true},
        {true, true, 0, true},
    };
    FakeWeapon& gun = holdWeapon();
    for (const Case& c : cases) {
        gun.reloadStarts = c.reloadStarts;
        gun.reloadChecks = 0;
        walker->sprintReload = c.sprintReload;
        // The stick stays out for 0.6 s and the checks fall at 0.2, 0.3 and 0.5 s. The last step
        // then leaves it released for about half a second, which clears the cancel for the next
        // case.
        input.setAxis("Joystick Move Y", 1.f, 0.6);
        world.step(0.2);
        ASSERT_TRUE(walker->sprintActive);
        input.press("Reload");
        world.step(0.1);
        EXPECT_EQ(gun.reloadChecks, c.checks) << c.reloadStarts << c.sprintReload;
        EXPECT_EQ(walker->sprintActive, c.stillSprinting) << c.reloadStarts << c.sprintReload;
        EXPECT_EQ(walker->cancelSprint, !c.stillSprinting);
        world.step(0.2);
        EXPECT_EQ(walker->sprintActive, c.stillSprinting)
            << "a cancelled sprint waits for the stick to let go";
        world.step(0.6);
        EXPECT_FALSE(walker->cancelSprint) << "letting go of the stick clears the cancel";
    }
}

TEST_F(WalkerTest, WithoutAWeaponThatAnswersTheCallsAreSkipped) {
    // Something else in hand: a component that is not a weapon, then a weapon on a hidden object.
    sights->WeaponBehaviorComponent = in;
    // One hold covers both halves of the test, which take 0.4 s together, so the sprint is not
    // lost for want of input.
    input.setAxis("Joystick Move Y", 1.f, 1.0);
    world.step(0.2);
    input.press("Reload");
    world.step(0.1);
    EXPECT_TRUE(walker->sprintActive);

    FakeWeapon& gun = holdWeapon();
    gun.gameObject().setActive(false);
    input.press("Reload");
    world.step(0.1);
    EXPECT_EQ(gun.reloadChecks, 0);
    EXPECT_TRUE(walker->sprintActive);
}

TEST_F(WalkerTest, AFrozenBodyIsLeftAloneAndWhatWasPressedMeanwhileIsDropped) {
    body->isKinematic = true;
    const glm::vec3 at = pos();
    // Runs out before the body is released at 0.6 s, so no walking is left over to move it
    // afterwards.
    input.hold("Forward", 0.5);
    input.press("Jump");
    world.step(0.6);
    EXPECT_EQ(pos(), at);
    body->isKinematic = false;
    world.step(0.2);
    EXPECT_TRUE(walker->grounded) << "no jump from a press made while frozen";
}

TEST_F(WalkerTest, APressWhilePausedDoesNotJumpOnResuming) {
    world.time().setTimeScale(0.f);
    input.press("Jump");
    world.stepFrames(3);
    world.time().setTimeScale(1.f);
    world.step(0.2);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
}

TEST_F(WalkerTest, WithoutAnInputControllerItMovesFromWrittenInput) {
    // With the controller off, nothing overwrites the input written on the walker by hand.
    in->setEnabled(false);
    walker->inputX = 1.f;
    EXPECT_NEAR(velocityOver(1.0).x, walker->walkSpeed, 0.02f);
    walker->inputX = 0.f;
}

// Starts from a world without the ready-made player, so a test can put together an incomplete one.
class WalkerSetup : public testing_support::WorldTest {};

TEST_F(WalkerSetup, AWalkerWithoutABodyLogsAndDoesNothing) {
    auto& obj = world.createObject("FPS Player");
    auto& walker = obj.addComponent<FPSRigidBodyWalker>();
    world.step(0.1);
    EXPECT_TRUE(log.containsPart("needs a Rigidbody and a CapsuleCollider"));
    EXPECT_FALSE(walker.grounded);
    EXPECT_EQ(obj.transform().position(), glm::vec3(0.f));
}

} // namespace
