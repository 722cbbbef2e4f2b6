/*
 * Checks that an image's fill amount and a canvas group's alpha are held within 0 to 1, whatever
 * is passed in.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>

namespace {

using GraphicTest = testing_support::WorldTest;

TEST_F(GraphicTest, FillAmountStaysWithinZeroToOne) {
    auto& image = world.createObject("Bar").addComponent<eng::Image>();
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    struct Case {
        float in, out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{0.35f, 0.35f}, {-0.2f, 0.0f}, {1.4f, 1.0f},
                          {0.0f, 0.0f},   {inf, 1.0f},   {-inf, 0.0f}};
    for (const Case& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
    }
    // NaN compares false with both bounds, so an ordinary clamp could let it through. It has to
    // end as 0 and, unlike the infinities in the table, its log message is checked.
    image.setFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    EXPECT_TRUE(log.containsPart("fill amount NaN"));
}

TEST_F(GraphicTest, GroupAlphaIsClamped) {
    auto& group = world.createObject("Panel").addComponent<eng::CanvasGroup>();
    group.setAlpha(1.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    group.setAlpha(-0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    // A value inside the range passes unchanged, even straight after a clamped one.
    group.setAlpha(0.4f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.4f);
}

} // namespace
