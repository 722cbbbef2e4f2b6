/*
 * Runs the round control in a test world and checks when it opens the play gate, how it holds time
 * meanwhile and which sounds it plays. Tests that change the round's settings or references do so
 * between build() and activate(), because activation takes the time lock and sets the listener
 * volume, and the first frame then starts play; the others call startRound(). The gate
 * (GameplayStarted), the lock flag (_timeLocked) and the world's time scale can differ from one
 * another, so they are checked side by side. Delays are measured in game time or real time, and
 * scripted random values make the coin pick predictable.
 */
#include "tests/hideseek/RoundFixture.h"

#include "flow/GameStat.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Random.h"
#include "player/FPSPlayer.h"

#include <algorithm>
#include <optional>
#include <ostream>

using hideseek_test::RoundTest;
using hideseek_test::TimeResumer;

namespace {

// A stored Music value and the listener volume expected after activation. The optional keeps a
// missing key apart from a stored string: with no key the volume is 1, the same as for MusicOn.
struct MusicCase {
    std::optional<std::string> music; // none: the key is missing
    float listener;
};

// GoogleTest finds this overload by argument type and prints the case with it in failure messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const MusicCase& c, std::ostream* os) {
    *os << (c.music ? "\"" + *c.music + "\"" : std::string("missing"));
}

class RoundMusicTest : public RoundTest, public testing::WithParamInterface<MusicCase> {};

TEST_P(RoundMusicTest, CreationLocksTimeAndSetsTheListenerFromMusic) {
    const MusicCase& c = GetParam();
    if (c.music) {
        store().setString(keys::Music, *c.music);
    }
    // 0.5 matches neither expected volume, so a pass proves that activation wrote the volume, also
    // when it is 1.
    eng::AudioListener::setVolume(world, 0.5f);
    build();
    activate();
    EXPECT_EQ(QuellarySingleton::instance.get(), round.get());
    EXPECT_TRUE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(world), c.listener);
}

INSTANTIATE_TEST_SUITE_P(Music, RoundMusicTest,
                         testing::Values(MusicCase{std::nullopt, 1.f}, MusicCase{"MusicOn", 1.f},
                                         MusicCase{"MusicOff", 0.f}, MusicCase{"", 0.f}));

TEST_F(RoundTest, WithoutLockAtStartTimeIsLeftAlone) {
    build();
    // Has to be cleared before activation, which is when the lock would be taken.
    round->lockTimeScaleAtStart = false;
    activate();
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    world.frame();
    // Stopping play then closes the gate but leaves time running.
    round->StopGameplay();
    EXPECT_FALSE(round->GameplayStarted);
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(RoundTest, FirstFrameStartsThePlay) {
    build();
    // Both panels are switched on first, so finding them inactive after the first frame shows that
    // the start of play hid them.
    choice->setActive(true);
    killAll->setActive(true);
    activate();
    EXPECT_FALSE(round->GameplayStarted);
    world.frame();
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FALSE(round->GameplayStartSeeker);
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(choice->activeSelf());
    EXPECT_FALSE(killAll->activeSelf());
    EXPECT_TRUE(indicator->enabled());
    EXPECT_TRUE(timer->_runningInitial);
    EXPECT_EQ(label->text, "00:03");
    // The first frame's clock ran at the locked scale; the countdown moves from the next one.
    EXPECT_FLOAT_EQ(timer->_timeLeft, 3.f);
    world.frame();
    EXPECT_LT(timer->_timeLeft, 3.f);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 0u);
}

TEST_F(RoundTest, PlayerObjectComesFromTheLevelFlow) {
    eng::GameObject& scripts = world.createObject("Scripts");
    // The object is made inactive before the component is added, so the level flow runs no start
    // of its own and serves just as a holder of PlayerScr.
    scripts.setActive(false);
    GameStat& flow = scripts.addComponent<GameStat>();
    GameStat::instance = &flow;
    eng::GameObject& body = world.createObject("FPS Player");
    // The level flow refers to the player component, while the round keeps the game object, so the
    // round has to end up with the object that carries the component.
    flow.PlayerScr = &body.addComponent<FPSPlayer>();
    startRound();
    EXPECT_EQ(round->PlayerScr.get(), &body);
}

TEST_F(RoundTest, WithoutLevelFlowThePlayerObjectStaysAsSet) {
    eng::GameObject& scenePlayer = world.createObject("Scene Player");
    build();
    round->PlayerScr = &scenePlayer;
    activate();
    world.frame();
    EXPECT_EQ(round->PlayerScr.get(), &scenePlayer);
}

TEST_F(RoundTest, ASecondRoundControlRemovesItsOwnObject) {
    startRound();
    eng::GameObject& extra = world.createObject("Extra Round");
    // Inactive while the component is added, so the second control wakes at setActive(true) below,
    // when the first is already registered as the instance.
    extra.setActive(false);
    QuellarySingleton& second = extra.addComponent<QuellarySingleton>();
    eng::Ref<eng::GameObject> extraRef = &extra;
    extra.setActive(true);
    EXPECT_TRUE(log.contains("QuellarySingleton: a second round control on 'Extra Round' removes itself"));
    // The duplicate must leave before it takes the time lock; otherwise it would freeze the round
    // that is already running.
    EXPECT_FALSE(second._timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    // The object is destroyed by the end of this frame. After it the plain reference 'second'
    // dangles and must not be read, while extraRef turns false and can still be tested.
    world.frame();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(QuellarySingleton::instance.get(), round.get());
    EXPECT_TRUE(timer->_runningInitial);
}

TEST_F(RoundTest, MissingRequiredReferencesAreLoggedAndPlayStillStarts) {
    build();
    // Cleared before activation, so the round never sees these references. The timer and the
    // indicator still exist in the scene, and the last two checks show that nothing else starts
    // them.
    round->gameplayTimerController.reset();
    round->indicatorCanvas.reset();
    round->choicePanel.reset();
    round->killAllMonsterPanel.reset();
    activate();
    world.frame();
    EXPECT_TRUE(log.contains(
        "QuellarySingleton on 'Round Control': no gameplayTimerController; the round has no timer"));
    EXPECT_TRUE(log.containsPart("indicatorCanvas, choicePanel or killAllMonsterPanel is missing"));
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(timer->_runningInitial);
    EXPECT_FALSE(indicator->enabled());
}

TEST_F(RoundTest, StartAfterDelayWaitsGameTime) {
    startRound();
    // The call itself closes the gate, which reopens once the delay has run. 1.9 s is short of the
    // 2 s asked for; 1.9 + 0.15 = 2.05 s is past it, with a little room for whole frames.
    round->StartGameplayAfterDelay(2.f);
    EXPECT_FALSE(round->GameplayStarted);
    world.step(1.9);
    EXPECT_FALSE(round->GameplayStarted);
    world.step(0.15);
    EXPECT_TRUE(round->GameplayStarted);

    // Started while play is stopped and time locked, it does not elapse until time runs again.
    round->StopGameplay();
    round->StartGameplayAfterDelay(1.f);
    world.step(3.0);
    EXPECT_FALSE(round->GameplayStarted);
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    // The 3 s stepped at scale 0 counted for nothing, so the full second is still to run: 0.9 s
    // after the release is too early, 1.05 s is enough. Passing true also sets time running again,
    // unlike the release with false in LockOperations.
    round->ReleaseTimeLock(true);
    world.step(0.9);
    EXPECT_FALSE(round->GameplayStarted);
    world.step(0.15);
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FALSE(round->_timeLocked);
}

TEST_F(RoundTest, StartAfterDelayByName) {
    startRound();
    round->StopGameplay();
    round->callMethod("StartGameplayAfterDelay"); // no argument: at once
    EXPECT_TRUE(round->GameplayStarted);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    round->callMethod("StartGameplayAfterDelay", 1.f);
    EXPECT_FALSE(round->GameplayStarted);
    world.step(1.05);
    EXPECT_TRUE(round->GameplayStarted);
}

TEST_F(RoundTest, StartOperationsOpenPlayButNotTheSeeker) {
    startRound();
    for (const char* method : {"startAi", "startAiFromQuellarySignlton", "StartGameplayAfterDelay"}) {
        SCOPED_TRACE(method);
        round->StopGameplay();
        // Reset on each pass along with the gate, so a start operation that opened the seeker's
        // flag would show up under its own name.
        round->GameplayStartSeeker = false;
        ASSERT_TRUE(round->callMethod(method));
        EXPECT_TRUE(round->GameplayStarted);
        EXPECT_FALSE(round->_timeLocked);
        EXPECT_FLOAT_EQ(timeScale(), 1.f);
        EXPECT_FALSE(round->GameplayStartSeeker);
    }
}

// One call of StartGameplayWhenReady. The gate opens once minDelay has passed and the player is
// known or not required; otherwise it opens when maxWait runs out. maxWait counts from the end of
// minDelay: with 0.2 and 1 and no player, play opens at 1.2 s.
struct ReadyCase {
    const char* what;
    float minDelay;
    float maxWait;
    bool requirePlayer;
    double playerAt; // below 0: no player
    bool timeHeld;   // the time lock is on meanwhile
    double opensAt;  // real seconds after the call
};

void PrintTo(const ReadyCase& c, std::ostream* os) {
    *os << c.what;
}

class RoundReadyTest : public RoundTest, public testing::WithParamInterface<ReadyCase> {};

TEST_P(RoundReadyTest, StartWhenReady) {
    const ReadyCase& c = GetParam();
    startRound();
    if (c.timeHeld) {
        round->StopGameplay();
    }
    eng::GameObject& player = world.createObject("FPS Player");
    // A player known from the start is set before the call, so that the call can open the gate at
    // once.
    if (c.playerAt == 0.0) {
        round->PlayerScr = &player;
    }
    const double t0 = world.time().unscaledTime();
    round->StartGameplayWhenReady(c.minDelay, c.maxWait, c.requirePlayer);
    // 0 means the call opened the gate itself and the loop is skipped; -1 means not yet. If the
    // gate is still shut after 5 real seconds, the -1 remains and fails the comparison below.
    double openedAt = round->GameplayStarted ? 0.0 : -1.0;
    while (openedAt < 0.0 && world.time().unscaledTime() - t0 < 5.0) {
        world.frame();
        const double now = world.time().unscaledTime() - t0;
        if (round->GameplayStarted) {
            openedAt = now;
        } else if (c.playerAt > 0.0 && now >= c.playerAt) {
            // Set after the frame has run, so the round can notice the player in the next frame at
            // the earliest.
            round->PlayerScr = &player;
        }
    }
    // The tolerance is about 0.042 s, since the gate opens on whole frames and a late player is
    // noticed a frame after being set.
    EXPECT_NEAR(openedAt, c.opensAt, 2.5 / 60.0);
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundReadyTest,
                         testing::Values(ReadyCase{"no player needed", 0.5f, 1.f, false, -1.0, false, 0.5},
                                         ReadyCase{"player known", 0.f, 1.f, true, 0.0, false, 0.0},
                                         ReadyCase{"player arrives", 0.f, 2.f, true, 0.3, false, 0.3},
                                         ReadyCase{"gives up", 0.2f, 1.f, true, -1.0, false, 1.2},
                                         ReadyCase{"real time while held", 0.f, 1.f, true, -1.0, true, 1.0}),
                         [](const testing::TestParamInfo<ReadyCase>& i) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "gives up" becomes "gives_up". Other punctuation in 'what' would
                             // not be replaced here, and two cases must not share a name.
                             std::string name = i.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(RoundTest, LockOperations) {
    startRound();
    round->StopTime(); // not locked: nothing
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    round->StopGameplay();
    EXPECT_TRUE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    // Stands for another component that restarts time while the lock is on; StopTime has to bring
    // the scale back to 0.
    world.time().setTimeScale(1.f);
    round->callMethod("StopTime");
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    // Released without resuming: time stays stopped, but nothing holds it any more.
    round->callMethod("ReleaseTimeLock", false);
    EXPECT_FALSE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    world.createObject("Resume").addComponent<TimeResumer>();
    world.frame();
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    round->callMethod("BeginGame");
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(RoundTest, WithoutHoldTheLockDoesNotFightOtherComponents) {
    build();
    // With the hold off, the lock sets the scale to 0 once and does not renew it. _timeLocked can
    // then be true while time runs, so the flag alone does not tell whether time is stopped.
    round->holdPauseWhileLocked = false;
    activate();
    world.frame();
    round->StopGameplay();
    world.createObject("Resume").addComponent<TimeResumer>();
    world.step(0.5);
    EXPECT_TRUE(round->_timeLocked);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(RoundTest, CoinCueAvoidsAnImmediateRepeat) {
    startRound();
    eng::AudioClip a{"coin a", 0.2f}, b{"coin b", 0.2f}, c{"coin c", 0.2f};
    round->coinPickupClip = {a, b, c};
    eng::Random& random = world.random();

    // A drawn value is scaled by the three clips and cut to an index: 0.5 gives 1.5, so 1, and 0.9
    // gives 2.7, so 2.
    random.script({0.5f}); // index 1
    round->PlayCoinPickup();
    EXPECT_EQ(round->_lastCoinIndex, 1);
    EXPECT_EQ(uiSource->clip(), b);
    EXPECT_EQ(plays("coin b"), 1u);

    random.script({0.5f, 0.5f, 0.9f}); // repeats twice, then index 2
    round->PlayCoinPickup();
    EXPECT_EQ(round->_lastCoinIndex, 2);
    EXPECT_EQ(plays("coin c"), 1u);
    EXPECT_EQ(random.scriptedLeft(), 0u);

    // Eleven draws at most: the last one stands even if it repeats.
    random.script(std::vector<float>(12, 0.9f));
    round->PlayCoinPickup();
    EXPECT_EQ(round->_lastCoinIndex, 2);
    EXPECT_EQ(random.scriptedLeft(), 1u);
    EXPECT_EQ(plays("coin c"), 2u);
}

TEST_F(RoundTest, CoinCueWithOneClipDrawsNothingAndMusicOffOnlySetsTheClip) {
    startRound();
    eng::AudioClip only{"coin", 0.2f};
    round->coinPickupClip = {only};
    world.random().script({0.9f});
    round->PlayCoinPickup();
    EXPECT_EQ(world.random().scriptedLeft(), 1u);
    EXPECT_EQ(round->_lastCoinIndex, 0);
    EXPECT_EQ(plays("coin"), 1u);

    store().setString(keys::Music, keys::MusicOff);
    // The clip is emptied first, so finding it set again shows that the cue assigns the clip even
    // though Music is off and nothing is played.
    uiSource->setClip({});
    round->PlayCoinPickup();
    EXPECT_EQ(uiSource->clip(), only);
    EXPECT_EQ(plays("coin"), 1u);

    // Nothing to play with: no change, no line.
    round->coinPickupClip.clear();
    // 7 is outside the clip list, so no pick could produce it. That it survives shows the cue
    // returns before it touches the index, first without clips and then without a source.
    round->_lastCoinIndex = 7;
    round->PlayCoinPickup();
    EXPECT_EQ(round->_lastCoinIndex, 7);
    round->uiAudioSource.reset();
    round->coinPickupClip = {only};
    round->PlayCoinPickup();
    EXPECT_EQ(round->_lastCoinIndex, 7);
}

TEST_F(RoundTest, DoorKeyAndWinCuesPlayOnTheirSourcesWhenMusicIsOn) {
    struct Cue {
        const char* method;
        const char* clip;
        const char* source;
    };
    const Cue cues[] = {{"PlayDoorOpen", "door", "Door Audio"},
                        {"PlayKeyPickup", "key", "Door Audio"},
                        {"PlayWinAudio", "win", "UI Audio"}};
    startRound();
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.method);
        audio().clearPlays();
        // Set on every pass, because the previous cue left Music off.
        store().setString(keys::Music, keys::MusicOn);
        ASSERT_TRUE(round->callMethod(cue.method));
        // An ASSERT, because lastPlay() is dereferenced next and needs a recorded play.
        ASSERT_EQ(audio().plays().size(), 1u);
        EXPECT_EQ(audio().lastPlay()->clip, cue.clip);
        EXPECT_EQ(audio().lastPlay()->source, cue.source);
        EXPECT_EQ(audio().lastPlay()->kind, eng::PlayKind::OneShot);
        store().setString(keys::Music, keys::MusicOff);
        round->callMethod(cue.method);
        EXPECT_EQ(audio().plays().size(), 1u);
    }
    // A missing clip or source is skipped quietly.
    store().setString(keys::Music, keys::MusicOn);
    audio().clearPlays();
    log.clear();
    // One cue lacks its clip, the other its source, so both ways of having nothing to play are
    // covered. The log was cleared just before, so the last check covers these two calls alone.
    round->doorOpenClip = {};
    round->PlayDoorOpen();
    round->uiAudioSource.reset();
    round->PlayWinAudio();
    EXPECT_TRUE(audio().plays().empty());
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
