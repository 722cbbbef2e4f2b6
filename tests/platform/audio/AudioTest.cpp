/*
 * Plays short clips on an eng::AudioSource in a test world and checks what the source reports as
 * the audio clock moves. The fixture gives each test a "Gun" source holding a one-second clip,
 * with a quarter-second clip at hand for one-shots and clip changes. A test starts a sound, steps
 * the world by some seconds and reads the source's state, while the audio system's play log shows
 * what was asked for. Steps stop a little short of a clip's end or a little past it, so no check
 * hangs on the exact frame of the end.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using testing_support::WorldTest;

namespace {

class AudioTest : public WorldTest {
protected:
    // The source is added to a live object before it has a clip, so enabling it plays nothing and
    // each test starts from silence with an empty log.
    AudioTest() : shot("Shot", 1.f), click("Click", 0.25f) {
        src = &world.createObject("Gun").addComponent<eng::AudioSource>();
        src->setClip(shot);
    }
    eng::AudioSystem& audio() { return world.system<eng::AudioSystem>(); }
    // Scheduled times are absolute readings of this clock, so tests add their offset to it.
    double dsp() const { return world.time().dspTime(); }

    eng::AudioClip shot;
    eng::AudioClip click;
    eng::AudioSource* src = nullptr;
};

TEST_F(AudioTest, AClipPlaysForItsLengthDividedByThePitch) {
    struct Case {
        float pitch;
        double stillOn; // seconds after the start at which it still plays
        double over;    // and at which it has ended
    };
    // At pitch 2 the one-second clip lasts 0.5 s, so it still plays at 0.45 and is over at 0.52;
    // at pitch 0.5 it lasts 2 s. Each case ends with the source stopped, so the next play() starts
    // from the beginning.
    for (const Case c : {Case{1.f, 0.95, 1.02}, Case{2.f, 0.45, 0.52}, Case{0.5f, 1.95, 2.02}}) {
        src->setPitch(c.pitch);
        src->play();
        world.step(c.stillOn);
        EXPECT_TRUE(src->isPlaying()) << "pitch " << c.pitch;
        // Only the rest of the way: both times are counted from the start of the play.
        world.step(c.over - c.stillOn);
        EXPECT_FALSE(src->isPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioTest, SoundsRunOnTheAudioClockNotOnScaledTime) {
    world.time().setTimeScale(0.f);
    src->play();
    world.step(1.05);
    EXPECT_FALSE(src->isPlaying());

    src->setPitch(0.f); // a pitch of 0 (what the game sets while paused) holds the sound
    src->play();
    world.step(3.0);
    EXPECT_TRUE(src->isPlaying());
    // Exact comparison holds because the position has not moved at all.
    EXPECT_EQ(src->time(), 0.f);
}

TEST_F(AudioTest, AScheduledPlayStartsAtItsAudioClockTimeAndNotBefore) {
    const double start = dsp() + 0.5;
    src->playScheduled(start);
    EXPECT_TRUE(src->isScheduled());
    EXPECT_FALSE(src->isPlaying());
    world.step(0.45);
    EXPECT_FALSE(src->isPlaying());
    // Now 0.55 s after the call, which is 0.05 s past the start time.
    world.step(0.1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(src->isScheduled());
    // Both sides are about 0.05 s here. A start rounded to a frame would put the position off by
    // part of a frame, far more than the tolerance.
    EXPECT_NEAR(src->time(), dsp() - start, 1e-4) << "it started exactly at its time, not at the frame";
    world.step(1.0);
    EXPECT_FALSE(src->isPlaying());

    const eng::PlayRecord* r = audio().lastPlay();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, eng::PlayKind::Scheduled);
    // The record keeps two times: dspTime is when the sound is due, requestedAt is when
    // playScheduled was called, half a second earlier.
    EXPECT_DOUBLE_EQ(r->dspTime, start);
    EXPECT_NEAR(r->requestedAt, start - 0.5, 1e-9);
}

TEST_F(AudioTest, AScheduledTimeAlreadyPassedStartsAtOnce) {
    world.step(0.5);
    src->playScheduled(dsp() - 0.2);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, AStalledAudioClockHoldsScheduledAndPlayingSounds) {
    auto& other = world.createObject("Other").addComponent<eng::AudioSource>();
    other.setClip(click);
    other.play();
    // Stalled only after the click has started, so one playing and one waiting sound are both
    // caught by the stall.
    world.time().setDspStalled(true);
    src->playScheduled(dsp() + 0.1);
    world.step(2.0);
    EXPECT_TRUE(src->isScheduled());
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(other.isPlaying()) << "a quarter-second click outlives two seconds of a stalled clock";

    world.time().setDspStalled(false);
    // With the clock moving again, the scheduled sound starts 0.1 s in and has most of its second
    // left, while the click runs out its 0.25 s.
    world.step(0.3);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(other.isPlaying());
}

TEST_F(AudioTest, EveryPlayIsRecordedWithItsSourceClipVolumeAndKind) {
    src->setVolume(0.8f);
    src->setPitch(0.9f);
    src->play();
    src->playOneShot(click, 0.5f);
    // Logged at the call, although the sound would start a second later.
    src->playScheduled(dsp() + 1.0);
    eng::AudioSource::playClipAtPoint(world, click, {1.f, 2.f, 3.f}, 0.6f);

    const auto& plays = audio().plays();
    // Asserted rather than expected, since the lines below index into the log.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].source, "Gun");
    EXPECT_EQ(plays[0].clip, "Shot");
    EXPECT_EQ(plays[0].kind, eng::PlayKind::Play);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 0.9f);
    EXPECT_EQ(plays[1].kind, eng::PlayKind::OneShot);
    EXPECT_EQ(plays[1].clip, "Click");
    // A one-shot's scale multiplies the source's volume: 0.5 * 0.8 = 0.4. The play at a point
    // below has its own source, so its 0.6 stays as given.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    EXPECT_EQ(plays[2].kind, eng::PlayKind::Scheduled);
    EXPECT_EQ(plays[3].kind, eng::PlayKind::AtPoint);
    EXPECT_EQ(plays[3].source, "One shot audio");
    EXPECT_FLOAT_EQ(plays[3].volume, 0.6f);
    EXPECT_EQ(audio().countOf("Click"), 2u);
}

// The game keeps no log of its plays (an hour's fight would grow it without end); each source still knows
// what it last played, and the log starts when a test asks for it.
TEST_F(AudioTest, TheLogIsKeptOnlyWhileAskedForAndEachSourceKeepsItsLastPlay) {
    audio().setKeepPlays(false);
    for (int i = 0; i < 100; ++i) {
        src->playOneShot(click);
    }
    EXPECT_TRUE(audio().plays().empty());
    // Zero capacity, not just zero size, shows that the hundred plays left no storage behind.
    EXPECT_EQ(audio().plays().capacity(), 0u);
    // A one-shot counts as the last play even though the source's own clip is still "Shot".
    EXPECT_EQ(src->lastPlayed().name(), "Click");

    audio().setKeepPlays(true);
    src->play();
    ASSERT_EQ(audio().plays().size(), 1u);
    EXPECT_EQ(audio().plays()[0].clip, "Shot");
    EXPECT_EQ(src->lastPlayed().name(), "Shot");
}

TEST_F(AudioTest, AClipPlayedAtAPointRemovesItsObjectWhenItEnds) {
    eng::AudioSource* at = eng::AudioSource::playClipAtPoint(world, click, {4.f, 0.f, 0.f});
    ASSERT_NE(at, nullptr);
    // The handle reads empty once the object is destroyed; the raw pointer must not be used after
    // that.
    eng::Ref<eng::GameObject> obj(&at->gameObject());
    EXPECT_EQ(obj->transform().position(), glm::vec3(4.f, 0.f, 0.f));
    EXPECT_EQ(at->spatialBlend(), 1.f);
    world.step(0.2);
    EXPECT_TRUE(obj);
    // 0.3 s in all, past the click's 0.25 s.
    world.step(0.1);
    EXPECT_FALSE(obj);

    // An empty clip creates no source: the call returns null and logs one error.
    EXPECT_EQ(eng::AudioSource::playClipAtPoint(world, eng::AudioClip(), {}), nullptr);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 1u);
}

TEST_F(AudioTest, AOneShotSoundsOverTheClipWithoutReplacingIt) {
    src->playOneShot(click);
    EXPECT_TRUE(src->isPlaying()) << "a one-shot alone counts as playing";
    EXPECT_EQ(src->clip(), shot);
    world.step(0.3);
    EXPECT_FALSE(src->isPlaying());

    src->play();
    src->playOneShot(click);
    src->stop();
    EXPECT_FALSE(src->isPlaying()) << "stop silences the one-shots too";
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayResumesIt) {
    src->play();
    world.step(0.4);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    world.step(2.0);
    const float held = src->time();
    EXPECT_NEAR(held, 0.4f, 0.02f);
    src->play(); // on a paused source: resume, not a new play
    // A resume adds nothing to the log, which still holds just the first play.
    EXPECT_EQ(audio().plays().size(), 1u);
    world.step(0.5);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), held + 0.5f, 0.02f);
    src->pause();
    src->unPause();
    // The position was about 0.9 s, so 0.15 s more takes it past the end. The pause and unPause in
    // between lost nothing.
    world.step(0.15);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ALoopingClipPlaysOnAndItsTimeWraps) {
    src->setLoop(true);
    src->play();
    world.step(2.5);
    EXPECT_TRUE(src->isPlaying());
    // 2.5 s into a one-second loop is 0.5 s into the third pass.
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, ChangingTheClipStopsItButTheSameClipDoesNot) {
    src->play();
    src->setClip(shot);
    EXPECT_TRUE(src->isPlaying());
    src->setClip(click);
    EXPECT_FALSE(src->isPlaying());
    src->play();
    src->setClip(eng::AudioClip());
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ADisabledOrHiddenSourceIsSilentAndRefusesToPlay) {
    src->play();
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);
    // The refused play leaves a warning but no record; the one entry is the play before the source
    // was disabled.
    EXPECT_EQ(audio().plays().size(), 1u);

    src->setEnabled(true);
    src->setPlayOnAwake(false);
    src->play();
    src->gameObject().setActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    eng::GameObject& o = world.createObject("Ambience");
    // Hidden first, so that the clip is already set when the source is enabled.
    o.setActive(false);
    auto& amb = o.addComponent<eng::AudioSource>();
    amb.setClip(click);
    o.setActive(true);
    EXPECT_TRUE(amb.isPlaying());
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(audio().countOf("Click"), 2u);

    // Added to a live object it is enabled before it has a clip, so it stays quiet.
    auto& added = world.createObject("Added").addComponent<eng::AudioSource>();
    added.setClip(click);
    EXPECT_FALSE(added.isPlaying());
}

TEST_F(AudioTest, TheListenerSetsTheGlobalVolumeAndPause) {
    src->setVolume(0.5f);
    eng::AudioListener::setVolume(world, 2.f);
    // The global volume is clamped to 1.
    EXPECT_EQ(eng::AudioListener::volume(world), 1.f);
    eng::AudioListener::setVolume(world, 0.f);
    EXPECT_EQ(src->effectiveVolume(), 0.f);
    src->setIgnoreListenerVolume(true);
    EXPECT_EQ(src->effectiveVolume(), 0.5f);
    // Mute wins even over a source that ignores the listener's volume. The source stays muted for
    // the rest of the test, which changes its loudness but not its position or isPlaying().
    src->setMute(true);
    EXPECT_EQ(src->effectiveVolume(), 0.f);

    auto& menu = world.createObject("Menu").addComponent<eng::AudioSource>();
    menu.setClip(click);
    menu.setIgnoreListenerPause(true);
    src->play();
    menu.play();
    eng::AudioListener::setPause(world, true);
    world.step(1.5);
    // Unlike pause() on the source itself, the listener's pause leaves isPlaying() true.
    EXPECT_TRUE(src->isPlaying()) << "held by the listener's pause";
    EXPECT_FALSE(menu.isPlaying()) << "a source that ignores the pause goes on";
    eng::AudioListener::setPause(world, false);
    // The whole second was still to play, so 1.05 s ends it.
    world.step(1.05);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ValuesAreClampedToTheirRanges) {
    src->setVolume(1.5f);
    src->setPitch(5.f);
    src->setSpatialBlend(-1.f);
    src->setPanStereo(2.f);
    EXPECT_EQ(src->volume(), 1.f);
    EXPECT_EQ(src->pitch(), 3.f);
    EXPECT_EQ(src->spatialBlend(), 0.f);
    EXPECT_EQ(src->panStereo(), 1.f);
    EXPECT_EQ(shot.length(), 1.f);
    // A negative length becomes zero.
    EXPECT_EQ(eng::AudioClip("bad", -2.f).length(), 0.f);

    // A one-shot scaled as far up as a float goes on a silent source is silent, not a bad number.
    src->setVolume(0.f);
    src->playOneShot(click, std::numeric_limits<float>::max());
    // If the scaling overflowed to infinity, zero times it would be NaN, which equals nothing and
    // would fail here.
    EXPECT_EQ(audio().lastPlay()->volume, 0.f);
}

} // namespace
