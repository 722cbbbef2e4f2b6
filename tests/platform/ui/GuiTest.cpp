/*
 * Checks the label list and the scroll queue of eng::Gui through a component that draws and
 * records in its GUI pass. The tests add that component to the fixture's world, step frames, and
 * then read the labels left in the Gui system or the events the component stored. Its counter
 * rises in the late step, so the label text tells which frame drew it.
 */
#include "platform/ui/Gui.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace {

// Draws one label a frame with the frame's number, and notes the event of each pass.
class FrameLabel : public eng::Component {
    ENG_CLASS(FrameLabel, eng::Component)

    int frames = 0;
    std::vector<eng::GuiEvent> events;

    void lateUpdate() override { ++frames; }
    void onGUI() override {
        auto& gui = world().system<eng::Gui>();
        events.push_back(gui.currentEvent());
        eng::GuiStyle style;
        style.fontSize = 36;
        gui.label({0.0f, 0.0f, 1920.0f, 21.0f}, "frame " + std::to_string(frames), style);
    }
};

using GuiTest = testing_support::WorldTest;

TEST_F(GuiTest, LabelsAreThoseOfTheLastFrameOnly) {
    auto& drawer = world.createObject("Fps").addComponent<FrameLabel>();
    world.stepFrames(3);
    auto& gui = world.system<eng::Gui>();
    ASSERT_EQ(gui.labels().size(), 1u);
    // onGUI runs after the late step of the same frame.
    EXPECT_EQ(gui.labels()[0].text, "frame 3");
    EXPECT_EQ(gui.labels()[0].style.fontSize, 36);
    ASSERT_NE(gui.findLabel("frame"), nullptr);
    EXPECT_FLOAT_EQ(gui.findLabel("frame")->rect.height, 21.0f);

    // A disabled drawer adds nothing in the next frame, so the label of frame 3 must be gone, not
    // kept over.
    drawer.setEnabled(false);
    world.frame();
    EXPECT_TRUE(gui.labels().empty());
    EXPECT_EQ(gui.findLabel("frame"), nullptr);
}

TEST_F(GuiTest, QueuedScrollIsTheEventOfOneLaterPassEach) {
    auto& drawer = world.createObject("Wheel").addComponent<FrameLabel>();
    auto& gui = world.system<eng::Gui>();
    world.frame();
    gui.postScrollWheel({0.0f, -20.0f});
    gui.postScrollWheel({0.0f, 10.0f});
    world.stepFrames(3);
    // One frame before the posts and three after give four passes: Repaint, the scrolls of -20 and
    // 10 in posting order, then Repaint again with the queue empty.
    ASSERT_EQ(drawer.events.size(), 4u);
    EXPECT_EQ(drawer.events[0].type, eng::GuiEventType::Repaint);
    EXPECT_EQ(drawer.events[1].type, eng::GuiEventType::ScrollWheel);
    EXPECT_FLOAT_EQ(drawer.events[1].delta.y, -20.0f);
    EXPECT_FLOAT_EQ(drawer.events[2].delta.y, 10.0f);
    EXPECT_EQ(drawer.events[3].type, eng::GuiEventType::Repaint);
}

} // namespace
