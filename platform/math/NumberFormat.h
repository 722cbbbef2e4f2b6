#pragma once

#include <string>
#include <string_view>

// Numbers as the game shows them: invariant '.', no grouping, half away from zero, never "-0".
namespace eng::format {

// Patterns: "F0".."F9" fixed decimals, "0", "00", "0.00" (minimum digits), "0.#", "0.##" (optional
// decimals). Unknown pattern: a warning and the shortest round-trip text.
std::string number(double v, std::string_view pattern);
std::string integer(long long v);
// Zero pad to width digits, like "D2": padded(3, 2) == "03", padded(-3, 2) == "-03".
std::string padded(int v, int width);

} // namespace eng::format
