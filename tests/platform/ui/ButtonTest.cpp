/*
 * Checks when a button accepts a click and which listeners then hear of it. Each test starts from
 * the same small canvas tree, where the click event has one listener bound by method name on a
 * probe and one runtime lambda. The probe's ping count and the lambda's counter show which of the
 * two ran. Clicks come straight from the button or as taps routed by the event system.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/platform/core/Probe.h"
#include "tests/platform/ui/UiScene.h"

#include <functional>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Canvas / Panel / Ok (button) / Label, with a probe bound to the click.
class ButtonTest : public UiTest {
protected:
    // Members are initialised in declaration order, which has to keep panel before okObj, and
    // okObj before label and button, since each is built on the earlier one.
    ButtonTest()
        : panel(uiObject("Panel")), okObj(uiObject("Ok", &panel)), label(uiObject("Label", &okObj)),
          button(okObj.addComponent<eng::Button>()), group(panel.addComponent<eng::CanvasGroup>()) {
        label.addComponent<eng::Text>().text = "OK";
        auto& target = world.createObject("Target");
        probe = &addProbe(target, j, "t");
        button.onClick.bind(*probe, "Ping");
        button.onClick.addListener([this] { ++runtimeCalls; });
    }

    // Reads the probe itself, so the test that destroys the probe's object counts runtimeCalls
    // instead.
    int clicks() const { return probe->pings; }

    eng::GameObject& panel;
    eng::GameObject& okObj;
    eng::GameObject& label;
    eng::Button& button;
    eng::CanvasGroup& group;
    Probe* probe = nullptr;
    int runtimeCalls = 0;
};

// The awake and enable entries come from adding the probe in the fixture, before the click.
TEST_F(ButtonTest, UsableButtonRaisesBoundThenRuntimeListeners) {
    button.onClick.addListener([this] { j.push_back("runtime"); });
    EXPECT_TRUE(button.click());
    EXPECT_THAT(j, ElementsAre("t.awake", "t.enable", "t.Ping", "runtime"));
    EXPECT_EQ(runtimeCalls, 1);
}

// Each case blocks the button in one way, then undoes it. The successful click after mending
// proves that the block alone caused the refusal and that nothing leaks into the next case; those
// seven clicks are the 7 runtime calls at the end.
TEST_F(ButtonTest, RefusesClicksWheneverATapCouldNotUseIt) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    const Case cases[] = {
        {"not interactable", [this] { button.setInteractable(false); },
         [this] { button.setInteractable(true); }},
        {"component disabled", [this] { button.setEnabled(false); }, [this] { button.setEnabled(true); }},
        {"object hidden", [this] { okObj.setActive(false); }, [this] { okObj.setActive(true); }},
        {"parent hidden", [this] { panel.setActive(false); }, [this] { panel.setActive(true); }},
        {"canvas disabled", [this] { canvas->setEnabled(false); }, [this] { canvas->setEnabled(true); }},
        {"group not interactable", [this] { group.interactable = false; },
         [this] { group.interactable = true; }},
        {"group lets taps through", [this] { group.blocksRaycasts = false; },
         [this] { group.blocksRaycasts = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = clicks();
        c.breakIt();
        EXPECT_FALSE(button.usable());
        EXPECT_FALSE(button.click());
        EXPECT_EQ(clicks(), before);
        c.mendIt();
        EXPECT_TRUE(button.click());
        EXPECT_EQ(clicks(), before + 1);
    }
    EXPECT_EQ(runtimeCalls, 7);
}

// A disabled group has no say, even with interactable off. Once it is enabled again, an inner
// group that ignores its parents shields the button from it, and clearing that flag lets the outer
// group refuse the click. Two of the three clicks get through.
TEST_F(ButtonTest, DisabledGroupAndGroupIgnoringParentsDoNotBlock) {
    group.interactable = false;
    group.setEnabled(false);
    EXPECT_TRUE(button.click());

    group.setEnabled(true);
    auto& inner = okObj.addComponent<eng::CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_TRUE(button.click());
    inner.ignoreParentGroups = false;
    EXPECT_FALSE(button.click());
    EXPECT_EQ(clicks(), 2);
}

// Only listeners added at run time are dropped; the one bound by method name stays and still
// fires.
TEST_F(ButtonTest, RemoveAllListenersKeepsSceneWiring) {
    button.onClick.removeAllListeners();
    EXPECT_TRUE(button.click());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_EQ(button.onClick.bindings().size(), 1u);
}

// A missing target neither fails the click nor logs an error, and the remaining listener still
// runs.
TEST_F(ButtonTest, ListenerWhoseTargetIsGoneIsSkipped) {
    world.destroy(probe->gameObject());
    world.frame();
    EXPECT_TRUE(button.click());
    EXPECT_EQ(runtimeCalls, 1);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
}

// The label handles no pointer events, so the tap climbs to its parent, the button. The second tap
// still returns true because the button takes it, yet the edge and click counts stay as they were.
TEST_F(ButtonTest, TapOnTheLabelReachesTheButtonThroughTheEventSystem) {
    std::vector<std::string> edges;
    button.pointerDown.add([&](const eng::PointerEventData&) { edges.push_back("down"); });
    button.pointerUp.add([&](const eng::PointerEventData&) { edges.push_back("up"); });
    button.onClick.addListener([&] { edges.push_back("click"); });
    auto& events = world.system<eng::EventSystem>();

    EXPECT_TRUE(events.tap("Canvas/Panel/Ok/Label"));
    EXPECT_THAT(edges, ElementsAre("down", "up", "click"));

    // A button that cannot be used swallows the tap without any of its events.
    button.setInteractable(false);
    EXPECT_TRUE(events.tap("Canvas/Panel/Ok/Label"));
    EXPECT_EQ(edges.size(), 3u);
    EXPECT_EQ(clicks(), 1);
}

// The canvas is enabled again before the panel is hidden, so each refusal has a single cause. A
// hidden panel makes the path lookup itself fail, which is what the log message reports.
TEST_F(ButtonTest, TapsOnHiddenOrUnknownObjectsDeliverNothing) {
    auto& events = world.system<eng::EventSystem>();
    canvas->setEnabled(false);
    EXPECT_FALSE(events.tap("Canvas/Panel/Ok"));
    canvas->setEnabled(true);
    panel.setActive(false);
    EXPECT_FALSE(events.tap("Canvas/Panel/Ok"));
    EXPECT_TRUE(log.containsPart("no active object 'Canvas/Panel/Ok'"));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(events.delivered(), 0u);
}

} // namespace
