#pragma once

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <utility>

namespace eng::format {

// Text from a pattern with "{}" fields, as the log lines build theirs: the engine's one formatter, for log
// lines and shown texts alike (numbers alone: platform/math/NumberFormat.h).
template <class... A> std::string text(fmt::format_string<A...> f, A&&... a) {
    return fmt::format(f, std::forward<A>(a)...);
}

// The same, appended to `out`; a string that keeps its capacity allocates nothing once it is large enough.
template <class... A> void appendText(std::string& out, fmt::format_string<A...> f, A&&... a) {
    fmt::format_to(std::back_inserter(out), f, std::forward<A>(a)...);
}

} // namespace eng::format
