/*
 * Turns numbers into text, with doubles shaped by a small pattern language. number tries the F
 * form, then digit placeholders; either yields a Layout for layOut to apply, and a pattern that
 * fits neither logs a warning and gets the shortest text. layOut expands the value into decimal
 * strings, then rounds, trims and pads those strings, in that order. Two thread-local strings are
 * the only storage kept between calls.
 */
#include "platform/math/NumberFormat.h"

#include "platform/log/Log.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace eng::format {

namespace {

constexpr int MaxDecimals = 99;
constexpr int MaxPadWidth = 64;

// What a pattern asks for.
struct Layout {
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// The limit is tested after each digit, so n never passes 999 and cannot overflow however long the
// input. "100" is refused at its third digit; empty input gives 0, so parseFixed handles a bare
// "F" itself.
std::optional<int> parseCount(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
        if (n > MaxDecimals) {
            return std::nullopt;
        }
    }
    return n;
}

// "F2", "f0", "F" (two decimals).
std::optional<Layout> parseFixed(std::string_view pattern) {
    if (pattern.empty() || (pattern[0] != 'F' && pattern[0] != 'f')) {
        return std::nullopt;
    }
    const std::string_view rest = pattern.substr(1);
    const std::optional<int> n = rest.empty() ? std::optional<int>(2) : parseCount(rest);
    if (!n) {
        return std::nullopt;
    }
    // Equal minimum and maximum keep trailing zeros: 1.5 with "F2" gives "1.50".
    return Layout{1, *n, *n};
}

// Digit placeholders: "0", "00", "0.00", "0.#", "#0.0#". '0' is a digit always shown, '#' one shown if
// needed.
std::optional<Layout> parseCustom(std::string_view pattern) {
    const std::size_t point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    // npos + 1 wraps to 0, so without this test "00" would be read as its own fraction too.
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    if (pattern.empty() || pattern == ".") {
        return std::nullopt;
    }
    // With no '0' before the point, minInteger stays 0 and a lone zero is dropped: 0.5 with "#.##"
    // gives ".5".
    Layout layout{0, 0, 0};
    bool zeroSeen = false;
    for (char c : whole) {
        if (c == '0') {
            zeroSeen = true;
            ++layout.minInteger;
        } else if (c != '#' || zeroSeen) {
            return std::nullopt;
        }
    }
    bool hashSeen = false;
    for (char c : fraction) {
        // Mirror of the whole part: here '#' may only follow the zeros, so "0.0#" passes and
        // "0.#0" is refused.
        if (c == '#') {
            hashSeen = true;
        } else if (c != '0' || hashSeen) {
            return std::nullopt;
        } else {
            ++layout.minDecimals;
        }
        ++layout.maxDecimals;
    }
    if (layout.maxDecimals > MaxDecimals) {
        return std::nullopt;
    }
    return layout;
}

std::string nonFinite(double v) {
    // Must come first: NaN > 0 is false, so NaN would otherwise print as "-Infinity".
    if (std::isnan(v)) {
        return "NaN";
    }
    return v > 0 ? "Infinity" : "-Infinity";
}

// Every digit of |v| exactly: a double has finitely many decimals (at most 1074), so print enough of them
// that no rounding happens in the conversion and the decimal rounding below sees the true value.
void exactDigits(double v, std::string& whole, std::string& fraction) {
    int exponent = 0;
    std::frexp(v, &exponent);
    // A double has 53 significant bits, so its lowest possible bit is worth 2^(exponent - 53) and
    // needs at most 53 - exponent decimals. For 1.0 the exponent is 1, giving 52; large whole
    // numbers go negative and clamp to 0.
    const int precision = std::clamp(53 - exponent, 0, 1074);
    // Holds the longest outputs: 309 integer digits without decimals, or "0." followed by 1074
    // decimals.
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(v),
                                      std::chars_format::fixed, precision);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t point = text.find('.');
    whole.assign(text.substr(0, point));
    if (point == std::string_view::npos) {
        fraction.clear();
    } else {
        fraction.assign(text.substr(point + 1));
    }
}

// Adds one unit at the last digit of whole.fraction.
void carry(std::string& whole, std::string& fraction) {
    // A 9 turns to 0 and passes the unit left, across the point if need be. 9.96 with "F1" arrives
    // as "9" and "9" and leaves as "10" and "0".
    for (std::size_t i = fraction.size(); i-- > 0;) {
        if (fraction[i] != '9') {
            ++fraction[i];
            return;
        }
        fraction[i] = '0';
    }
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (whole[i] != '9') {
            ++whole[i];
            return;
        }
        whole[i] = '0';
    }
    whole.insert(whole.begin(), '1');
}

std::string layOut(double v, const Layout& layout) {
    if (!std::isfinite(v)) {
        return nonFinite(v);
    }
    // The exact expansion runs to dozens of digits: its scratch keeps its storage between numbers.
    thread_local std::string whole;
    thread_local std::string fraction;
    // Overwrites both strings, so nothing of the previous number remains.
    exactDigits(v, whole, fraction);
    const auto keep = static_cast<std::size_t>(layout.maxDecimals);
    // Guarantees that fraction[keep] exists, even for a whole number that came back with no
    // decimals.
    fraction.resize(std::max(fraction.size(), keep + 1), '0');
    // Half away from zero on the exact expansion: only the first dropped digit matters.
    const bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    if (up) {
        carry(whole, fraction);
    }
    const auto minDecimals = static_cast<std::size_t>(layout.minDecimals);
    // Trimming follows the carry, which can create new zeros: 1.999 with "0.##" becomes "2.00",
    // then "2".
    while (fraction.size() > minDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (whole == "0" && layout.minInteger == 0) {
        whole.clear();
    }
    const auto minInteger = static_cast<std::size_t>(layout.minInteger);
    if (whole.size() < minInteger) {
        whole.insert(0, minInteger - whole.size(), '0');
    }
    // Judged on the rounded digits, so -0.004 with "F2" prints "0.00" without a minus.
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

std::string shortest(double v) {
    if (!std::isfinite(v)) {
        return nonFinite(v);
    }
    // Also catches negative zero, which to_chars would write as "-0".
    if (v == 0.0) {
        return "0";
    }
    std::array<char, 64> buffer{};
    // Without a format or precision, to_chars picks the shorter of fixed and scientific notation,
    // so 1e30 becomes "1e+30".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string number(double v, std::string_view pattern) {
    std::optional<Layout> layout = parseFixed(pattern);
    if (!layout) {
        layout = parseCustom(pattern);
    }
    if (!layout) {
        logWarningF("format::number: unknown pattern \"{}\"; using the plain number", pattern);
        return shortest(v);
    }
    return layOut(v, *layout);
}

std::string integer(long long v) {
    return std::to_string(v);
}

std::string padded(int v, int width) {
    if (width > MaxPadWidth) {
        logWarningF("format::padded: width {} is too wide; using {}", width, MaxPadWidth);
        width = MaxPadWidth;
    }
    // Through long long so that INT_MIN has a magnitude.
    const long long value = v;
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Compared as int so that a negative width adds no padding. Longer numbers are never cut:
    // padded(123, 2) gives "123".
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

} // namespace eng::format
