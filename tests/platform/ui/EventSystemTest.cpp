/*
 * Checks which object receives a pointer event and in what order a drag delivers its events. A
 * probe on the wheel journals what reaches it, while the row below it has no handler of its own,
 * so events aimed at the row climb to the wheel unless a test gives the row a probe.
 */
#include "platform/ui/EventSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiScene.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class EventSystemTest : public UiTest {
protected:
    EventSystemTest()
        : wheel(uiObject("Wheel")), row(uiObject("Row", &wheel)), events(world.system<eng::EventSystem>()) {
        outer = &wheel.addComponent<PointerProbe>();
        outer->journal = &j;
        outer->tag = "wheel";
    }

    eng::GameObject& wheel;
    eng::GameObject& row;
    eng::EventSystem& events;
    PointerProbe* outer = nullptr;
};

// Three steps over 60 units move 20 each, and the last drag already lands on the end position. In
// seen, index 0 is the begin, 1 to 3 are the drags, 4 the end and 5 the drop.
TEST_F(EventSystemTest, DragGoesBeginDragsEndDropWithDeltas) {
    EXPECT_TRUE(events.drag("Canvas/Wheel/Row", {0.0f, 100.0f}, {0.0f, 160.0f}, 3));
    EXPECT_THAT(
        j, ElementsAre("wheel.begin", "wheel.drag", "wheel.drag", "wheel.drag", "wheel.end", "wheel.drop"));
    ASSERT_EQ(outer->seen.size(), 6u);
    EXPECT_FLOAT_EQ(outer->seen[0].position.y, 100.0f);
    EXPECT_FLOAT_EQ(outer->seen[1].delta.y, 20.0f);
    EXPECT_FLOAT_EQ(outer->seen[3].position.y, 160.0f);
    EXPECT_FLOAT_EQ(outer->seen[4].position.y, 160.0f);
}

// The row's probe takes the first event alone, without passing it on to the wheel; once disabled,
// it is skipped and the wheel gets the next one.
TEST_F(EventSystemTest, NearestHandlingObjectGetsTheEventAndDisabledHandlersAreSkipped) {
    auto& inner = row.addComponent<PointerProbe>();
    inner.journal = &j;
    inner.tag = "row";
    events.send("Canvas/Wheel/Row", eng::PointerEventKind::Enter);
    inner.setEnabled(false);
    events.send("Canvas/Wheel/Row", eng::PointerEventKind::Exit);
    EXPECT_THAT(j, ElementsAre("row.enter", "wheel.exit"));
}

// The journal is checked after the group lets taps through, so it also proves that the refused
// send and drag left no partial events on the wheel.
TEST_F(EventSystemTest, NothingWithoutAHandlerOrThroughATapThroughGroup) {
    auto& lone = uiObject("Lone");
    EXPECT_FALSE(events.send(lone, eng::PointerEventKind::Down));
    wheel.addComponent<eng::CanvasGroup>().blocksRaycasts = false;
    EXPECT_FALSE(events.send("Canvas/Wheel", eng::PointerEventKind::Down));
    EXPECT_FALSE(events.drag("Canvas/Wheel", {0.0f, 0.0f}, {1.0f, 1.0f}));
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(events.drag("Canvas/Lone", {0.0f, 0.0f}, {1.0f, 1.0f}, 0));
    EXPECT_TRUE(log.containsPart("steps must be 1 or more"));
}

} // namespace
