/*
 * Pins the exact text that eng::format produces for doubles, integers and padded ints. Most tests
 * are tables of value, pattern and expected string run through expectAll, each table covering one
 * rule: rounding, dropped zeros, minimum digits or the sign of zero. The tests for refused
 * patterns and oversized widths also capture the log, because a bad argument still returns text
 * and shows up otherwise only as a warning.
 */
#include "platform/math/NumberFormat.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

struct Case {
    double v;
    const char* pattern;
    const char* expected;
};

// EXPECT_EQ is non-fatal, so a wrong row does not hide the ones after it, and the message names
// the value and pattern of the row that failed.
void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(eng::format::number(c.v, c.pattern), c.expected) << c.v << " as " << c.pattern;
    }
}

// The number after F is the count of decimals, F alone means two, and the letter's case does not
// matter. 9.995 is stored just below the half and stays 9.99, while 9.9951 rounds up and carries
// into a new integer digit, 10.00.
TEST(MathFormat, FixedDecimals) {
    expectAll({
        {3.14159, "F0", "3"},
        {3.14159, "F1", "3.1"},
        {3.14159, "F2", "3.14"},
        {2.0, "F2", "2.00"},
        {1234567.0, "F0", "1234567"},
        {0.05, "F1", "0.1"},
        {-7.25, "F1", "-7.3"},
        {9.995, "F2", "9.99"},
        {9.9951, "F2", "10.00"},
        {99.5, "F0", "100"},
        {1e21, "F0", "1000000000000000000000"},
        {3.14159, "f2", "3.14"},
        {3.14159, "F", "3.14"},
    });
}

TEST(MathFormat, RoundsHalfAwayFromZeroOnTheExactValue) {
    expectAll({
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {3.5, "F0", "4"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {-0.5, "0", "-1"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {0.375, "F2", "0.38"},
        {1.25, "0.#", "1.3"},
        // Not halves once stored: 1.005 is 1.00499999999999989..., 2.675 is 2.67499999999999982...
        {1.005, "0.00", "1.00"},
        {2.675, "F2", "2.67"},
        {1.015625, "F5", "1.01563"},
        // A float argument keeps its own binary value: 0.1f is 0.100000001490116...
        {static_cast<double>(0.15f), "F2", "0.15"},
    });
}

// A # decimal is dropped when it is a trailing zero, and that happens after rounding: 1.999 with
// 0.## becomes 2.00 and then 2. A 0 decimal stays, so 2.0 with 0.0# keeps 2.0.
TEST(MathFormat, OptionalDecimalsDropTrailingZeros) {
    expectAll({
        {1.0, "0.#", "1"},
        {1.25, "0.##", "1.25"},
        {1.2, "0.##", "1.2"},
        {1.999, "0.##", "2"},
        {0.04, "0.#", "0"},
        {0.06, "0.#", "0.1"},
        {12.0, "0.##", "12"},
        {-3.1, "0.##", "-3.1"},
        {0.5, "0.0#", "0.5"},
        {0.5, "#.##", ".5"},
        {2.0, "0.0#", "2.0"},
        {2.345, "0.0#", "2.35"},
    });
}

// Zeros before the point set a minimum, not a limit: 123 passes through 00 whole. The sign is not
// counted, so -5 gives -05.
TEST(MathFormat, MinimumIntegerDigits) {
    expectAll({
        {5.0, "00", "05"},
        {5.4, "00", "05"},
        {123.0, "00", "123"},
        {-5.0, "00", "-05"},
        {0.0, "0", "0"},
        {0.0, "00", "00"},
        {7.0, "0.00", "7.00"},
        {0.25, "000.0", "000.3"},
        {9.6, "00", "10"},
        {42.0, "0", "42"},
    });
}

// The sign depends on the rounded digits, not on the input: -0.4 as F0 rounds to zero and loses
// its minus.
TEST(MathFormat, NeverNegativeZero) {
    expectAll({
        {-0.0, "F0", "0"},
        {-0.0, "0.##", "0"},
        {-0.4, "F0", "0"},
        {-0.001, "F2", "0.00"},
        {-0.04, "0.#", "0"},
        {-0.004, "00", "00"},
        {-1e-300, "0.00", "0.00"},
    });
    // The fallback for an unknown pattern drops the sign too.
    EXPECT_EQ(eng::format::number(-0.0, "bogus"), "0");
}

TEST(MathFormat, ExtremeValues) {
    expectAll({
        {std::numeric_limits<double>::denorm_min(), "F2", "0.00"},
        {1.0 / 3.0, "F20", "0.33333333333333331483"},
        {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "0.#", "-Infinity"},
        {std::nan(""), "F0", "NaN"},
    });
    // The largest finite double has 309 integer digits, so a fixed-size buffer for ordinary
    // numbers would not hold it.
    const std::string huge = eng::format::number(1.7976931348623157e308, "F0");
    EXPECT_EQ(huge.size(), 309u);
    EXPECT_EQ(huge.substr(0, 6), "179769");
}

TEST(MathFormat, UnknownPatternWarnsAndPrintsPlainly) {
    eng::LogCapture log;
    EXPECT_EQ(eng::format::number(0.1, "N2"), "0.1");
    EXPECT_TRUE(log.containsPart("\"N2\""));
    EXPECT_EQ(eng::format::number(2.5, "#,##0"), "2.5");
    EXPECT_EQ(eng::format::number(1e21, ""), "1e+21");
    EXPECT_EQ(eng::format::number(3.0, "0#"), "3");
    EXPECT_EQ(eng::format::number(3.0, "0.#0"), "3");
    EXPECT_EQ(eng::format::number(3.0, "F100"), "3");
    // One warning for each of the six calls above. F100 is among them, while F99 below is
    // accepted.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 6u);
    log.clear();
    eng::format::number(3.0, "F99");
    eng::format::number(3.0, "0.00");
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 0u);
}

TEST(MathFormat, IntegersAndPadding) {
    EXPECT_EQ(eng::format::integer(0), "0");
    EXPECT_EQ(eng::format::integer(-1234567890123LL), "-1234567890123");
    // LLONG_MIN has no positive counterpart in long long, so negating it to print the digits would
    // overflow.
    EXPECT_EQ(eng::format::integer(LLONG_MIN), "-9223372036854775808");
    struct Pad {
        int v, width;
        const char* expected;
    };
    // The width counts digits without the sign, and a width of zero or less adds nothing.
    const Pad cases[] = {{3, 2, "03"},   {0, 2, "00"}, {59, 2, "59"}, {123, 2, "123"},
                         {-3, 2, "-03"}, {7, 0, "7"},  {7, -4, "7"},  {INT_MIN, 2, "-2147483648"},
                         {5, 4, "0005"}};
    for (const Pad& p : cases) {
        EXPECT_EQ(eng::format::padded(p.v, p.width), p.expected) << p.v << " width " << p.width;
    }
    // Captured only from here, so the count covers just the oversized width, which is cut to 64
    // characters.
    eng::LogCapture log;
    EXPECT_EQ(eng::format::padded(1, 1000).size(), 64u);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);
}

} // namespace
