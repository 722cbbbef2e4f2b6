/*
 * Checks the timer's clock label and the sound and scale punch that go with it. A test brings the
 * scene up with build() and activate(), or with startRound(), then steps the world or hands
 * remaining seconds straight to UpdateTimerUI. That method writes the text, and when the
 * rounded-up second differs from _lastTickSecond it plays the tick and punches the label's scale.
 * Fields that shape a run are set between build() and activate(), so they hold from the first
 * frame.
 */
#include "tests/hideseek/RoundFixture.h"

#include "platform/audio/AudioListener.h"

#include <cmath>
#include <limits>
#include <ostream>

using hideseek_test::RoundTest;

namespace {

struct ClockCase {
    float seconds;
    const char* text;
};

// Rounding is upwards, so 2.01 shows 00:03 and a positive time never reads 00:00. Minutes do not
// wrap into hours: 3600 gives 60:00. Each value goes through clockText and then through the label,
// so the two must agree.
TEST_F(RoundTest, ClockShowsWholeSecondsRoundedUp) {
    const ClockCase cases[] = {
        {3.f, "00:03"},
        {2.01f, "00:03"},
        {119.2f, "02:00"},
        {61.f, "01:01"},
        {0.f, "00:00"},
        {3600.f, "60:00"},
        {0.001f, "00:01"},
        {59.5f, "01:00"},
        {-4.f, "00:00"}, // bad values read as nothing left
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    startRound();
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(GameplayTimerController::clockText(c.seconds), c.text);
        timer->UpdateTimerUI(c.seconds);
        EXPECT_EQ(label->text, c.text);
    }
}

// startRound() has already shown the countdown's 3, so 2.5 rounds up to that same second and stays
// silent. 10, 9.4 and 9.01 share the second 10 and one tick; 8.99 is the first value that counts
// as 9.
TEST_F(RoundTest, OnlyANewWholeSecondTicks) {
    startRound();
    audio().clearPlays();
    const int before = timer->_lastTickSecond;
    timer->UpdateTimerUI(static_cast<float>(before) - 0.5f); // same whole second
    EXPECT_EQ(plays("tick"), 0u);
    timer->UpdateTimerUI(10.f);
    timer->UpdateTimerUI(9.4f);
    timer->UpdateTimerUI(9.01f);
    EXPECT_EQ(plays("tick"), 1u);
    EXPECT_EQ(timer->_lastTickSecond, 10);
    timer->UpdateTimerUI(8.99f);
    EXPECT_EQ(plays("tick"), 2u);
    EXPECT_EQ(timer->_lastTickSecond, 9);
    EXPECT_EQ(audio().lastPlay()->source, "Tick Audio");
}

TEST_F(RoundTest, CountdownTicksEverySecondAndTheRoundStartCountsAsOne) {
    startRound();
    EXPECT_EQ(plays("tick"), 1u); // the countdown's 3
    EXPECT_EQ(label->text, "00:03");
    finishCountdown();
    // 3, 2, 1, the final 0 and the round's 2:00.
    EXPECT_EQ(plays("tick"), 5u);
    EXPECT_EQ(plays("round start"), 1u);
    EXPECT_EQ(label->text, "02:00");
    world.step(1.0);
    EXPECT_EQ(plays("tick"), 6u);
    EXPECT_EQ(label->text, "01:59");
}

TEST_F(RoundTest, PunchIsOneBumpOfTheScaleAndComesBackToRest) {
    build();
    timer->tickPunchScale = 1.5f;
    timer->tickPunchDuration = 0.2f;
    activate();
    world.frame();
    float peak = 1.f;
    float low = 1.f;
    for (int i = 0; i < 20; ++i) {
        world.frame();
        const float x = tickRect->transform().localScale().x;
        peak = std::max(peak, x);
        low = std::min(low, x);
    }
    EXPECT_GT(peak, 1.4f);
    EXPECT_LE(peak, 1.5f + 1e-4f);
    EXPECT_GE(low, 1.f - 1e-5f); // no elasticity: it never swings below rest
    EXPECT_FLOAT_EQ(tickRect->transform().localScale().y, 1.f);
}

TEST_F(RoundTest, ANewSecondDuringAPunchLeavesTheLabelAtRest) {
    startRound();
    finishCountdown();
    timer->StopRoundTimer(); // only the calls below show new seconds
    // Lets the punch from the round's start finish, so that the scale of 2 set next stands as the
    // label's rest.
    world.step(0.5);
    tickRect->transform().setLocalScale(glm::vec3(2.f));
    timer->UpdateTimerUI(50.f);
    world.step(0.05); // halfway through its swing
    ASSERT_GT(tickRect->transform().localScale().x, 2.f);
    // Starts a second punch while the first is in mid-swing. Were the swollen scale taken as its
    // rest, the label would settle above 2.
    timer->UpdateTimerUI(49.f); // a win's 00:00 can land like this
    world.step(0.5);
    const glm::vec3 s = tickRect->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 2.f);
    EXPECT_FLOAT_EQ(s.y, 2.f);
    EXPECT_FLOAT_EQ(s.z, 2.f);
}

struct BoundsCase {
    float countdown;
    float round;
    float shownCountdown;
    float shownRound;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << "countdown " << c.countdown << ", round " << c.round;
}

class RoundBoundsTest : public RoundTest, public testing::WithParamInterface<BoundsCase> {};

// A countdown below 0.1 s runs as 0.1 and a round below 1 s runs as 1, so zero and negative
// lengths still give both phases. For a 1 s round, the 0.9 s step stops just short of its end and
// the next 0.15 s carries it past.
TEST_P(RoundBoundsTest, CountdownAndRoundHaveLowerBounds) {
    const BoundsCase& c = GetParam();
    build();
    timer->initialCountdownSeconds = c.countdown;
    timer->roundDurationSeconds = c.round;
    activate();
    world.frame();
    EXPECT_TRUE(timer->_runningInitial);
    EXPECT_FLOAT_EQ(timer->_timeLeft, c.shownCountdown);
    world.step(static_cast<double>(c.shownCountdown) + 0.04);
    ASSERT_TRUE(timer->_runningRound);
    EXPECT_NEAR(timer->_timeLeft, c.shownRound, 0.04f);
    world.step(static_cast<double>(c.shownRound) - 0.1);
    EXPECT_TRUE(timer->_runningRound);
    world.step(0.15);
    EXPECT_FALSE(timer->_runningRound);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RoundBoundsTest,
                         testing::Values(BoundsCase{0.f, 0.5f, 0.1f, 1.f}, BoundsCase{-2.f, -1.f, 0.1f, 1.f},
                                         BoundsCase{0.1f, 1.f, 0.1f, 1.f}, BoundsCase{2.f, 4.f, 2.f, 4.f}));

TEST_F(RoundTest, WithoutAClockLabelNothingTicksOrPunches) {
    build();
    timer->timerText.reset();
    activate();
    world.frame();
    finishCountdown();
    world.step(2.0);
    EXPECT_EQ(plays("tick"), 0u);
    // -1 means that no second has been shown yet; without the label none is recorded.
    EXPECT_EQ(timer->_lastTickSecond, -1);
    EXPECT_FLOAT_EQ(tickRect->transform().localScale().x, 1.f);
    EXPECT_EQ(label->text, "");
    // The round itself still runs.
    EXPECT_TRUE(timer->_runningRound);
    EXPECT_LT(timer->_timeLeft, 119.f);
}

TEST_F(RoundTest, MusicOffSilencesTicksButNotTheUngatedCues) {
    store().setString(keys::Music, keys::MusicOff);
    build();
    // Four seconds is already under the five-second mark, and role 1 is the Monster, the role that
    // gets the last-seconds cue.
    timer->roundDurationSeconds = 4.f;
    store().setInt(keys::PrefRole, 1);
    activate();
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(world), 0.f);
    world.frame();
    finishCountdown();
    world.step(4.1);
    EXPECT_EQ(plays("tick"), 0u);
    // These two rely on the listener volume alone.
    EXPECT_EQ(plays("round start"), 1u);
    EXPECT_EQ(plays("last seconds"), 1u);
    EXPECT_FLOAT_EQ(audio().lastPlay()->listenerVolume, 0.f);
}

} // namespace
