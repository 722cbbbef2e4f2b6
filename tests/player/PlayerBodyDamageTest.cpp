/*
 * Drives hits, blocks and healing through ApplyDamage and HealPlayer on a started body, then reads
 * back the points, sounds, HUD labels, pain flash and camera. The fixture classes build on each
 * other: DamageTest starts the body and clears the sound record, and BlockTest adds a held weapon
 * in its block pose and an attacker in front. Random draws are scripted where an exact number
 * matters, and they are used up in the order in which the hit asks for them. Table tests share one
 * body across their rows, so they put back whatever the last hit changed before the next one.
 */
#include "tests/player/FPSPlayerFixture.h"

#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"

namespace {

class DamageTest : public BodyTest {
protected:
    void SetUp() override {
        startBody();
        // Sounds from the start-up are dropped here, so a test counts just the ones its own hits
        // cause.
        clearPlays();
    }
    // Without watchDeath() there may be no death view to look at, in which case this reads false
    // even for a body with no points left.
    bool dead() const { return fps->deathCutscene && fps->deathCutscene->activeSelf(); }
    // Makes a new hidden view at each call, so a view shown by an earlier row cannot pass for the
    // death of the next.
    void watchDeath() { fps->deathCutscene = &hidden("Death View"); }
};

struct HitCase {
    float damage;
    float left;
    bool dies;
};

// The border lies at 1 point, not at 0: 99 damage leaves 1 and the body lives, while 99.5 leaves
// 0.5 and it dies. Points may go below zero, as 250 damage leaves -150.
TEST_F(DamageTest, HitPointsFallByTheDamageAndBelowOneTheBodyDies) {
    const HitCase cases[] = {{30.f, 70.f, false},
                             {99.f, 1.f, false},
                             {99.5f, 0.5f, true},
                             {100.f, 0.f, true},
                             {250.f, -150.f, true}};
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.damage);
        fps->hitPoints = 100.f;
        watchDeath();
        fps->ApplyDamage(c.damage);
        EXPECT_FLOAT_EQ(fps->hitPoints, c.left);
        EXPECT_EQ(dead(), c.dies);
        EXPECT_FLOAT_EQ(fps->timeLastDamaged, static_cast<float>(world.time().time()));
    }
}

// Half a point already counts as dead, so the first hit changes neither the points nor
// timeLastDamaged.
TEST_F(DamageTest, DamageWhileDeadIsIgnoredOrClampedToZero) {
    fps->hitPoints = 0.5f;
    fps->ApplyDamage(10.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 0.5f);
    EXPECT_FLOAT_EQ(fps->timeLastDamaged, 0.f);
    // With this switch off, a hit on a dead body writes exactly 0 instead of leaving the 0.5 in
    // place; it still makes no pain sound.
    fps->showHpUnderZero = false;
    fps->ApplyDamage(10.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 0.f);
    EXPECT_EQ(plays("pain big") + plays("pain little"), 0u);
}

TEST_F(DamageTest, InvulnerableBodyKeepsItsPointsButStillFeelsTheHit) {
    fps->invulnerable = true;
    fps->painFadeObj = &hidden("Pain Flash");
    // Moves the clock on, so that the damage time checked below differs from the untouched value
    // of 0.
    world.step(0.1);
    fps->ApplyDamage(500.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 100.f);
    EXPECT_GT(fps->timeLastDamaged, 0.f);
    EXPECT_TRUE(fps->painFadeObj->activeSelf());
    EXPECT_EQ(plays("pain big"), 1u);
}

// The labels round half to even, so 62.5 shows 62 and 63.5 shows 64. The colour goes by the points
// before rounding: 40.5 shows 40 in the normal colour, while a true 40 is yellow, and 25 or less
// is red.
TEST_F(DamageTest, HealthLabelsShowRoundedPointsAndTheDangerColour) {
    eng::GameObject& hud = world.createObject("HUD");
    HealthText& a = world.createObject("Health", &hud).addComponent<HealthText>();
    HealthText& b = world.createObject("Health 2", &hud).addComponent<HealthText>();
    a.textColor = {0.2f, 0.4f, 0.6f, 1.f};
    eng::Text& label = world.createObject("Health Label", &hud).addComponent<eng::Text>();
    // HealthText writes its number into a Text on its own object, so that one must exist before
    // the frame at the end of the test.
    a.gameObject().addComponent<eng::Text>();
    fps->HealthText = &a;
    fps->HealthText2 = &b;
    fps->healthUiText = &label;
    struct Case {
        float points;
        float shown;
        glm::vec4 colour;
    };
    const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
    const glm::vec4 yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
    const Case cases[] = {{62.5f, 62.f, a.textColor},
                          {63.5f, 64.f, a.textColor},
                          {40.5f, 40.f, a.textColor},
                          {40.f, 40.f, yellow},
                          {25.5f, 26.f, yellow},
                          {25.f, 25.f, red},
                          {3.f, 3.f, red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Ten points are added and then taken by the hit, which lands the body on exactly the
        // row's value.
        fps->hitPoints = c.points + 10.f;
        fps->ApplyDamage(10.f);
        EXPECT_FLOAT_EQ(a.healthGui, c.shown);
        EXPECT_FLOAT_EQ(b.healthGui, c.shown);
        EXPECT_EQ(label.color, c.colour);
    }
    // ApplyDamage sets healthGui at once, but the written text is checked after a frame; the last
    // row left 3 points.
    world.frame();
    EXPECT_EQ(a.getComponent<eng::Text>()->text, "3");
}

TEST_F(DamageTest, PainFlashTakesTheColourWithAJitteredAlphaAndFadesOut) {
    eng::GameObject& flash = hidden("Pain Flash");
    eng::Image& image = flash.addComponent<eng::Image>();
    flash.addComponent<PainFade>();
    fps->painFadeObj = &flash;
    fps->PainColor = {0.8f, 0.f, 0.f, 0.5f};
    // The scripted draw of 0.5 turns the alpha of 0.5 in PainColor into 0.55.
    world.random().script({0.5f});
    fps->ApplyDamage(5.f);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_FLOAT_EQ(fps->painFadeColor.a, 0.55f);
    EXPECT_EQ(image.color, fps->painFadeColor);
    // Two looks at the fade: after 0.4 s the flash is part way down, and after 0.8 s it has
    // reached zero and hidden its own object.
    world.step(0.4);
    EXPECT_GT(image.alpha(), 0.f);
    EXPECT_LT(image.alpha(), 0.55f);
    world.step(0.4);
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
}

// One hit and the sound it should cause. Damage picks the clip, but low health and water can
// override it: 10 damage gives the little clip at 100 points and the big one at 45.
struct PainCase {
    const char* name;
    float startPoints;
    float damage;
    bool underWater;
    const char* clip; // nullptr: silence
    float volume;
};

TEST_F(DamageTest, PainSoundFollowsTheHitAndTheWater) {
    const PainCase cases[] = {
        {"light hit", 100.f, 10.f, false, "pain little", 0.75f},
        {"heavy hit", 100.f, 31.f, false, "pain big", 0.75f},
        {"hit at low health", 45.f, 10.f, false, "pain big", 0.75f},
        {"under water", 100.f, 10.f, true, "pain drown", 1.f},
    };
    for (const PainCase& c : cases) {
        SCOPED_TRACE(c.name);
        fps->hitPoints = c.startPoints;
        // The rows run without time passing, so the wait set by the previous row's sound would
        // silence this one; a timer in the past lifts it.
        fps->gotHitTimer = -1.f;
        walker->holdingBreath = c.underWater;
        clearPlays();
        fps->ApplyDamage(c.damage);
        ASSERT_NE(lastPlay(), nullptr);
        EXPECT_EQ(lastPlay()->clip, c.clip);
        EXPECT_EQ(lastPlay()->source, "Body FX");
        EXPECT_FLOAT_EQ(lastPlay()->volume, c.volume);
    }
}

// The first hit sets the wait to 0.5 s. A hit at 0.25 s is silent, and one at 0.55 s is heard
// again.
TEST_F(DamageTest, PainSoundsWaitHalfASecondAtLeastAndNeedBothClips) {
    world.random().script({0.f, 0.f}); // flash jitter, then the pain timer: 0.5 s
    fps->ApplyDamage(5.f);
    EXPECT_EQ(plays("pain little"), 1u);
    EXPECT_FLOAT_EQ(fps->gotHitTimer, static_cast<float>(world.time().time()) + 0.5f);
    world.step(0.25);
    fps->ApplyDamage(5.f);
    EXPECT_EQ(plays("pain little"), 1u);
    world.step(0.3);
    fps->ApplyDamage(5.f);
    EXPECT_EQ(plays("pain little"), 2u);
    world.step(1.0);
    // The light hits here use the little clip, which is still set, yet taking the big one away
    // silences them too.
    fps->painBig = eng::AudioClip();
    fps->ApplyDamage(5.f);
    EXPECT_EQ(plays("pain little"), 2u);
}

TEST_F(DamageTest, SoundSwitchOffSilencesTheBodyButNotTheHitMarker) {
    // The hit marker is part of the work that waits for a level, so without this its sound could
    // not be checked.
    makeLevel();
    world.store().setString(keys::Music, keys::MusicOff);
    fps->ApplyDamage(150.f);
    fps->UpdateHitTime();
    // Long enough for the delayed death to come due, so the missing die sound is owed to the
    // switch and not to the delay.
    world.step(3.0);
    EXPECT_EQ(plays("pain big"), 0u);
    EXPECT_EQ(plays("die"), 0u);
    EXPECT_EQ(plays("hit marker"), 1u);
}

TEST_F(DamageTest, CameraKicksInFirstPersonOnly) {
    eng::Transform& view = camera->transform();
    const glm::quat before = view.localRotation();
    world.random().script({0.f, 0.f, 0.9f, 0.1f}); // jitter, timer, then the two kick draws
    fps->ApplyDamage(10.f);
    EXPECT_GT(eng::math::angle(before, view.localRotation()), 1.f);

    world.frame(); // the camera takes the look's pose again
    cam->thirdPersonActive = true;
    // Read after the frame has undone the first kick, and with no frame before the next hit, so a
    // difference could come from that hit alone.
    const glm::quat third = view.localRotation();
    fps->ApplyDamage(10.f);
    EXPECT_FLOAT_EQ(eng::math::angle(third, view.localRotation()), 0.f);
}

// ---------------------------------------------------------------- block

class BlockTest : public DamageTest {
protected:
    // Sets up a full block that single tests then weaken: the weapon's zoom counts as its block
    // pose, the defence of 1 takes off all damage, and the attacker stands 3 units ahead of the
    // player.
    void SetUp() override {
        DamageTest::SetUp();
        sword = &holdWeapon();
        sword->zoomIsBlock = true;
        sword->blockDefenseAmt = 1.f;
        sword->blockCoverage = 0.45f;
        sword->blockSound = clip("block");
        fps->zoomed = true;
        front = &world.createObject("Front Attacker");
        front->transform().setPosition(player->transform().position() + glm::vec3(0.f, 0.f, 3.f));
        fps->painFadeObj = &hidden("Pain Flash");
        world.step(0.5);
    }
    eng::Transform& attacker() { return front->transform(); }

    WeaponBehavior* sword = nullptr;
    eng::GameObject* front = nullptr;
};

TEST_F(BlockTest, AFullBlockTakesNoDamageAndNoPainButTheHitCounts) {
    eng::GameObject& sparks = world.createObject("Block Sparks");
    eng::ParticleSystem& burst = world.createObject("Burst", &sparks).addComponent<eng::ParticleSystem>();
    // Keeps the burst from starting by itself, so the particles counted later come from the
    // blocked hit.
    burst.main.playOnAwake = false;
    burst.emission.rateOverTime = 12.5f;
    fps->blockParticles = &sparks;
    // The distance from the camera along its view, which is why sparksAt adds the forward vector
    // once.
    fps->blockParticlesPos = 1.f;
    const eng::Transform& view = camera->transform();
    const glm::vec3 sparksAt = view.position() + view.forward(); // before the hit kicks the camera
    fps->ApplyDamage(40.f, &attacker(), true);
    EXPECT_FLOAT_EQ(fps->hitPoints, 100.f);
    EXPECT_FLOAT_EQ(fps->timeLastDamaged, static_cast<float>(world.time().time()));
    EXPECT_TRUE(fps->blockState);
    // An attacker straight ahead gives 1, clear of the blockCoverage of 0.45.
    EXPECT_NEAR(fps->blockAngle, 1.f, 1e-4f);
    EXPECT_FALSE(fps->painFadeObj->activeSelf());
    EXPECT_EQ(plays("pain big") + plays("pain little"), 0u);
    EXPECT_EQ(plays("block"), 1u);
    EXPECT_EQ(burst.particleCount(), 12); // the rate, rounded half to even
    EXPECT_NEAR(glm::distance(sparks.transform().position(), sparksAt), 0.f, 1e-4f);
    // The weapon's default: a hit drops the block pose.
    EXPECT_FALSE(fps->zoomed);
}

TEST_F(BlockTest, APartialBlockScalesTheDamage) {
    // A quarter of the 40 damage is held off, so 30 gets through and 70 points remain.
    sword->blockDefenseAmt = 0.25f;
    fps->ApplyDamage(40.f, &attacker(), false);
    EXPECT_FLOAT_EQ(fps->hitPoints, 70.f);
}

// One hit against the block. The first row meets the conditions, and the failing rows change one
// of them, so a wrong result points to its cause. The field behind has a meaning only when
// attackerGiven is set.
struct BlockCase {
    const char* name;
    bool zoomed;
    bool attackerGiven;
    bool behind;
    bool melee;
    bool onlyMelee;
    bool swinging;
    bool blockPose;
    float defense;
    bool blocked;
};

TEST_F(BlockTest, OnlyAFacedAttackInTheBlockPoseIsBlocked) {
    eng::GameObject& back = world.createObject("Back Attacker");
    back.transform().setPosition(player->transform().position() + glm::vec3(0.f, 0.f, -3.f));
    const BlockCase cases[] = {
        {"faced melee", true, true, false, true, false, false, true, 1.f, true},
        {"faced shot", true, true, false, false, false, false, true, 1.f, true},
        {"not in the pose", false, true, false, true, false, false, true, 1.f, false},
        {"no attacker", true, false, false, true, false, false, true, 1.f, false},
        {"from behind", true, true, true, true, false, false, true, 1.f, false},
        {"shot at a melee-only block", true, true, false, false, true, false, true, 1.f, false},
        {"melee at a melee-only block", true, true, false, true, true, false, true, 1.f, true},
        {"mid-swing", true, true, false, true, false, true, true, 1.f, false},
        {"aiming weapon", true, true, false, true, false, false, false, 1.f, false},
        {"no defence", true, true, false, true, false, false, true, 0.f, false},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        fps->hitPoints = 100.f;
        // Has to be set again for each row, because a blocked hit drops the pose.
        fps->zoomed = c.zoomed;
        sword->onlyBlockMelee = c.onlyMelee;
        sword->zoomIsBlock = c.blockPose;
        sword->blockDefenseAmt = c.defense;
        // A swing that starts now is still under way when the hit lands; -16 puts the last one far
        // in the past.
        sword->shootStartTime = c.swinging ? static_cast<float>(world.time().time()) : -16.f;
        eng::Transform* from = c.attackerGiven ? (c.behind ? &back.transform() : &attacker()) : nullptr;
        fps->ApplyDamage(10.f, from, c.melee);
        EXPECT_EQ(fps->hitPoints, c.blocked ? 100.f : 90.f);
    }
}

// After a hit that drops the pose, blockState stays true when ApplyDamage returns, and the next
// hit works it out anew. That second hit finds no pose, so its 10 damage counts in full.
TEST_F(BlockTest, TheBlockIsOverByTheNextHit) {
    fps->ApplyDamage(10.f, &attacker(), true);
    ASSERT_TRUE(fps->blockState);
    world.step(1.0);
    // The pose was dropped by the first hit, so this one lands: pain follows.
    fps->ApplyDamage(10.f, &attacker(), true);
    EXPECT_FALSE(fps->blockState);
    EXPECT_FLOAT_EQ(fps->hitPoints, 90.f);
    EXPECT_TRUE(fps->painFadeObj->activeSelf());
    EXPECT_EQ(plays("pain little"), 1u);
}

// With the pose kept, blockState is already false when the call returns, and the second hit is
// blocked just like the first.
TEST_F(BlockTest, AWeaponThatKeepsItsPoseClearsTheBlockAtOnce) {
    sword->hitCancelsBlock = false;
    fps->ApplyDamage(10.f, &attacker(), true);
    EXPECT_TRUE(fps->zoomed);
    EXPECT_FALSE(fps->blockState);
    fps->ApplyDamage(10.f, &attacker(), true);
    EXPECT_FLOAT_EQ(fps->hitPoints, 100.f);
}

TEST_F(DamageTest, TheLeanColliderPassesItsHitsToTheBody) {
    eng::GameObject& lean = world.createObject("Lean Collider", player);
    LeanColliderDamage& forward = lean.addComponent<LeanColliderDamage>();
    // The forwarder gets its FPSPlayerComponent during this frame, so it must run before the hit
    // is passed on.
    world.frame();
    ASSERT_EQ(forward.FPSPlayerComponent.get(), fps);
    forward.ApplyDamage(12.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 88.f);
}

// Healing 80 from 150 stops at 200. A negative amount is ignored unless the second argument allows
// it, and then 30 comes off. At half a point the body counts as dead and gains nothing.
TEST_F(DamageTest, HealingIsCappedAndNeverRevives) {
    fps->hitPoints = 150.f;
    fps->HealPlayer(80.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 200.f);
    fps->HealPlayer(-30.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 200.f);
    fps->HealPlayer(-30.f, true);
    EXPECT_FLOAT_EQ(fps->hitPoints, 170.f);
    fps->hitPoints = 0.5f;
    fps->HealPlayer(50.f);
    EXPECT_FLOAT_EQ(fps->hitPoints, 0.5f);
}

} // namespace
