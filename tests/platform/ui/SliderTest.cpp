/*
 * Checks how eng::Slider bounds, rounds and announces its value. The fixture adds a listener that
 * appends to a vector, so a test can compare the stored value with the notifications that were
 * raised. A second kind of listener, a component method bound by name, goes through ValueSink. The
 * starting range is 0 to 1, and tests that need another set it before they set values.
 */
#include "platform/ui/Slider.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <vector>

using testing::ElementsAre;

namespace {

class ValueSink : public eng::Component {
    ENG_CLASS(ValueSink, eng::Component)

    std::vector<float> got;
    void Take(float v) { got.push_back(v); }
    // Registers the method under the name that bind() is later given as a string.
    static void bindMethods(eng::MethodTable<ValueSink>& t) { t.bind("Take", &ValueSink::Take); }
};

class SliderTest : public testing_support::WorldTest {
protected:
    SliderTest() : slider(world.createObject("Slider").addComponent<eng::Slider>()) {
        slider.onValueChanged.addListener([this](float v) { raised.push_back(v); });
    }

    eng::Slider& slider;
    std::vector<float> raised;
};

TEST_F(SliderTest, ValueIsClampedIntoTheRange) {
    slider.setMinValue(0.2f);
    slider.setMaxValue(2.5f);
    struct Case {
        float in, out;
    };
    // Inputs inside, below, above and exactly on the bounds; infinity has to end at the maximum.
    const Case cases[] = {{1.0f, 1.0f}, {-3.0f, 0.2f}, {9.0f, 2.5f},
                          {0.2f, 0.2f}, {2.5f, 2.5f},  {std::numeric_limits<float>::infinity(), 2.5f}};
    for (const Case& c : cases) {
        slider.setValue(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.out) << "set " << c.in;
        slider.setValueWithoutNotify(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.out) << "quiet set " << c.in;
    }
    // NaN can't be clamped, so it is dropped with a log line and the 2.5 of the last case stays.
    slider.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_TRUE(log.containsPart("NaN value ignored"));
}

TEST_F(SliderTest, RaisesOncePerRealChangeOnly) {
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(7.0f); // clamps to 1
    slider.setValue(1.0f); // already 1
    // The quiet set changes the value unannounced, so the next setValue() finds 0.25 already there
    // and raises nothing.
    slider.setValueWithoutNotify(0.25f);
    slider.setValue(0.25f);
    EXPECT_THAT(raised, ElementsAre(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
}

TEST_F(SliderTest, NarrowingTheRangeReclampsAndRaises) {
    slider.setValue(0.9f);
    raised.clear();
    // Pulls 0.9 down to 0.5 and raises once; repeating the same maximum changes nothing.
    slider.setMaxValue(0.5f);
    slider.setMaxValue(0.5f);
    slider.setMinValue(0.1f); // value 0.5 stays inside
    EXPECT_THAT(raised, ElementsAre(0.5f));
    // A range set upside down still bounds the value.
    slider.setMinValue(3.0f);
    // Minimum 3 over maximum 0.5 acts as the range 0.5 to 3: 0.5 stays, and 4 comes down to 3.
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    slider.setValue(4.0f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
}

TEST_F(SliderTest, WholeNumbersRoundHalfToEven) {
    slider.setMaxValue(10.0f);
    slider.setWholeNumbers(true);
    const float in[] = {2.5f, 3.5f, 3.4f, 9.6f};
    // Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    const float out[] = {2.0f, 4.0f, 3.0f, 10.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        slider.setValue(in[i]);
        EXPECT_FLOAT_EQ(slider.value(), out[i]) << in[i];
    }
    slider.setWholeNumbers(false);
    slider.setValue(2.25f);
    EXPECT_FLOAT_EQ(slider.value(), 2.25f);
    // Switching the mode on rounds the current value at once, 2.25 to 2.
    slider.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
}

TEST_F(SliderTest, BoundListenersGetTheValueUnlessWiredWithAFixedOne) {
    auto& sink = world.createObject("Sink").addComponent<ValueSink>();
    slider.onValueChanged.bind(sink, "Take");
    slider.onValueChanged.bind(sink, "Take", eng::Arg(0.75f));
    slider.setValue(0.4f);
    EXPECT_THAT(sink.got, ElementsAre(0.4f, 0.75f));
    // Drops the listener added in code but not the bound ones: the sink gets two more values while
    // `raised` stays at one.
    slider.onValueChanged.removeAllListeners();
    slider.setValue(0.6f);
    EXPECT_EQ(sink.got.size(), 4u);
    EXPECT_THAT(raised, ElementsAre(0.4f));
}

TEST_F(SliderTest, NormalizedValueMapsTheRange) {
    slider.setMinValue(2.0f);
    slider.setMaxValue(6.0f);
    slider.setNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    // With both ends at 2 the range has no width; the result must be 0, not a division by zero.
    slider.setMaxValue(2.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
}

} // namespace
