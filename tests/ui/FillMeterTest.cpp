// The hold-to-complete meter: a full hold calls back once after the meter has stayed full, a cancel empties
// and hides it without a call, a running fill ignores a second start, and only a live meter blocks a new one.
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "tests/support/TestWorld.h"
#include "ui/FillImageManager.h"

#include <gtest/gtest.h>

namespace {

class FillMeter : public testing_support::WorldTest {
protected:
    FillMeter() { meter = &build("Meter"); }

    FillImageManager& build(const char* name) {
        eng::GameObject& obj = world.createObject(name);
        obj.setActive(false); // created once its images are set
        auto& m = obj.addComponent<FillImageManager>();
        eng::GameObject& frame = world.createObject("Frame", &obj);
        m.fillImageParent = &frame.addComponent<eng::Image>();
        m.fillImage = &world.createObject("Fill", &frame).addComponent<eng::Image>();
        m.adIcon = &world.createObject("Ad Icon", &obj).addComponent<eng::Image>();
        obj.setActive(true);
        return m;
    }
    float fill() const { return meter->fillImage->fillAmount(); }
    bool shown() const {
        return meter->fillImage->gameObject().activeSelf() &&
               meter->fillImageParent->gameObject().activeSelf();
    }
    void start() {
        meter->StartFill([this] { ++calls; }, false);
    }

    FillImageManager* meter = nullptr;
    int calls = 0;
};

TEST_F(FillMeter, StartsEmptyAndHidden) {
    EXPECT_EQ(fill(), 0.f);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(meter->adIcon->gameObject().activeSelf());
    EXPECT_EQ(FillImageManager::instance.get(), meter);
}

TEST_F(FillMeter, AFullHoldStaysFullForAMomentThenHidesAndCallsBackOnce) {
    start();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(meter->isFilling);
    world.step(1.4);
    EXPECT_GT(fill(), 0.85f);
    EXPECT_LT(fill(), 1.f);
    world.step(0.15);
    EXPECT_EQ(fill(), 1.f);
    EXPECT_TRUE(shown()) << "full, held";
    EXPECT_EQ(calls, 0);
    world.step(0.12);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(meter->isFilling);
    EXPECT_EQ(calls, 1);
    world.step(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(FillMeter, LeavingEarlyEmptiesAndHidesItAndANewEntryStartsFromTheBeginning) {
    start();
    world.step(1.0);
    meter->CancelFill();
    EXPECT_EQ(fill(), 0.f);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(meter->isFilling);
    world.step(2.0);
    EXPECT_EQ(calls, 0);

    start();
    world.step(0.5);
    EXPECT_LT(fill(), 0.4f) << "from the start again";
    world.step(1.2);
    EXPECT_EQ(calls, 1);
    meter->CancelFill(); // nothing runs: nothing changes
    EXPECT_EQ(calls, 1);
}

TEST_F(FillMeter, ASecondStartDuringAFillIsIgnored) {
    start();
    world.step(0.5);
    int other = 0;
    meter->StartFill([&other] { ++other; }, true);
    EXPECT_FALSE(meter->adIcon->gameObject().activeSelf());
    world.step(1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 0);
}

// A second meter while the first lives removes itself; once the first is going, a new one takes over.
TEST_F(FillMeter, OnlyALiveMeterKeepsTheSlot) {
    FillImageManager& second = build("Second Meter");
    world.frame();
    EXPECT_EQ(FillImageManager::instance.get(), meter);
    EXPECT_TRUE(log.containsPart("a second meter on 'Second Meter' removes itself"));
    (void)second;

    // Going, though not gone before the frame ends: it no longer keeps the slot.
    world.destroy(meter->gameObject());
    FillImageManager& next = build("Next Level Meter");
    world.frame();
    EXPECT_EQ(FillImageManager::instance.get(), &next);
    EXPECT_FALSE(next.gameObject().destroying());
}

} // namespace
