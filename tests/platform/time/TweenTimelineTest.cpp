/*
 * Checks when sequence entries run, how loops replay values, and which calls a tween or sequence
 * refuses, by stepping a world in 0.25 s frames. Tweens write to cells or a transform while
 * callbacks append to the shared journal, and the tests compare both with hand-computed times and
 * values. Nothing moves until the world steps, so each test can finish wiring a sequence first.
 * Parameterised cases cover timelines and loop types; the plain tests cover nesting, killing,
 * easing and backward play.
 */
#include "tests/platform/time/TweenTestKit.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

using eng::Ease;
using eng::LoopType;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// ---------------------------------------------------------------- sequence timing

// A named linear tween of its own cell that journals "<name> start@t" and "<name> end@t".
using Maker = std::function<eng::Tween(const std::string&, float)>;

// One timeline: build fills the sequence with tweens from the maker, and expected is the entire
// journal in order, so an extra entry fails as well.
struct TimelineCase {
    const char* name;
    std::function<void(eng::Sequence&, const Maker&)> build;
    std::vector<std::string> expected;
    friend void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceTiming : public TweenTest, public testing::WithParamInterface<TimelineCase> {
protected:
    // Sized once and never grown, because each tween's getter and setter hold a pointer to their
    // cell, which a reallocation would leave dangling.
    std::vector<Cell> cells = std::vector<Cell>(8);
    std::size_t used = 0;
};

TEST_P(SequenceTiming, EntriesStartAndEndWhereTheTimelinePutsThem) {
    Maker make = [this](const std::string& name, float duration) {
        Cell& c = cells.at(used++);
        return tw.to(c.get(), c.set(), 1.f, duration)
            .setEase(Ease::Linear)
            .onStart(markTime(name + " start"))
            .onComplete(markTime(name + " end"));
    };
    eng::Sequence seq = tw.sequence();
    GetParam().build(seq, make);
    seq.onComplete(markTime("seq end"));
    world.step(6.0);
    EXPECT_THAT(j, ElementsAreArray(GetParam().expected)) << GetParam().name;
}

// An entry at position 0 is journaled at 0.25, as the first frame is the earliest moment a
// callback can run. That frame still counts as elapsed time: a 0.5 s tween at position 0 ends at
// 0.5, not 0.75.
INSTANTIATE_TEST_SUITE_P(
    Tweens, SequenceTiming,
    testing::Values(
        TimelineCase{"append, interval, join, insert, callback, prepended interval",
                     [](eng::Sequence& s, const Maker& m) {
                         // Before the last call, a spans 0 to 1, b 1.5 to 2.5, c starts with b,
                         // and d sits at 0.25 without moving the end. The prepended interval
                         // shifts them all by 1 s, so d starts at 1.25 and the end moves from 2.5
                         // to 3.5.
                         s.append(m("a", 1.f))
                             .appendInterval(0.5f)
                             .append(m("b", 1.f))
                             .join(m("c", 0.5f))
                             .insert(0.25f, m("d", 0.5f))
                             .appendCallback([] {})
                             .prependInterval(1.f);
                     },
                     {"a start@1", "d start@1.25", "d end@1.75", "a end@2", "b start@2.5", "c start@2.5",
                      "c end@3", "b end@3.5", "seq end@3.5"}},
        // Joined to a leading interval: they start with it, at the sequence's start.
        TimelineCase{"join to an interval",
                     [](eng::Sequence& s, const Maker& m) {
                         s.appendInterval(0.5f).join(m("fade", 1.f)).join(m("rise", 1.f));
                     },
                     {"fade start@0.25", "rise start@0.25", "fade end@1", "rise end@1", "seq end@1"}},
        TimelineCase{"insert past the end moves the end, a join follows the insert",
                     [](eng::Sequence& s, const Maker& m) {
                         // The insert leaves a gap after a and puts the end at 1.5 + 0.5 = 2. The
                         // join takes its start from the entry added last, 1.5, not from a.
                         s.append(m("a", 0.5f)).insert(1.5f, m("late", 0.5f)).join(m("with", 0.25f));
                     },
                     {"a start@0.25", "a end@0.5", "late start@1.5", "with start@1.5", "with end@1.75",
                      "late end@2", "seq end@2"}},
        TimelineCase{
            "nested delays and loops take their room",
            [](eng::Sequence& s, const Maker& m) {
                // Two loops of 0.5 s fill 0 to 1 but journal a single start and end. The delayed
                // tween is placed at 1 and its start callback waits out the delay: 1 + 0.5 = 1.5.
                s.append(m("looped", 0.5f).setLoops(2)).append(m("delayed", 0.5f).setDelay(0.5f));
            },
            {"looped start@0.25", "looped end@1", "delayed start@1.5", "delayed end@2", "seq end@2"}}),
    [](const testing::TestParamInfo<TimelineCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(TweenTest, SequenceCallbacksAndIntervalsInOrder) {
    eng::Sequence seq = tw.sequence();
    seq.appendCallback(markTime("first"))
        .appendInterval(0.5f)
        .appendCallback(markTime("second"))
        .insertCallback(0.25f, markTime("inserted"))
        .appendInterval(0.25f);
    seq.onComplete(markTime("done"));
    world.step(2.0);
    EXPECT_THAT(j, ElementsAre("first@0.25", "inserted@0.25", "second@0.5", "done@0.75"));
}

// Both tweens are created while the box is at 0. Had the second taken its start value then, it
// would run from 0 to 0 and the check at 1.5 s would read 0.
TEST_F(TweenTest, NestedTweensTakeTheirStartWhenTheSequenceReachesThem) {
    auto& obj = world.createObject("Box");
    eng::Sequence seq = tw.sequence();
    seq.append(tw.moveY(obj.transform(), 1.f, 1.f).setEase(Ease::Linear))
        .append(tw.moveY(obj.transform(), 0.f, 1.f).setEase(Ease::Linear));
    world.step(0.5);
    EXPECT_FLOAT_EQ(obj.transform().position().y, 0.5f);
    world.step(1.0);
    EXPECT_FLOAT_EQ(obj.transform().position().y, 0.5f); // on the way down from 1
    world.step(0.5);
    EXPECT_FLOAT_EQ(obj.transform().position().y, 0.f);
    EXPECT_FALSE(seq.isActive());
}

// The sequence's ease remaps its position before the entry sees it: at 0.5 s, 0.5 squared puts the
// linear tween at 0.25.
TEST_F(TweenTest, SequenceEaseWarpsItsTimeline) {
    Cell c;
    eng::Sequence seq = tw.sequence();
    seq.append(tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear)).setEase(Ease::InQuad);
    world.step(0.5);
    EXPECT_FLOAT_EQ(c.value, 0.25f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(c.value, 1.f);
}

TEST_F(TweenTest, SequenceTakesEntriesOnlyBeforeItStarts) {
    Cell a, b, c;
    eng::Tween loose = tw.to(a.get(), a.set(), 1.f, 1.f);
    eng::Sequence seq = tw.sequence();
    seq.append(loose);
    eng::Sequence other = tw.sequence();
    other.append(loose); // already in a sequence
    EXPECT_TRUE(log.containsPart("already in one"));

    log.clear();
    eng::Tween endless = tw.to(c.get(), c.set(), 1.f, 1.f).setLoops(-1);
    seq.append(endless);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);

    // One frame starts the sequence and closes it to new entries. The duration staying at 1.0, the
    // length of loose alone, shows that neither the endless tween nor the late one was added.
    world.frame();
    log.clear();
    seq.append(tw.to(b.get(), b.set(), 1.f, 1.f));
    EXPECT_TRUE(log.containsPart("append after the sequence started ignored"));
    EXPECT_DOUBLE_EQ(seq.duration(), 1.0);
}

// One inner loop lasts 0.5 + 0.25 = 0.75 s and two last 1.5 s, so outer is 0.5 + 1.5 + 0.5 = 2.5 s
// long. At 1.5 s inner is 0.25 s into its second loop.
TEST_F(TweenTest, SequencesNestInsideSequences) {
    Cell a, b;
    eng::Sequence inner = tw.sequence();
    inner.append(tw.to(a.get(), a.set(), 1.f, 0.5f).setEase(Ease::Linear)).appendInterval(0.25f).setLoops(2);
    eng::Sequence outer = tw.sequence();
    outer.appendInterval(0.5f).append(inner).append(tw.to(b.get(), b.set(), 1.f, 0.5f).setEase(Ease::Linear));
    outer.appendCallback(markTime("end"));
    inner.appendInterval(5.f);
    EXPECT_TRUE(log.containsPart("inside another ignored"));
    EXPECT_DOUBLE_EQ(outer.duration(), 2.5);

    world.step(1.0);
    EXPECT_FLOAT_EQ(a.value, 1.f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(a.value, 0.5f); // second loop of the inner sequence
    world.step(1.0);
    EXPECT_FLOAT_EQ(b.value, 1.f);
    EXPECT_THAT(j, ElementsAre("end@2.5"));
}

// A held tween ignores kill and setDelay and keeps running on the sequence's time. Killing the
// sequence ends it too, without its completion callback and with the value left where it was.
TEST_F(TweenTest, TheSequenceDrivesWhatItHolds) {
    Cell c;
    eng::Tween inner = tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear).onComplete(mark("inner end"));
    eng::Sequence seq = tw.sequence();
    seq.append(inner).onKill(mark("seq kill"));
    inner.kill();
    inner.setDelay(3.f);
    EXPECT_TRUE(log.containsPart("inside a sequence ignored"));
    world.step(0.5);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_TRUE(inner.isActive());

    seq.kill();
    EXPECT_FALSE(inner.isActive());
    world.step(1.0);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_THAT(j, ElementsAre("seq kill"));
}

// The kill arrives at 0.5 s, while the sequence is still advancing its entries. The joined tween
// must stay unfinished and the callback at 1 s must not run, though the world steps on to 2 s.
TEST_F(TweenTest, KillingTheSequenceFromANestedCallbackStopsItThere) {
    Cell a, b;
    eng::Sequence seq = tw.sequence();
    seq.append(tw.to(a.get(), a.set(), 1.f, 0.5f).onComplete([&] {
           j.push_back("a end");
           seq.kill();
       }))
        .join(tw.to(b.get(), b.set(), 1.f, 1.f).onComplete(mark("b end")))
        .appendCallback(mark("after"));
    world.step(2.0);
    EXPECT_THAT(j, ElementsAre("a end"));
    EXPECT_LT(b.value, 1.f);
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> samples; // (time, value) of a linear 0 -> 1 tween of 1 s
    bool activeAfter;
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValuesFollowTheLoopType) {
    const LoopCase& p = GetParam();
    Cell c;
    int steps = 0;
    eng::Tween t =
        tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear).setLoops(p.loops, p.type).onStepComplete([&] {
            ++steps;
        });
    double now = 0.0;
    for (auto [at, value] : p.samples) {
        world.step(at - now);
        now = at;
        EXPECT_NEAR(c.value, value, 1e-5) << p.name << " at " << at;
    }
    EXPECT_EQ(t.isActive(), p.activeAfter) << p.name;
    // The last loop counts as a step too, so three loops give three calls; an endless tween has no
    // total to compare.
    if (!p.activeAfter) {
        EXPECT_EQ(steps, p.loops) << p.name;
    }
}

// Yoyo plays every second loop backwards, so 1.25 s gives 1 - 0.25 = 0.75 and two loops end at 0.
// Incremental starts each loop where the last one ended, so three loops end at 3. The finite cases
// take their last sample past the end to check that the final value holds.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenLoops,
    testing::Values(
        LoopCase{
            "restart", 3, LoopType::Restart, {{0.5, 0.5f}, {1.25, 0.25f}, {2.75, 0.75f}, {3.5, 1.f}}, false},
        LoopCase{"yoyo", 2, LoopType::Yoyo, {{0.5, 0.5f}, {1.25, 0.75f}, {1.75, 0.25f}, {3.0, 0.f}}, false},
        LoopCase{"incremental",
                 3,
                 LoopType::Incremental,
                 {{0.5, 0.5f}, {1.25, 1.25f}, {2.5, 2.5f}, {4.0, 3.f}},
                 false},
        LoopCase{"endless", -1, LoopType::Restart, {{0.5, 0.5f}, {10.25, 0.25f}}, true},
        LoopCase{"endless yoyo", -1, LoopType::Yoyo, {{1.25, 0.75f}, {2.25, 0.25f}, {11.5, 0.5f}}, true}),
    [](const testing::TestParamInfo<LoopCase>& p) { return "Case" + std::to_string(p.index); });

// Easing the return leg afresh would give 1 - 0.25 = 0.75 at 1.5 s instead of 0.25.
TEST_F(TweenTest, YoyoEaseMirrorsOnTheWayBack) {
    Cell c;
    tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
    world.step(0.5);
    EXPECT_FLOAT_EQ(c.value, 0.25f);
    world.step(1.0);
    EXPECT_FLOAT_EQ(c.value, 0.25f); // half way back: the same point of the curve
}

// Reading 0.25 at 1.25 s shows that the second loop replays from 0 although the cell had reached
// 1. At each loop's end the entry completes first, then the callback placed there runs, then the
// sequence's step callback.
TEST_F(TweenTest, SequenceLoopsRestartRewindsAndRunsCallbacksEachLoop) {
    Cell c;
    eng::Sequence seq = tw.sequence();
    seq.append(tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear).onComplete(markTime("inner end")))
        .appendCallback(markTime("cb"))
        .setLoops(2)
        .onStepComplete(markTime("loop"));
    world.step(1.25);
    EXPECT_FLOAT_EQ(c.value, 0.25f);
    world.step(1.0);
    EXPECT_THAT(j, ElementsAre("inner end@1", "cb@1", "loop@1", "inner end@2", "cb@2", "loop@2"));
    EXPECT_FLOAT_EQ(c.value, 1.f);
    EXPECT_FALSE(seq.isActive());
}

// Both tweens write the same cell, so on the way back the second must return to its start value of
// 1 before the first takes over. At 2.5 s the timeline position is 1.5, halfway from 1 to 3, hence
// 2.
TEST_F(TweenTest, SequenceYoyoPlaysItsTimelineBackwards) {
    Cell c;
    eng::Sequence seq = tw.sequence();
    seq.append(tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear))
        .append(tw.to(c.get(), c.set(), 3.f, 1.f).setEase(Ease::Linear))
        .setLoops(2, LoopType::Yoyo);
    const std::vector<std::pair<double, float>> samples = {{1.0, 1.f}, {2.0, 3.f},  {2.5, 2.f},
                                                           {3.0, 1.f}, {3.5, 0.5f}, {4.0, 0.f}};
    double now = 0.0;
    for (auto [at, value] : samples) {
        world.step(at - now);
        now = at;
        EXPECT_FLOAT_EQ(c.value, value) << "at " << at;
    }
    EXPECT_FALSE(seq.isActive());
}

} // namespace
