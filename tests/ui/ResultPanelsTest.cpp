// The result panels' small parts: the count-up of the figures, the fail panel's reward and the confirm
// panel's countdown.
#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shooter/EnemyCounter.h"
#include "tests/support/TestWorld.h"
#include "ui/CompleteCounter.h"
#include "ui/ConfirmPanel.h"
#include "ui/FailReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the helpers for building labels and a counter. The sound pointer refers to the audio
// source of the counter built last and is null until counter() has run.
class ResultPanels : public testing_support::WorldTest {
protected:
    eng::Text& text(eng::GameObject& parent, const char* name, const std::string& value) {
        auto& t = world.createObject(name, &parent).addComponent<eng::Text>();
        t.text = value;
        return t;
    }
    // A counter over four labels, started on the next frame; the total label's texts are recorded.
    CompleteCounter& counter(const std::string& kills, const std::string& total) {
        eng::GameObject& obj = world.createObject("Counter");
        auto& c = obj.addComponent<CompleteCounter>();
        c.KillText = &text(obj, "Kills", kills);
        c.HeadshotText = &text(obj, "Headshots", "0");
        c.CoinText = &text(obj, "Coins", "0");
        c.TotalText = &text(obj, "Total", total);
        // The audio source is added after the counter, so the counter cannot have found it when it
        // was itself added, only later.
        sound = &obj.addComponent<eng::AudioSource>();
        return c;
    }
    // Runs the world one frame at a time and keeps a text only when it differs from the one
    // before, so the result is the row of distinct totals shown. The text from before the first
    // frame is not recorded.
    std::vector<std::string> runRecordingTotal(CompleteCounter& c, double seconds) {
        std::vector<std::string> seen;
        for (double t = 0; t < seconds; t += world.frameDelta()) {
            world.frame();
            if (seen.empty() || seen.back() != c.TotalText->text) {
                seen.push_back(c.TotalText->text);
            }
        }
        return seen;
    }

    eng::AudioSource* sound = nullptr;
};

TEST_F(ResultPanels, TheTotalCountsUpInStepsOfFiveAndItsSoundStopsAtTheTotal) {
    CompleteCounter& c = counter("0", "195");
    const std::vector<std::string> seen = runRecordingTotal(c, 1.0);
    // 195 / 5 = 39 texts, from 5 to 195. The 195 that the label starts with is not among them as a
    // first entry, because the first frame already shows 5.
    ASSERT_EQ(seen.size(), 39u);
    EXPECT_EQ(seen.front(), "5");
    EXPECT_EQ(seen[1], "10");
    EXPECT_EQ(seen.back(), "195");
    // The end of the sound is seen in the audio source being disabled.
    EXPECT_FALSE(sound->enabled());
    EXPECT_EQ(c.KillText->text, "0") << "a target of 0 leaves its label";
}

// The last step stops on the target, so a figure off the step of five still ends right.
TEST_F(ResultPanels, AFigureOffTheStepEndsOnItselfNotPastIt) {
    // The total goes 5, 10 and so on to 195, then 197 instead of 200. The kills go 5, 10, 12 in
    // the same way.
    CompleteCounter& c = counter("12", "197");
    const std::vector<std::string> seen = runRecordingTotal(c, 1.0);
    EXPECT_EQ(seen.back(), "197");
    EXPECT_EQ(seen[seen.size() - 2], "195");
    EXPECT_EQ(c.KillText->text, "12");
    EXPECT_FALSE(sound->enabled());
}

TEST_F(ResultPanels, ALabelWithoutAWholeNumberIsASceneErrorAndNothingCounts) {
    // Only the kills label is bad, yet the valid total must stay untouched too, so one bad label
    // holds back the whole count. "x 3" is the form in which the fail panel writes its counts.
    CompleteCounter& c = counter("x 3", "150");
    world.step(0.5);
    EXPECT_EQ(c.TotalText->text, "150");
    EXPECT_TRUE(
        log.containsPart("CompleteCounter on 'Counter': a label is missing or holds no whole number"));
}

// The rewards are 3 kills x 50 = 150, 1 headshot x 25 = 25 and 2 coins x 10 = 20, in total 195.
// Added to the stored 5 this gives 200.
TEST_F(ResultPanels, TheFailRewardShowsTheKillsAndAddsTheTotalToTheScore) {
    eng::GameObject& scripts = world.createObject("Scripts");
    // Kept inactive until both components and their fields are in place, so they start with the
    // kills already counted.
    scripts.setActive(false);
    GameStat& gs = scripts.addComponent<GameStat>();
    gs.useQuellarySingletonMenu = true;
    gs.Levels = {&world.createObject("Level")};
    scripts.addComponent<EnemyCounter>().KilledEnemies = 3;
    scripts.setActive(true);
    // Written after activation, so nothing that GameStat does while starting can overwrite these
    // two counts.
    gs.TotalNumberOfHeadshots = 1;
    gs.TotalNumberOfCoinsPickedUp = 2;
    // A score other than 0 tells adding from overwriting: overwriting would leave 195.
    world.store().setInt(keys::ScoreCoins, 5);

    eng::GameObject& panel = world.createObject("Fail Panel");
    auto& fail = panel.addComponent<FailReward>();
    fail.EnemiesKilledCountText = &text(panel, "Kills Count", "");
    fail.EnemiesKilledRewardText = &text(panel, "Kills Reward", "");
    fail.HeadshotCountText = &text(panel, "Headshots Count", "");
    fail.HeadshotRewardText = &text(panel, "Headshots Reward", "");
    fail.CoinCountText = &text(panel, "Coins Count", "");
    fail.CoinRewardText = &text(panel, "Coins Reward", "");
    fail.TotalRewardText = &text(panel, "Total Reward", "");
    world.frame();
    const std::vector<std::string> shown = {
        fail.EnemiesKilledCountText->text, fail.EnemiesKilledRewardText->text, fail.HeadshotCountText->text,
        fail.HeadshotRewardText->text,     fail.CoinCountText->text,           fail.CoinRewardText->text,
        fail.TotalRewardText->text};
    EXPECT_EQ(shown, (std::vector<std::string>{"x 3", "150", "x 1", "25", "x 2", "20", "195"}));
    EXPECT_EQ(world.store().getInt(keys::ScoreCoins, 0), 200);
}

TEST_F(ResultPanels, TheConfirmPanelClicksAfterItsCountdownAndCountsFromFiveEachTimeItOpens) {
    eng::GameObject& panel = world.createObject("Confirm Panel");
    panel.setActive(false);
    auto& confirm = panel.addComponent<ConfirmPanel>();
    confirm.timer = &text(panel, "Timer", "");
    confirm.showBtn = &world.createObject("Show").addComponent<eng::Button>();
    int clicks = 0;
    // The listener only counts and does not close the panel, so the countdown is free to go on
    // after the first click.
    confirm.showBtn->onClick.addListener([&clicks] { ++clicks; });

    panel.setActive(true);
    EXPECT_EQ(confirm.timer->text, "5");
    world.step(3.0);
    EXPECT_EQ(confirm.timer->text, "2");
    // Closed with 2 left on the timer. The 2 s that follow would use up a countdown that went on
    // while closed, but reopening must show 5 again, and the later check for 0 clicks also covers
    // this closed spell.
    panel.setActive(false);
    world.step(2.0);
    panel.setActive(true);
    EXPECT_EQ(confirm.timer->text, "5");
    // The click does not come at 5 s sharp: there is none at 5.1 s, and one by 5.3 s.
    world.step(5.1);
    EXPECT_EQ(clicks, 0);
    world.step(0.2);
    EXPECT_EQ(clicks, 1) << "5.2 s after it opened";
    // The total is now 6.3 s since reopening, one second on, which brings a second click without a
    // new countdown from five.
    world.step(1.0);
    EXPECT_EQ(clicks, 2) << "and every second while it stays open";
}

} // namespace
