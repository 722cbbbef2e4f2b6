#pragma once

#include <string>
#include <string_view>

namespace eng {

// Text from a file or an argument made fit for one line on a terminal: every byte that is not printable ASCII
// (a newline, an escape, a byte of UTF-8) is written as \xNN.
std::string printable(std::string_view text);

} // namespace eng
