/*
 * Drives a full hide-mode round through the timer and round control, frame by frame, and checks
 * their state, the clock text, the sounds played and the expiry event. A 3 s countdown comes first
 * and, in a Human round, ends by letting the seeker out; the main clock then runs until it
 * expires, is stopped or the player wins. The round control's GameplayStarted flag gates that
 * clock, and its time lock holds the time scale at 0 after an expiry that stops play. References
 * and durations must be set between build() and activate(), while listeners are added later,
 * before the expiry they watch.
 */
#include "tests/hideseek/RoundFixture.h"

#include "hideseek/MonsterTransformManager.h"

#include <ostream>

using hideseek_test::ExpiryProbe;
using hideseek_test::RoundTest;
using hideseek_test::TimeResumer;

namespace {

// A Human round from first frame to expiry: the seeker's gate opens at the countdown's end, in the
// same stretch that starts the two-minute clock and plays the start sound.
TEST_F(RoundTest, HumanRoadReleasesTheSeekerWhenTheCountdownEnds) {
    startRound(PlayerRole::Human);
    EXPECT_TRUE(timer->_runningInitial);
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    world.step(2.9);
    EXPECT_FALSE(round->GameplayStartSeeker);
    // About 0.1 s of the countdown is left and the clock reads 00:01, so a part of a second is
    // rounded up.
    EXPECT_EQ(label->text, "00:01");
    world.step(0.15);
    EXPECT_TRUE(timer->_seekerStarted);
    EXPECT_TRUE(round->GameplayStartSeeker);
    EXPECT_TRUE(timer->_runningRound);
    EXPECT_FALSE(timer->_runningInitial);
    EXPECT_EQ(label->text, "02:00");
    EXPECT_EQ(plays("round start"), 1u);
    // A Human round never hears the last-seconds cue.
    timer->_timeLeft = 6.f;
    // With 6 s left, 6.1 s takes the clock past the five-second mark and on to zero, so the cue
    // had its chance to play.
    world.step(6.1);
    EXPECT_FALSE(timer->fiveSecondsLeft);
    EXPECT_EQ(plays("last seconds"), 0u);
    // The scene can still ask for it; that leaves the flag alone.
    timer->callMethod("FiveSecondsLeft");
    EXPECT_EQ(plays("last seconds"), 1u);
    EXPECT_FALSE(timer->fiveSecondsLeft);
}

// The player's death in the countdown closes both gates; the countdown's end leaves the seeker's shut.
TEST_F(RoundTest, ADeathInTheCountdownKeepsTheSeekerHeld) {
    startRound(PlayerRole::Human);
    world.step(1.0);
    round->GameplayStarted = false;
    round->GameplayStartSeeker = false;
    // The closed gate does not stop the countdown from finishing; it only keeps the seeker from
    // being released at its end.
    finishCountdown();
    EXPECT_FALSE(timer->_runningInitial);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_FALSE(timer->_seekerStarted);
    world.step(5.0);
    EXPECT_FALSE(round->GameplayStartSeeker);
}

// In a Monster round the countdown leads straight into the clock with no seeker let out. The cue
// sounds on crossing five seconds: of 8 s, 2.9 s leaves just over 5, and 0.2 s more goes below it.
TEST_F(RoundTest, MonsterRoundReleasesNoSeekerAndPlaysTheCueOnce) {
    playToRound(PlayerRole::Monster, 8.f);
    EXPECT_TRUE(timer->_runningRound);
    EXPECT_FALSE(timer->_seekerStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    world.step(2.9);
    EXPECT_EQ(plays("last seconds"), 0u);
    world.step(0.2); // 5 s left
    EXPECT_TRUE(timer->fiveSecondsLeft);
    EXPECT_EQ(plays("last seconds"), 1u);
    world.step(6.0);
    EXPECT_EQ(plays("last seconds"), 1u);
    EXPECT_FALSE(timer->_runningRound);
}

// A frame may jump over both thresholds. From about 5.5 s left, a single 6 s frame must still play
// the cue, raise the event once and clamp the remaining time to 0 instead of going negative.
TEST_F(RoundTest, OneLongFrameCuesAndExpiresTogether) {
    playToRound(PlayerRole::Monster, 6.f);
    ExpiryProbe& probe = wireExpiry();
    world.frame(0.5f);
    EXPECT_EQ(plays("last seconds"), 0u);
    world.frame(6.f);
    EXPECT_EQ(plays("last seconds"), 1u);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_FLOAT_EQ(timer->_timeLeft, 0.f);
}

// An assigned role manager wins over the saved role, even while its object is inactive. Without
// one the saved number decides: 1 gives Monster, while 0 and the out-of-range 2 give Human.
TEST_F(RoundTest, RoleManagerDecidesTheRoleOverTheSavedOne) {
    build();
    eng::GameObject& body = world.createObject("Player Body");
    body.setActive(false);
    MonsterTransformManager& roles = body.addComponent<MonsterTransformManager>();
    roles.currentRole = PlayerRole::Monster;
    timer->monsterTransformManager = &roles;
    store().setInt(keys::PrefRole, 0);
    EXPECT_EQ(timer->ResolveRole(), PlayerRole::Monster);
    activate();
    world.frame();
    finishCountdown();
    EXPECT_FALSE(round->GameplayStartSeeker);
    timer->monsterTransformManager.reset();
    EXPECT_EQ(timer->ResolveRole(), PlayerRole::Human);
    store().setInt(keys::PrefRole, 1);
    EXPECT_EQ(timer->ResolveRole(), PlayerRole::Monster);
    store().setInt(keys::PrefRole, 2);
    EXPECT_EQ(timer->ResolveRole(), PlayerRole::Human);
}

struct ControlsCase {
    PlayerRole role;
    bool timerFirst; // the timer's before-first-frame step runs before the round control's
    // Expected visibility after the first frame; once the countdown ends the controls are shown in
    // all the cases.
    bool shownInCountdown;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a
// failing case in words instead of raw bytes.
void PrintTo(const ControlsCase& c, std::ostream* os) {
    *os << toString(c.role) << (c.timerFirst ? ", timer first" : ", round control first");
}

class RoundControlsTest : public RoundTest, public testing::WithParamInterface<ControlsCase> {};

TEST_P(RoundControlsTest, ControlsShowByRoleAndStartOrder) {
    const ControlsCase& c = GetParam();
    store().setInt(keys::PrefRole, static_cast<int>(c.role));
    build();
    // The activation order decides which component starts first, although build() creates the
    // timer first both times.
    if (c.timerFirst) {
        timerHolder->setActive(true);
        roundHolder->setActive(true);
    } else {
        roundHolder->setActive(true);
        timerHolder->setActive(true);
    }
    world.frame();
    EXPECT_EQ(joystick->activeSelf(), c.shownInCountdown);
    EXPECT_EQ(lookPad->activeSelf(), c.shownInCountdown);
    finishCountdown();
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_TRUE(lookPad->activeSelf());
}

// Start order matters only to a Human: the controls stay visible in the countdown if the timer
// starts first and are hidden if it starts last. A Monster has them hidden either way.
INSTANTIATE_TEST_SUITE_P(Roles, RoundControlsTest,
                         testing::Values(ControlsCase{PlayerRole::Human, true, true},
                                         ControlsCase{PlayerRole::Human, false, false},
                                         ControlsCase{PlayerRole::Monster, true, false},
                                         ControlsCase{PlayerRole::Monster, false, false}));

// Expiry with play stopping, against a component that keeps setting the time scale to 1, made before or
// after the round control.
class RoundExpiryLockTest : public RoundTest, public testing::WithParamInterface<bool> {};

TEST_P(RoundExpiryLockTest, ExpiryStopsPlayAndTheLockHolds) {
    const bool resumerFirst = GetParam();
    // Creating the resumer before or after the round control covers both update orders, so the
    // lock cannot pass merely by running last.
    if (resumerFirst) {
        world.createObject("Ad Close").addComponent<TimeResumer>();
    }
    build();
    timer->roundDurationSeconds = 2.f;
    activate();
    if (!resumerFirst) {
        world.createObject("Ad Close").addComponent<TimeResumer>();
    }
    world.frame();
    ExpiryProbe& probe = wireExpiry();
    int runtimeCalls = 0;
    timer->OnTimerExpired.addListener([&] { ++runtimeCalls; });
    finishCountdown();
    EXPECT_TRUE(round->GameplayStartSeeker);
    world.step(2.05);
    EXPECT_FALSE(timer->_runningRound);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(runtimeCalls, 1);
    EXPECT_FALSE(round->GameplayStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_TRUE(round->_timeLocked);
    EXPECT_EQ(label->text, "00:00");

    // Game time must stand still too: the scale is read after each complete frame, when the
    // resumer has already tried to set it back to 1.
    const double frozenAt = world.time().time();
    for (int i = 0; i < 30; ++i) {
        world.frame();
        ASSERT_FLOAT_EQ(timeScale(), 0.f) << "frame " << i;
    }
    EXPECT_DOUBLE_EQ(world.time().time(), frozenAt);
    EXPECT_EQ(probe.lost, 1);

    round->callMethod("ReleaseTimeLock", true);
    world.step(0.5);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    EXPECT_GT(world.time().time(), frozenAt);
}

INSTANTIATE_TEST_SUITE_P(ResumerOrder, RoundExpiryLockTest, testing::Bool());

// With stopGameplayOnExpire off, expiry ends the clock and raises the event once, but both gates
// stay open and time keeps running.
TEST_F(RoundTest, ExpiryWithoutStoppingOnlyRaisesTheEvent) {
    playToRound(PlayerRole::Human, 2.f);
    timer->stopGameplayOnExpire = false;
    ExpiryProbe& probe = wireExpiry();
    world.step(2.05);
    EXPECT_FALSE(timer->_runningRound);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_TRUE(round->GameplayStartSeeker);
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    world.step(3.0);
    EXPECT_EQ(probe.lost, 1);
}

TEST_F(RoundTest, AClosedGateHoldsTheRoundWithoutExpiring) {
    playToRound(PlayerRole::Human, 3.f);
    ExpiryProbe& probe = wireExpiry();
    world.step(1.0);
    round->GameplayStarted = false; // the player was caught
    // A closed gate pauses the round instead of ending it: the remaining time keeps its value and
    // _runningRound stays true, so reopening the gate resumes from here.
    const float held = timer->_timeLeft;
    world.step(10.0);
    EXPECT_FLOAT_EQ(timer->_timeLeft, held);
    EXPECT_TRUE(timer->_runningRound);
    EXPECT_EQ(probe.lost, 0);
    round->GameplayStarted = true;
    world.step(static_cast<double>(held) + 0.05);
    EXPECT_EQ(probe.lost, 1);
}

// The countdown runs on scaled time, so five seconds of frames at scale 0 leave all 3 s of it.
TEST_F(RoundTest, TimeScaleZeroHoldsCountdownAndRound) {
    startRound();
    world.time().setTimeScale(0.f);
    world.step(5.0);
    EXPECT_TRUE(timer->_runningInitial);
    EXPECT_FLOAT_EQ(timer->_timeLeft, 3.f);
}

TEST_F(RoundTest, StopRoundTimerFreezesTheClockAsItIs) {
    startRound();
    finishCountdown();
    world.step(10.0);
    timer->callMethod("StopRoundTimer");
    const std::string shown = label->text;
    const float left = timer->_timeLeft;
    world.step(5.0);
    EXPECT_EQ(label->text, shown);
    EXPECT_FLOAT_EQ(timer->_timeLeft, left);
    // Ten seconds and the small overshoot of the countdown leave slightly under 110 s, which
    // rounds up to 01:50.
    EXPECT_EQ(shown, "01:50");
}

TEST_F(RoundTest, WinStopsTheTimersAndKeepsTheSceneWiring) {
    startRound();
    ExpiryProbe& probe = wireExpiry();
    int runtimeCalls = 0;
    timer->OnTimerExpired.addListener([&] { ++runtimeCalls; });
    finishCountdown();
    world.step(10.0);
    timer->StopAllTimersOnWin();
    EXPECT_FALSE(timer->_runningInitial);
    EXPECT_FALSE(timer->_runningRound);
    EXPECT_FLOAT_EQ(timer->_timeLeft, 0.f);
    EXPECT_EQ(label->text, "00:00");
    // A win drops the listeners added from code but keeps those bound by name.
    EXPECT_EQ(timer->OnTimerExpired.listenerCount(), 0u);
    EXPECT_EQ(timer->OnTimerExpired.bindings().size(), 1u);
    // The zeroed clock stays up for about half a second: 0.4 s is too early, and 0.15 s more
    // clears the text and hides the controls.
    world.step(0.4);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_TRUE(joystick->activeSelf());
    world.step(0.15);
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(lookPad->activeSelf());
    // Whatever raises the event later still reaches the scene's listener only.
    timer->OnTimerExpired.invoke();
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(runtimeCalls, 0);
}

TEST_F(RoundTest, WinClearsTheClockOnGameTime) {
    startRound();
    finishCountdown();
    timer->StopAllTimersOnWin();
    world.time().setTimeScale(0.f);
    // The delay before clearing counts game time, so two seconds of frames at scale 0 do not use
    // it up.
    world.step(2.0);
    EXPECT_EQ(label->text, "00:00");
    world.time().setTimeScale(1.f);
    world.step(0.55);
    EXPECT_EQ(label->text, "");
}

TEST_F(RoundTest, ASecondCountdownReleasesTheSeekerAgainButNoSecondCue) {
    playToRound(PlayerRole::Monster, 6.f);
    world.step(6.1);
    EXPECT_EQ(plays("last seconds"), 1u);
    // Expiry has locked time and closed the play gate. Both must be undone first, or the new
    // countdown would stand still and the round after it would be held.
    round->ReleaseTimeLock(true);
    round->GameplayStarted = true;
    timer->StartInitialCountdown();
    finishCountdown();
    world.step(6.1);
    EXPECT_FALSE(timer->_runningRound);
    EXPECT_EQ(plays("last seconds"), 1u);
    // The flag survives a new countdown, which is why the second round stays silent.
    EXPECT_TRUE(timer->fiveSecondsLeft);

    // The same scene turned Human, play started again: the new countdown lets the seeker out again.
    store().setInt(keys::PrefRole, 0);
    round->ReleaseTimeLock(true);
    round->GameplayStarted = true;
    timer->StartInitialCountdown();
    EXPECT_FALSE(timer->_seekerStarted);
    finishCountdown();
    EXPECT_TRUE(timer->_seekerStarted);
    EXPECT_TRUE(round->GameplayStartSeeker);
}

// Only the timer's reference is cleared; the round control still exists and starts play. The timer
// logs the gap, then counts down and expires without a gate, marking the seeker as started on its
// own side only.
TEST_F(RoundTest, TimerWithoutRoundControlCountsUngated) {
    build();
    timer->quellarySingleton.reset();
    timer->roundDurationSeconds = 1.f;
    activate();
    world.frame();
    EXPECT_TRUE(log.containsPart("GameplayTimerController on 'Round Timer': no quellarySingleton"));
    ExpiryProbe& probe = wireExpiry();
    finishCountdown();
    EXPECT_TRUE(timer->_seekerStarted);
    EXPECT_FALSE(round->GameplayStartSeeker); // nobody to tell
    world.step(1.05);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_TRUE(round->GameplayStarted); // nothing to stop
}

} // namespace
