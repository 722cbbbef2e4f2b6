#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One line of an input script: "at T press BUTTON", "at T hold BUTTON for S", "at T axis NAME VALUE for S",
// "at T click OBJECT/PATH", "at T key KEY", "at T quit". Times are seconds of real time since the start.
struct InputAction {
    enum class Kind { Press, Hold, Axis, Click, Key, Quit };

    double at = 0.0;
    Kind kind = Kind::Press;
    std::string name; // button, axis, object path or key
    float value = 0.f;
    double seconds = 0.0;
    int line = 0;
};

// The control names a game reads. A script checked against them refuses any other name as a malformed line
// (a misspelled "Fier" would otherwise press nothing, silently). Key names compare without case.
struct ControlNames {
    std::span<const std::string_view> buttons;
    std::span<const std::string_view> axes;
    std::span<const std::string_view> keys;
};

// A parsed input script. `#` starts a comment; blank lines are skipped; names may hold spaces. Parsing stops
// at the first malformed line and keeps one error, "SOURCE:LINE: what was expected".
class InputScript {
public:
    // Scripts are a few kilobytes; a larger file is no script (or /dev/zero).
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    // `known`, when given, is checked against every button, axis and key name.
    bool parse(std::string_view text, std::string_view source, const ControlNames* known = nullptr);
    // Only a regular file of at most kMaxBytes is read: a FIFO would block for ever, a device never end.
    bool load(const std::filesystem::path& file, const ControlNames* known = nullptr);

    // Ordered by time; actions of one time keep their line order.
    const std::vector<InputAction>& actions() const { return actions_; }
    const std::string& error() const { return error_; }

private:
    std::vector<InputAction> actions_;
    std::string error_;
};

} // namespace eng
