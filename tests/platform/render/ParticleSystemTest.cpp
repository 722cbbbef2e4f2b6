/*
 * Checks emission, ageing and playback of a particle system by stepping the world and counting
 * particles. The fixture emits 10 a second with a lifetime of 5, so in these short runs the count
 * is ten times the time played, and nothing expires unless a test shortens the lifetime. play,
 * pause and stop steer the emission; after a plain stop, particles already out live on until they
 * expire or are cleared.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <array>

using testing_support::WorldTest;

namespace {

// Each test sets the system up on a hidden object and then shows it, the way a scene is built.
class ParticleSystemTest : public WorldTest {
protected:
    // playOnAwake acts when the object is shown, so it must be turned off before setActive(true);
    // otherwise tests would begin with a system already playing.
    ParticleSystemTest() : obj(world.createObject("Smoke")) {
        obj.setActive(false);
        ps = &obj.addComponent<eng::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 5.f;
        ps->emission.rateOverTime = 10.f;
        obj.setActive(true);
    }

    eng::GameObject& obj;
    eng::ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, ItEmitsAtItsRateWhilePlayingAndHoldsAtTimeScaleZero) {
    EXPECT_FALSE(ps->isPlaying());
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 0) << "not playing: no emission";

    ps->play();
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    world.time().setTimeScale(0.f);
    // Compared exactly further down: at time scale 0 nothing may be subtracted, not even a
    // rounding error.
    const float life = ps->particles().front().remainingLifetime;
    world.step(2.0);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->particles().front().remainingLifetime, life) << "nothing ages at time scale 0";
    world.time().setTimeScale(0.5f);
    // Half speed turns 1 second into 0.5, which adds 5 to the 10.
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, UnscaledSimulationMovesAtTimeScaleZero) {
    ps->main.useUnscaledTime = true;
    ps->play();
    world.time().setTimeScale(0.f);
    // The step's unscaled length counts, so 1 second at 10 a second gives 10.
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, EmittedParticlesLiveTheirLifetimeEvenWhenNotPlaying) {
    ps->main.startLifetime = 0.5f;
    ps->emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
    // 0.4 is within the lifetime of 0.5, and the further 0.2 takes it past. Ageing runs although
    // play was not called.
    world.step(0.4);
    EXPECT_EQ(ps->particleCount(), 3);
    world.step(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheObjectAndMoveAlongItsForwardAxis) {
    obj.transform().setPosition({1.f, 2.f, 3.f});
    ps->main.startSpeed = 2.f;
    ps->main.startColor = {1.f, 0.f, 0.f, 1.f};
    ps->emit(1);
    const eng::Particle p0 = ps->particles().front();
    EXPECT_EQ(p0.position, glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(p0.startColor, glm::vec4(1.f, 0.f, 0.f, 1.f));
    world.step(0.5);
    // Speed 2 for 0.5 seconds moves it by 1 along +z, the forward axis of an unrotated object: 3 +
    // 1 = 4.
    EXPECT_NEAR(ps->particles().front().position.z, 4.f, 1e-3);
}

TEST_F(ParticleSystemTest, ACycleThatDoesNotLoopEndsAfterItsDurationAndItsLastParticle) {
    ps->main.loop = false;
    ps->main.duration = 1.f;
    ps->main.startLifetime = 0.5f;
    ps->play();
    world.step(0.5);
    EXPECT_TRUE(ps->isEmitting());
    // At 1.05 the duration of 1 is over, but particles emitted near its end have up to 0.5 left.
    // At 1.55 the last is gone, and isPlaying turns false with it.
    world.step(0.55);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its particles still live";
    world.step(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, StopPauseAndClear) {
    ps->play();
    world.step(0.5);
    ASSERT_EQ(ps->particleCount(), 5);

    ps->pause();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    // Paused time neither emits nor counts towards the cycle, so time() still reads about 0.5
    // after the resume and the next half second takes the count from 5 to 10.
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->play(); // resumes the same cycle
    EXPECT_NEAR(ps->time(), 0.5f, 0.02f);
    world.step(0.5);
    EXPECT_EQ(ps->particleCount(), 10);

    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    // The oldest particle is about 1.5 seconds old by the end of this step, well under the
    // lifetime of 5, so none has expired.
    world.step(0.5);
    EXPECT_EQ(ps->particleCount(), 10) << "stopping ends the emission, not the particles";
    EXPECT_TRUE(ps->isAlive());
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);

    ps->play();
    world.step(0.5);
    // This behaviour stops and clears in one call, so nothing is alive right after it.
    ps->stop(true, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildSystemsButEmitDoesNot) {
    eng::GameObject& child = world.createObject("Sparks", &obj);
    child.setActive(false);
    auto& sparks = child.addComponent<eng::ParticleSystem>();
    sparks.main.playOnAwake = false;
    child.setActive(true);
    EXPECT_FALSE(sparks.isPlaying());
    ps->play();
    EXPECT_TRUE(sparks.isPlaying());
    ps->stop();
    EXPECT_FALSE(sparks.isPlaying());
    // Passing false keeps the call to this system, so the child stays as stop left it.
    ps->play(false);
    EXPECT_FALSE(sparks.isPlaying());
    ps->emit(4);
    EXPECT_EQ(sparks.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsTheSystemEachTimeItsObjectIsShown) {
    ps->main.playOnAwake = true;
    // The object was shown before playOnAwake was set, so the first run has to be started by hand.
    ps->play();
    world.step(1.0);
    ASSERT_EQ(ps->particleCount(), 10);
    obj.setActive(false);
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 10) << "a hidden system does not run";
    // Showing it again drops the 10 old particles and starts the cycle from 0 rather than resuming
    // it.
    obj.setActive(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleSystemTest, ParticlesCanBeReadIntoABufferAndWrittenBack) {
    ps->emit(5);
    std::array<eng::Particle, 3> buffer{};
    // The buffer's size limits the read: 3 of the 5 particles fit, and the return value tells how
    // many.
    EXPECT_EQ(ps->getParticles(buffer), 3);

    std::vector<eng::Particle> all(ps->particles());
    all.back().velocity = {0.f, 9.f, 0.f}; // the newest one
    // Replaces the stored particles rather than adding to them, so the count stays 5.
    ps->setParticles(all);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles().back().velocity, glm::vec3(0.f, 9.f, 0.f));
}

TEST_F(ParticleSystemTest, EmissionIsCappedAtTheMaximumAndCanBeSwitchedOff) {
    ps->main.maxParticles = 4;
    // The cap leaves room for 4, so 6 of the 10 are not made.
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->clear();
    ps->emission.enabled = false;
    ps->play();
    world.step(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing depends on the cycle and not on having particles: with emission off it runs on
    // empty.
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ACopyTakesTheSettingsButNotTheParticles) {
    ps->main.startSize = 3.f;
    ps->emit(2);
    eng::GameObject& copy = world.clone(obj);
    auto* other = copy.getComponent<eng::ParticleSystem>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->main.startSize, 3.f);
    // The original holds 2 particles at this point, so an empty clone shows that they were not
    // copied.
    EXPECT_EQ(other->particleCount(), 0);
}

} // namespace
