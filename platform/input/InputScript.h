#pragma once

#include <filesystem>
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

// A parsed input script. `#` starts a comment; blank lines are skipped; names may hold spaces. Parsing stops
// at the first malformed line and keeps one error, "SOURCE:LINE: what was expected".
class InputScript {
public:
    bool parse(std::string_view text, std::string_view source);
    bool load(const std::filesystem::path& file);

    // Ordered by time; actions of one time keep their line order.
    const std::vector<InputAction>& actions() const { return actions_; }
    const std::string& error() const { return error_; }

private:
    std::vector<InputAction> actions_;
    std::string error_;
};

std::string_view toString(InputAction::Kind kind);

} // namespace eng
