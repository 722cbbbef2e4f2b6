/*
 * Checks the arithmetic that ties anchors, pivot, size delta and anchored position to an object's
 * local and world position. Objects are hung under the fixture's 800 x 600 canvas, changed through
 * RectTransform or Transform, and read back through the other side. An anchored position is the
 * offset of the pivot from the anchor point in the parent, and a size delta is added to the span
 * between the anchors.
 */
#include "platform/core/Transform.h"
#include "tests/platform/ui/UiScene.h"

namespace {

using RectTransformTest = UiTest;

void expectVec(glm::vec2 got, glm::vec2 want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
}

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchorsInTheParent) {
    // The canvas is 800 x 600 around its centre pivot: its rect runs from (-400, -300) to (400, 300).
    auto& box = uiObject("Box");
    auto& r = *box.getComponent<eng::RectTransform>();
    r.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f}); // top-left corner
    r.setAnchoredPosition({10.0f, -20.0f});
    const glm::vec3 local = box.transform().localPosition();
    // The top-left anchor is at (-400, 300); adding (10, -20) gives (-390, 280).
    EXPECT_FLOAT_EQ(local.x, -390.0f);
    EXPECT_FLOAT_EQ(local.y, 280.0f);

    // Moving the object in the world moves its anchored position with it.
    box.transform().setPosition(box.transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
    expectVec(r.anchoredPosition(), {15.0f, -20.0f});
}

TEST_F(RectTransformTest, StretchedAnchorsTakeTheirShareOfTheParent) {
    auto& bar = uiObject("Bar", nullptr, {-20.0f, 50.0f});
    auto& r = *bar.getComponent<eng::RectTransform>();
    r.setAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // The anchors span the full 800 across, less 20; on y they coincide, so the delta of 50 is the
    // height itself.
    expectVec(r.size(), {780.0f, 50.0f});
    // Axis 0 is the width. The size is stored back as a delta, 400 - 800 = -400, and the height
    // stays.
    r.setSize(0, 400.0f);
    expectVec(r.size(), {400.0f, 50.0f});
    expectVec(r.sizeDelta(), {-400.0f, 50.0f});
}

TEST_F(RectTransformTest, WorldPointsFollowPivotPositionAndScale) {
    canvasObj.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    auto& track = uiObject("Track", nullptr, {300.0f, 20.0f});
    auto& r = *track.getComponent<eng::RectTransform>();
    r.setPivot({0.0f, 0.5f});
    r.setAnchoredPosition({-100.0f, 0.0f});
    const glm::vec3 left = r.worldPoint({0.0f, 0.5f});
    const glm::vec3 right = r.worldPoint({1.0f, 0.5f});
    // The canvas scale doubles everything: the left end goes from -100 to -200, and the 300 width
    // becomes 600, ending at 400.
    EXPECT_FLOAT_EQ(left.x, -200.0f);
    EXPECT_FLOAT_EQ(right.x, 400.0f);
    EXPECT_FLOAT_EQ(left.y, 0.0f);
    const auto corners = r.worldCorners();
    // Corner 0 is on the lower edge, 1 on the upper and 2 on the right; the height of 20 doubles
    // to 40, so the edges are at -20 and 20.
    EXPECT_FLOAT_EQ(corners[0].y, -20.0f);
    EXPECT_FLOAT_EQ(corners[1].y, 20.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 400.0f);
}

TEST_F(RectTransformTest, ResizingAParentKeepsTheChildrensAnchoredPositions) {
    auto& panel = uiObject("Panel", nullptr, {200.0f, 200.0f});
    auto& child = uiObject("Child", &panel, {20.0f, 20.0f});
    auto& pr = *panel.getComponent<eng::RectTransform>();
    auto& cr = *child.getComponent<eng::RectTransform>();
    cr.setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    cr.setAnchoredPosition({-10.0f, -10.0f});
    // The panel's right edge is at 100, less 10. At 400 wide the edge moves to 200 and the child
    // to 190.
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 90.0f);

    pr.setSizeDelta({400.0f, 200.0f});
    expectVec(cr.anchoredPosition(), {-10.0f, -10.0f});
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 190.0f);

    // Moving the pivot keeps the panel's anchored position; its rectangle moves around it instead.
    pr.setPivot({0.0f, 0.5f});
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 0.0f);
    // With the pivot on the left edge the panel runs from 0 to 400, so the child is at 400 - 10.
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 390.0f);
}

} // namespace
