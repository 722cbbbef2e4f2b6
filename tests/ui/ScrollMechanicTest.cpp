/*
 * Builds a scroll wheel on a small canvas and checks how its content moves under drags, flings,
 * the mouse wheel and the touchpad, and how the rows are looped, snapped and shaped. The fixture
 * wires up a template row, a window and a content rect, then runs one frame in which the wheel
 * measures itself. A test usually fills the list and runs another frame before it sends input or
 * sets position and inertia by hand. Most results are read from the content's y, where row n
 * stands in the centre at n x 27. A held button lasts for one frame, so it has to be renewed
 * before the next.
 */
#include "ui/ScrollMechanic.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kPitch = 27.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A canvas of 600 units seen by a camera 600 pixels high (one pixel = one unit), and a wheel four rows high.
class ScrollMechanicTest : public testing_support::WorldTest {
protected:
    ScrollMechanicTest() {
        auto& canvasObj = world.createObject("Canvas");
        canvasObj.addComponent<eng::Canvas>();
        auto& canvasRect = canvasObj.addComponent<eng::RectTransform>();
        canvasRect.setSizeDelta({800.0f, 600.0f});
        auto& cam = world.createObject("Camera").addComponent<eng::Camera>();
        cam.pixelHeight = 600;

        auto& tmpl = world.createObject("Row", &canvasObj);
        tmpl.addComponent<eng::RectTransform>().setSizeDelta({100.0f, kPitch});
        auto& label = world.createObject("Label", &tmpl);
        label.addComponent<eng::RectTransform>();
        label.addComponent<eng::Text>();
        // The template is only a source for rows and stays hidden. The wheel is handed a reference
        // to it further down.
        tmpl.setActive(false);

        auto& wheelObj = world.createObject("Wheel", &canvasObj);
        wheelObj.addComponent<eng::RectTransform>().setSizeDelta({200.0f, 4.0f * kPitch});
        auto& content = world.createObject("Content", &wheelObj);
        auto& contentRect = content.addComponent<eng::RectTransform>();
        // Anchors and pivot sit at the top edge, so y = 0 is the start of the list and a growing y
        // moves later rows up into the window.
        contentRect.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        contentRect.setPivot({0.5f, 1.0f});
        contentRect.setSizeDelta({0.0f, 0.0f});
        auto& layout = content.addComponent<eng::VerticalLayoutGroup>();
        layout.sizeToContent = true;

        wheel = &wheelObj.addComponent<ScrollMechanic>();
        wheel->templateValues = &tmpl;
        wheel->camera = &cam;
        wheel->targetCanvas = &canvasRect;
        wheel->contentTarget = &contentRect;
        wheel->contentSize = &layout;
        // Straight lines from 0 to 1 make each curve return its input, so font size and shift can
        // be worked out directly from a row's closeness to the centre.
        wheel->curve = eng::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        wheel->curveShift = eng::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        content_ = &contentRect;
        // A fixed frame time makes the decay per frame a known factor, which the fling test relies
        // on.
        world.setFrameDelta(kFrame);
        world.frame(); // before the first frame: the wheel measures itself
    }

    void init(int items, bool infinite) {
        std::vector<std::string> data;
        for (int i = 0; i < items; ++i) {
            data.push_back("item " + std::to_string(i));
        }
        wheel->Initialize(data, infinite, 0);
    }

    float y() const { return content_->anchoredPosition().y; }
    eng::Input& input() { return world.system<eng::Input>(); }

    // One frame with the button held and the pointer at `pixelY`.
    void heldFrame(float pixelY) {
        input().setPointerPosition({100.0f, pixelY});
        // One and a half frames cover the coming frame and run out during the one after it.
        // Consecutive calls therefore keep the button down without a gap, and it comes up by
        // itself when they stop.
        input().holdPointer(1.5 * kFrame);
        world.frame();
    }
    // Holds the button with the pointer at `pixelY` and begins a drag there.
    void beginDrag(float pixelY) {
        // The frame runs before the event, so the wheel has already seen the pointer at this
        // height and the first move of the drag is measured from here.
        heldFrame(pixelY);
        world.system<eng::EventSystem>().send(wheel->gameObject(), eng::PointerEventKind::BeginDrag);
    }
    // The button comes up in the next frame.
    void release() {
        world.system<eng::EventSystem>().send(wheel->gameObject(), eng::PointerEventKind::Drop);
    }

    ScrollMechanic* wheel = nullptr;
    eng::RectTransform* content_ = nullptr;
};

TEST_F(ScrollMechanicTest, MeasuresItsWindowBeforeTheFirstFrame) {
    // The window is 4 x 27 = 108 high: half a row is 13.5, the middle is 54 and four rows fit. The
    // padding of 54 - 13.5 = 40.5 puts the first row's centre on the middle of the window. Padding
    // above and below plus ten rows then gives 81 + 270.
    EXPECT_FLOAT_EQ(wheel->heightText, 13.5f);
    EXPECT_FLOAT_EQ(wheel->middle, 54.0f);
    EXPECT_EQ(wheel->countCheck, 4);
    EXPECT_FLOAT_EQ(wheel->contentSize->padding.top, 40.5f);
    init(10, false);
    world.frame();
    EXPECT_EQ(wheel->rowCount(), 10);
    EXPECT_FLOAT_EQ(content_->size().y, 81.0f + 10.0f * kPitch);
}

TEST_F(ScrollMechanicTest, ElasticTopStretchesLessTheFurtherItGoesThenGlidesBackToRowZero) {
    init(10, false);
    world.frame();
    beginDrag(300.0f);
    std::vector<float> seen;
    for (int i = 1; i <= 40; ++i) {
        // The pointer goes down by 10 pixels a frame, 400 in all, while the content ends between
        // 45 and 50 units out: the pull weakens as the stretch nears 50.
        heldFrame(300.0f - 10.0f * static_cast<float>(i));
        seen.push_back(y());
    }
    for (std::size_t i = 2; i < seen.size(); ++i) {
        const float step = seen[i - 1] - seen[i];
        const float before = seen[i - 2] - seen[i - 1];
        EXPECT_GE(step, 0.0f);
        // The small allowance is for float rounding where neighbouring steps are almost equal.
        EXPECT_LE(step, before + 1e-4f) << "frame " << i;
    }
    EXPECT_LT(seen.back(), -45.0f);
    EXPECT_GT(seen.back(), -50.0f);
    // No inertia builds up beyond the end, so after the release the content is drawn back instead
    // of flying further out.
    EXPECT_FLOAT_EQ(wheel->inertia, 0.0f);

    release();
    world.step(3.0);
    EXPECT_NEAR(y(), 0.0f, 0.05f);
    EXPECT_EQ(wheel->GetCurrentValue(), 0);
}

TEST_F(ScrollMechanicTest, ElasticDragStopsFollowingPastTheFullStretch) {
    init(10, false);
    world.frame();
    beginDrag(300.0f);
    heldFrame(230.0f); // in one move the content leaves the end by 70
    EXPECT_FLOAT_EQ(y(), -70.0f);
    // The first move counts in full because the content was still at the end when it began. At 70
    // it is already past the full stretch of 50, so another 130 pixels move nothing.
    heldFrame(100.0f);
    EXPECT_FLOAT_EQ(y(), -70.0f);
}

TEST_F(ScrollMechanicTest, HardEndsKeepTheContentInRangeAndDropTheInertia) {
    wheel->isElastic = false;
    init(10, false);
    world.frame();
    // The last of the ten rows stands in the centre at 9 x 27 = 243.
    const float max = 9.0f * kPitch;
    beginDrag(300.0f);
    // Pulling 100 pixels down from row 0 would give y = -100, and the hard end holds it at 0. The
    // second drag asks for 400 upwards and is held at 243.
    heldFrame(200.0f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    release();
    world.frame();
    world.frame();
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_FLOAT_EQ(wheel->inertia, 0.0f);

    beginDrag(100.0f);
    heldFrame(500.0f);
    EXPECT_FLOAT_EQ(y(), max);
    release();
    world.frame();
    EXPECT_FLOAT_EQ(y(), max);
    EXPECT_FLOAT_EQ(wheel->inertia, 0.0f);
    world.step(2.0);
    EXPECT_EQ(wheel->GetCurrentValue(), 9);
}

TEST_F(ScrollMechanicTest, ThreeItemsLoopByOneDataLengthAndKeepTheValueInRange) {
    init(3, true);
    world.frame();
    // Three items are fewer than the four rows that fit, so the list is repeated to three copies.
    // It starts at y = 81, one copy in, which leaves a full copy to scroll through on either side.
    ASSERT_EQ(wheel->rowCount(), 9);
    std::string names;
    for (eng::GameObject* row : content_->gameObject().children()) {
        if (row->activeSelf()) {
            names += row->name();
        }
    }
    EXPECT_EQ(names, "012012012");
    // The fixture's wheel is elastic until an infinite list is built: a loop has no ends to
    // stretch.
    EXPECT_FALSE(wheel->isElastic);
    EXPECT_FLOAT_EQ(y(), 3.0f * kPitch);

    wheel->isCanUseMouseWheel = true;
    // The mouse wheel counts only while the pointer is over the wheel, so Enter has to be sent
    // first.
    world.system<eng::EventSystem>().send(wheel->gameObject(), eng::PointerEventKind::Enter);
    int jumpsBack = 0;
    float last = y();
    for (int i = 0; i < 60; ++i) {
        input().scroll({0.0f, 12.0f});
        world.frame();
        // A notch of 12 x the gain 0.5 moves the content 6 units a frame, and a jump takes it back
        // by 3 x 27 = 81. The limit of 40 lies clearly between the two. Sixty frames cover 360
        // units, more than four data lengths, so at least three jumps must occur.
        if (y() < last - 40.0f) {
            ++jumpsBack;
            EXPECT_NEAR(last + 6.0f - y(), 3.0f * kPitch, 0.01f);
        }
        last = y();
        const int v = wheel->GetCurrentValue();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
    }
    EXPECT_GE(jumpsBack, 3);

    wheel->isInvertMouseWheel = true;
    int jumpsAhead = 0;
    for (int i = 0; i < 60; ++i) {
        input().scroll({0.0f, 12.0f});
        world.frame();
        // Inverted, the content runs down by 6 a frame and is put ahead by one data length. `last`
        // carries on from the first loop, so the first comparison is valid too.
        if (y() > last + 40.0f) {
            ++jumpsAhead;
        }
        last = y();
        EXPECT_LE(wheel->GetCurrentValue(), 2);
    }
    EXPECT_GE(jumpsAhead, 3);
}

TEST_F(ScrollMechanicTest, SnapStartsOnlyBelowTheMinimumSpeedWithTheButtonUp) {
    init(10, false);
    world.frame();
    struct Case {
        float inertia;
        bool held;
        bool snaps;
    };
    // The three cases are slow and released, slow but held, and fast and released. Only the first
    // may snap. From y = 10 the nearest row is row 0, so a snap pulls y well below the 10.1 that
    // gliding alone would reach.
    for (const Case& c : {Case{0.1f, false, true}, Case{0.1f, true, false}, Case{5.0f, false, false}}) {
        content_->setAnchoredPosition({0.0f, 10.0f});
        wheel->inertia = c.inertia;
        if (c.held) {
            input().holdPointer(1.5 * kFrame);
        }
        world.frame();
        const float glided = 10.0f + c.inertia;
        if (c.snaps) {
            EXPECT_LT(y(), glided - 0.5f) << c.inertia << " held " << c.held;
            EXPECT_FLOAT_EQ(wheel->inertia, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(y(), glided) << c.inertia << " held " << c.held;
        }
        // Lets the held button run out before the next case. Position and inertia are set afresh
        // at the top of the loop, so any movement here does not matter.
        world.step(0.1);
    }
}

// A fling inside the list: the inertia is the last drag frame's move, and the released content glides on
// by it while it decays by the inertia sense each frame.
TEST_F(ScrollMechanicTest, AFlingGlidesOnByTheLastMoveAndDecaysByTheInertiaSense) {
    init(10, false);
    world.frame();
    // 100 lies well inside the range of 0 to 243, so neither end affects the fling.
    content_->setAnchoredPosition({0.0f, 100.0f});
    beginDrag(300.0f);
    heldFrame(310.0f);
    heldFrame(320.0f);
    // The inertia is the last move of 10, not the 20 of the whole drag.
    EXPECT_NEAR(wheel->inertia, 10.0f, 1e-3f);
    release();
    float inertia = wheel->inertia;
    for (int i = 0; i < 3; ++i) {
        const float before = y();
        world.frame();
        EXPECT_NEAR(y(), before + inertia, 1e-3f);
        // The content moves first and the inertia shrinks afterwards, by 1 - 4 / 60, about 0.933,
        // a frame. The moves are therefore 10, then 9.33, then 8.71.
        inertia *= 1.0f - 4.0f * kFrame;
        EXPECT_NEAR(wheel->inertia, inertia, 1e-3f);
    }
}

// Gliding past an elastic end, the inertia is cut by how far out the content has gone: all of it at 50.
TEST_F(ScrollMechanicTest, AGlidePastAnElasticEndLosesItsInertiaByTheStretch) {
    init(10, false);
    world.frame();
    content_->setAnchoredPosition({0.0f, 0.0f});
    // Set by hand, as if flung back over the start. The first frame moves by the full -10 and then
    // cuts the inertia by 10 / 50 to -8. The second moves to -18 and cuts it by 18 / 50 to -5.12.
    wheel->inertia = -10.0f;
    world.frame();
    EXPECT_FLOAT_EQ(y(), -10.0f);
    EXPECT_FLOAT_EQ(wheel->inertia, -10.0f * (1.0f - 10.0f / 50.0f));
    world.frame();
    EXPECT_FLOAT_EQ(y(), -18.0f);
    EXPECT_FLOAT_EQ(wheel->inertia, -8.0f * (1.0f - 18.0f / 50.0f));
}

// A row height of 0 or less fits no count of rows: the wheel builds none and says so once.
TEST_F(ScrollMechanicTest, ARowHeightNotAboveZeroIsRefusedWithOneLine) {
    // The NaN case matters because a comparison with NaN is false: a check for `height <= 0` would
    // let it through, while one that requires the height to be above 0 refuses it.
    for (const float height : {0.0f, -27.0f, std::nanf("")}) {
        SCOPED_TRACE(height);
        eng::GameObject& obj = world.createObject("Bad Wheel", wheel->gameObject().parent());
        obj.addComponent<eng::RectTransform>().setSizeDelta({200.0f, 4.0f * kPitch});
        auto& bad = obj.addComponent<ScrollMechanic>();
        bad.templateValues = wheel->templateValues;
        bad.contentTarget = &world.createObject("Bad Content", &obj).addComponent<eng::RectTransform>();
        bad.heightTemplate = height;
        world.frame();
        // Counted after the wheel's first frame, so only lines written by Initialize and the frame
        // after it are compared. That extra frame would reveal a message repeated on each update.
        const std::size_t before = log.lines().size();
        bad.Initialize({"a", "b", "c"}, true, 0);
        world.frame();
        EXPECT_EQ(bad.rowCount(), 0);
        EXPECT_FALSE(bad.isInitialized);
        ASSERT_EQ(log.lines().size(), before + 1);
        EXPECT_EQ(log.lines().back().level, eng::LogLevel::Error);
        world.destroy(obj);
        world.frame();
    }
}

TEST_F(ScrollMechanicTest, CentreRowRoundsHalvesToEven) {
    init(10, false);
    world.frame();
    input().holdPointer(1.0); // no snap while held
    // Rounding halves up would turn 2.5 into 3. To the even neighbour, 1.5 and 2.5 both become 2,
    // while 2.6 is no half and goes to 3.
    for (const auto& [rows, centre] : {std::pair{1.5f, 2}, std::pair{2.5f, 2}, std::pair{2.6f, 3}}) {
        content_->setAnchoredPosition({0.0f, rows * kPitch});
        // Without inertia the content stays exactly on the half when the centre is worked out.
        wheel->inertia = 0.0f;
        world.frame();
        EXPECT_EQ(wheel->currentCenter, centre) << rows;
    }
}

TEST_F(ScrollMechanicTest, RowsAreShapedByTheirDistanceFromTheCentre) {
    init(10, false);
    world.frame();
    const auto& rows = content_->gameObject().children();
    eng::Text* first = nullptr;
    eng::Text* second = nullptr;
    for (eng::GameObject* r : rows) {
        // Rows are found by name, which is their index in the data, so the test does not depend on
        // the order of the children. The label is the row's first child, as in the template.
        if (r->name() == "0") {
            first = r->children().front()->getComponent<eng::Text>();
        } else if (r->name() == "1") {
            second = r->children().front()->getComponent<eng::Text>();
        }
    }
    ASSERT_TRUE(first && second);
    // At y = 0 the first row is exactly in the centre, with closeness 1, so it has the full font
    // size and opacity.
    EXPECT_FLOAT_EQ(first->fontSize, 48.2f);
    EXPECT_FLOAT_EQ(first->alpha(), 1.0f);
    EXPECT_EQ(first->text, "item 0");
    // One row below the centre: closeness 1 - 27 / 54.
    EXPECT_NEAR(second->fontSize, 48.2f * 0.5f, 1e-3f);
    // Closeness from 0.115 to 1 is spread over opacity 0 to 1, so 0.5 gives 0.385 / 0.885, about
    // 0.435.
    EXPECT_NEAR(second->alpha(), (0.5f - 0.115f) / (1.0f - 0.115f), 1e-4f);
    // The shift of 0.5 x 32 = 16 is applied to the label inside the row. The row's own position
    // belongs to the layout group.
    EXPECT_NEAR(second->gameObject().getComponent<eng::RectTransform>()->anchoredPosition().y, 0.5f * 32.0f,
                1e-3f);
}

TEST_F(ScrollMechanicTest, TheTouchpadScrollsOnlyWhileOverTheWheelWithTheWheelEnabled) {
    init(10, false);
    world.frame();
    auto& gui = world.system<eng::Gui>();
    // With the wheel switched off and no pointer over it, the touchpad value is still recorded but
    // does not move the content.
    gui.postScrollWheel({0.0f, -40.0f});
    world.frame();
    EXPECT_FLOAT_EQ(wheel->_padScroll, 2.0f); // 0.5 x (-40 / -10)
    world.frame();
    EXPECT_FLOAT_EQ(wheel->_padScroll, 0.0f) << "a repaint clears it";
    EXPECT_FLOAT_EQ(y(), 0.0f) << "the wheel is off";

    wheel->isCanUseMouseWheel = true;
    world.system<eng::EventSystem>().send(wheel->gameObject(), eng::PointerEventKind::Enter);
    input().holdPointer(1.5 * kFrame); // the wheel moves the content only while it counts as dragging
    world.system<eng::EventSystem>().send(wheel->gameObject(), eng::PointerEventKind::BeginDrag);
    gui.postScrollWheel({0.0f, -40.0f});
    world.frame(); // the pass at the end of this frame takes the event
    // The recorded value is used one frame after the event, so the hold must be renewed for that
    // frame as well or the drag would have ended.
    input().holdPointer(1.5 * kFrame);
    world.frame();
    EXPECT_NEAR(y(), 1.0f, 1e-4f); // 2 x the wheel gain 0.5
}

TEST_F(ScrollMechanicTest, InitTestBuildsFromTheTestData) {
    wheel->testData = {"a", "b"};
    // The flag works as a button: the next frame builds the list from the test data without a call
    // to Initialize here, and clears the flag so that it happens once.
    wheel->initTest = true;
    world.frame();
    EXPECT_FALSE(wheel->initTest);
    EXPECT_TRUE(wheel->isInitialized);
    EXPECT_EQ(wheel->rowCount(), 2);
}

} // namespace
