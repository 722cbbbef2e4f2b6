/*
 * Plays short text scripts into a test world and checks the frame in which each action arrives.
 * The fixture builds a button at 'Canvas/Play Button' with two probe components beside it, one
 * recording presses and clicks, the other leaving a mark on quit. A test parses its text into a
 * player, then alternates feed and frame through run(). Feeding must come first, because an action
 * has to be in place before the frame that reads it starts.
 */
#include "platform/input/InputPlayer.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using testing_support::WorldTest;

namespace {

// Notes the frames in which "Fire" went down, and counts the clicks bound to it.
class PlayTarget : public eng::Component {
    ENG_CLASS(PlayTarget, eng::Component)
    std::vector<std::uint64_t> fireFrames;
    int clicks = 0;
    void update() override {
        if (world().system<eng::Input>().getButtonDown("Fire")) {
            fireFrames.push_back(world().time().frameCount());
        }
    }
    void Clicked() { ++clicks; }
    static void bindMethods(eng::MethodTable<PlayTarget>& t) { t.bind("Clicked", &PlayTarget::Clicked); }
};

// Saves one key when the application quits, to show quit went through the world.
class QuitMark : public eng::Component {
    ENG_CLASS(QuitMark, eng::Component)
    void onApplicationQuit() override { world().store().setInt("quit.seen", 1); }
};

class InputPlayback : public WorldTest {
protected:
    PlayTarget* target = nullptr;
    eng::Button* button = nullptr;

    // The probes and the button share one object, so the scripts can reach the button by the path
    // 'Canvas/Play Button' while its click lands in the target.
    InputPlayback() {
        eng::GameObject& canvas = world.createObject("Canvas");
        eng::GameObject& play = world.createObject("Play Button", &canvas);
        target = &play.addComponent<PlayTarget>();
        button = &play.addComponent<eng::Button>();
        button->onClick.bind(*target, "Clicked");
        play.addComponent<QuitMark>();
    }

    // Runs frames the way the runner does: feed, then the frame.
    void run(eng::InputPlayer& player, int frames) {
        // The count is an upper limit: a world that has quit gets neither a feed nor a frame.
        for (int i = 0; i < frames && !world.quitRequested(); ++i) {
            player.feed();
            // The feed itself may play a quit. Without this second check one more frame would run
            // and the frame count would be one too high.
            if (world.quitRequested()) {
                return;
            }
            world.frame();
        }
    }
    eng::InputPlayer player(const std::string& text) {
        eng::InputScript s;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a script that fails to
        // parse is reported and the test carries on.
        EXPECT_TRUE(s.parse(text, "t.txt")) << s.error();
        return eng::InputPlayer(world, std::move(s));
    }
};

TEST_F(InputPlayback, AnActionAtTIsFedBeforeTheFrameThatStartsAtT) {
    // Frame n (from 1) starts at (n - 1) / 60 s.
    eng::InputPlayer p = player("at 0 press Fire\nat 0.5 press Fire\nat 1 press Fire\nat 1.11 press Fire\n");
    // The time 1.11 falls between frames: frame 67 starts at 1.1 s, too early, so the press waits
    // for frame 68 at about 1.117 s.
    run(p, 80);
    EXPECT_EQ(target->fireFrames, (std::vector<std::uint64_t>{1, 31, 61, 68}));
    EXPECT_EQ(p.played(), 4u);
    EXPECT_EQ(p.left(), 0u);
}

TEST_F(InputPlayback, HoldsAxesAndKeysReachTheInputLayer) {
    eng::InputPlayer p =
        player("at 0 hold Jump for 0.5\nat 0 axis Joystick Move Y -1 for 0.25\nat 0 key K\n");
    auto& in = world.system<eng::Input>();
    run(p, 1);
    EXPECT_TRUE(in.getButtonDown("Jump"));
    EXPECT_EQ(in.getAxis("Joystick Move Y"), -1.f);
    EXPECT_TRUE(in.getKeyDown("K"));
    // Sixteen frames have now run. The last started at 15/60 = 0.25 s, when the axis ends but the
    // hold does not.
    run(p, 15);
    EXPECT_EQ(in.getAxis("Joystick Move Y"), 0.f);
    EXPECT_TRUE(in.getButton("Jump"));
    // Frame 31 starts at 0.5 s, the end of the hold, so it is the one that shows the up edge.
    run(p, 15);
    EXPECT_TRUE(in.getButtonUp("Jump"));
}

TEST_F(InputPlayback, AClickRaisesTheButtonAtThePath) {
    eng::InputPlayer p = player("at 0.1 click Canvas/Play Button\nat 0.2 click Canvas/Play Button\n");
    // Frame 6 starts at 5/60 = 0.083 s, just short of the first click at 0.1 s.
    run(p, 6);
    EXPECT_EQ(target->clicks, 0) << "not before its time";
    run(p, 10);
    EXPECT_EQ(target->clicks, 2);
}

TEST_F(InputPlayback, AClickWithNoButtonThereWarnsAndTheScriptGoesOn) {
    eng::InputPlayer p = player(
        "at 0 click Canvas/Missing\nat 0 click Canvas\nat 0 click Canvas/Play Button\nat 0.1 press Fire\n");
    run(p, 10);
    EXPECT_TRUE(log.contains("input line 1: no active button at 'Canvas/Missing'; click skipped"));
    EXPECT_TRUE(log.contains("input line 2: no active button at 'Canvas'; click skipped"));
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(target->fireFrames.size(), 1u);
}

TEST_F(InputPlayback, AClickOnAButtonThatCannotBeUsedDoesNothing) {
    button->setInteractable(false);
    eng::InputPlayer p = player("at 0 click Canvas/Play Button\n");
    run(p, 2);
    EXPECT_EQ(target->clicks, 0);
    EXPECT_TRUE(log.contains("input line 1: button 'Canvas/Play Button' cannot be clicked now"));
    // The refusal is logged, but not as a warning, unlike a path with no button.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 0u);
}

TEST_F(InputPlayback, QuitStopsTheWorldAndLaterActionsAreNotPlayed) {
    eng::InputPlayer p = player("at 0 press Fire\nat 0.5 quit\nat 0.5 press Fire\nat 2 press Fire\n");
    run(p, 120);
    EXPECT_TRUE(world.quitRequested());
    // The quit is due before frame 31, so frame 30 is the last to run.
    EXPECT_EQ(world.time().frameCount(), 30u);
    EXPECT_EQ(world.store().getInt("quit.seen"), 1);
    EXPECT_EQ(target->fireFrames, (std::vector<std::uint64_t>{1}));
    // The press and the quit count as played. The press that shares the quit's time comes after it
    // in the script, so it stays among those left.
    EXPECT_EQ(p.played(), 2u);
    EXPECT_EQ(p.left(), 2u);
}

} // namespace
