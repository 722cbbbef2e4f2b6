/*
 * Copies bytes 0x20 to 0x7e and writes each other byte as four characters.
 */
#include "platform/log/Printable.h"

#include <fmt/format.h>

namespace eng {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, byte 0xc3 would otherwise be negative and print wrongly as hex.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7f) {
            out += fmt::format("\\x{:02x}", b);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace eng
