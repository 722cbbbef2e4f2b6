/*
 * Checks how the vertical and horizontal layout groups place rows and size the object that holds
 * them. The fixture builds a content strip on the canvas; a test adds a layout and rows, then
 * calls rebuild() or runs a frame, and compares positions worked out by hand. Expected positions
 * are those of a row's pivot, measured from the strip's top-left corner with y negative downwards,
 * so half a row's size enters the sum when its pivot is central.
 */
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiScene.h"

namespace {

// A 200-wide content strip hanging from the top of the canvas, its pivot at its top edge.
class LayoutGroupTest : public UiTest {
protected:
    LayoutGroupTest() : content(uiObject("Content", nullptr, {200.0f, 10.0f})) {
        rect().setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect().setPivot({0.5f, 1.0f});
        rect().setAnchoredPosition({0.0f, 0.0f});
    }
    // Dereferences without a check: uiObject() has given the strip its rectangle before the
    // constructor body first calls this.
    eng::RectTransform& rect() { return *content.getComponent<eng::RectTransform>(); }
    // A layout on the strip that sizes the strip to its stack.
    template <class L> L& fittedStack(eng::Padding padding, float spacing) {
        auto& layout = content.addComponent<L>();
        layout.padding = padding;
        layout.spacing = spacing;
        layout.sizeToContent = true;
        return layout;
    }
    eng::RectTransform& row(const std::string& name, glm::vec2 size) {
        return *uiObject(name, &content, size).getComponent<eng::RectTransform>();
    }

    eng::GameObject& content;
};

TEST_F(LayoutGroupTest, VerticalStackFromTheTopWithPaddingAndSpacing) {
    // The padding reads left, right, top, bottom: 5 on the left, 40 above and 30 below.
    auto& layout = fittedStack<eng::VerticalLayoutGroup>({5.0f, 0.0f, 40.0f, 30.0f}, 4.0f);
    auto& a = row("A", {200.0f, 54.0f});
    auto& hidden = row("Hidden", {200.0f, 500.0f});
    // An inactive row must take neither height nor spacing; counted, this one would push B down by
    // 500 + 4.
    hidden.gameObject().setActive(false);
    auto& b = row("B", {200.0f, 20.0f});
    b.setPivot({0.0f, 0.0f});
    layout.rebuild();

    EXPECT_FLOAT_EQ(rect().size().y, 40.0f + 54.0f + 4.0f + 20.0f + 30.0f);
    // Centre pivot: 5 + 100 across, 40 + 27 down from the top edge.
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(a.anchoredPosition().y, -67.0f);
    // Bottom-left pivot: the row's bottom edge 40 + 54 + 4 + 20 down.
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().y, -118.0f);
    // The strip's top edge stayed at the canvas top while it grew.
    EXPECT_FLOAT_EQ(content.transform().localPosition().y, 300.0f);
    EXPECT_FLOAT_EQ(a.worldPoint({0.5f, 1.0f}).y, 300.0f - 40.0f);
}

TEST_F(LayoutGroupTest, StackFollowsNewRowsAfterTheLateStep) {
    fittedStack<eng::VerticalLayoutGroup>({}, 0.0f);
    row("A", {100.0f, 30.0f});
    // No rebuild() in this test: the frame itself has to restack the rows and resize the strip.
    world.frame();
    EXPECT_FLOAT_EQ(rect().size().y, 30.0f);
    auto& b = row("B", {100.0f, 30.0f});
    world.frame();
    EXPECT_FLOAT_EQ(rect().size().y, 60.0f);
    // B starts below A's 30 and its centre is another 15 down, hence -45.
    EXPECT_FLOAT_EQ(b.anchoredPosition().y, -45.0f);
}

TEST_F(LayoutGroupTest, HorizontalStackRunsLeftToRight) {
    auto& layout = fittedStack<eng::HorizontalLayoutGroup>({10.0f, 10.0f, 2.0f, 0.0f}, 5.0f);
    auto& a = row("A", {30.0f, 8.0f});
    auto& b = row("B", {50.0f, 8.0f});
    layout.rebuild();
    EXPECT_FLOAT_EQ(rect().size().x, 10.0f + 30.0f + 5.0f + 50.0f + 10.0f);
    EXPECT_FLOAT_EQ(rect().size().y, 10.0f);
    // A's centre is at 10 + 15 = 25, B's at 10 + 30 + 5 + 25 = 70, and both sit 2 + 4 = 6 below
    // the top.
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 70.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().y, -6.0f);
}

TEST_F(LayoutGroupTest, StretchedRowKeepsItsSizeWhenStacked) {
    auto& layout = content.addComponent<eng::VerticalLayoutGroup>();
    auto& wide = row("Wide", {-20.0f, 30.0f});
    // Anchored to both sides, the row is 200 - 20 = 180 wide. Stacking has to keep that width,
    // which puts its centre 90 from the left edge.
    wide.setAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    layout.rebuild();
    EXPECT_FLOAT_EQ(wide.size().x, 180.0f);
    EXPECT_FLOAT_EQ(wide.anchoredPosition().x, 90.0f);
}

TEST_F(LayoutGroupTest, ClonedRowsKeepTheirWidgetsAndStack) {
    auto& layout = content.addComponent<eng::VerticalLayoutGroup>();
    // With no parent given the template hangs under the canvas, so it takes no place in the
    // content's stack.
    auto& tmpl = uiObject("Row", nullptr, {200.0f, 27.0f});
    auto& label = uiObject("Label", &tmpl, {200.0f, 27.0f});
    label.addComponent<eng::Text>().text = "template";
    tmpl.addComponent<eng::Button>().setInteractable(false);
    for (int i = 0; i < 3; ++i) {
        auto& copy = world.clone(tmpl, &content);
        copy.setName(std::to_string(i));
        copy.transform().find("Label")->gameObject().getComponent<eng::Text>()->text =
            "item " + std::to_string(i);
    }
    layout.rebuild();
    auto* second = content.transform().find("1");
    ASSERT_NE(second, nullptr);
    auto* rowRect = second->gameObject().getComponent<eng::RectTransform>();
    ASSERT_NE(rowRect, nullptr);
    EXPECT_FLOAT_EQ(rowRect->size().y, 27.0f);
    // The second row's centre is one full row and a half down: 27 + 13.5 = 40.5.
    EXPECT_FLOAT_EQ(rowRect->anchoredPosition().y, -40.5f);
    ASSERT_NE(second->gameObject().getComponent<eng::Button>(), nullptr);
    EXPECT_FALSE(second->gameObject().getComponent<eng::Button>()->interactable());
    EXPECT_EQ(second->find("Label")->gameObject().getComponent<eng::Text>()->text, "item 1");
    // Writing to the copies must leave the template's own text as it was.
    EXPECT_EQ(label.getComponent<eng::Text>()->text, "template");
}

TEST_F(LayoutGroupTest, MissingRectangleLogsAndDoesNothing) {
    // Made with createObject() and not uiObject(), so it has no rectangle; rebuild() must log that
    // and return.
    auto& bare = world.createObject("Bare");
    bare.addComponent<eng::VerticalLayoutGroup>().rebuild();
    EXPECT_TRUE(log.containsPart("needs a RectTransform"));
}

} // namespace
