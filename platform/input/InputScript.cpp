/*
 * Turns script text into a list of actions sorted by time. load checks the file and reads it
 * within the size limit, then hands the text to parse, which cuts it into lines and tokens.
 * parseLine reads the time and picks a row of kKinds, whose ActionParser method fills in the rest
 * of the action, and checkName may then test the name. Failures travel as strings, where empty
 * means success, and the first failure leaves the list empty. Tokens are views into the text, so
 * names are copied into the actions.
 */
#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

using Tokens = std::vector<std::string_view>;

// A token echoed in an error line, cut short: a 1 MB bad word is no line to print.
std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    // A word of 40 bytes is echoed whole; one of 41 becomes its first 40 bytes and three dots.
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// The tokens point into `line`, so its characters must outlive them. A carriage return counts as
// white space, so lines ending in CRLF leave no stray character on the last token.
Tokens split(std::string_view line) {
    Tokens out;
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast matters for UTF-8 names: isspace is undefined for a negative char.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        // Trailing spaces bring the scan to the end with nothing collected; this keeps an empty
        // token out.
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Names may hold spaces: the tokens are joined back with one space each.
std::string join(Tokens::const_iterator first, Tokens::const_iterator last) {
    std::string out;
    for (auto it = first; it != last; ++it) {
        if (!out.empty()) {
            out += ' ';
        }
        out += *it;
    }
    return out;
}

// The whole token must be a number: "1.5s" fails because the scan stops at the "s". from_chars
// also reads "inf" and "nan", which isfinite refuses. `out` may have been written even when the
// result is false.
bool parseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The tokens after the action; every parser returns an empty string on success, else what was expected.
class ActionParser {
public:
    ActionParser(const Tokens& args, InputAction& action) : args_(args), action_(action) {}

    std::string press() { return wholeName("a button name after press"); }

    std::string hold() {
        std::size_t f = lastFor();
        // An index of 0 means the line went straight to "for", as in "hold for 2", so the name is
        // missing.
        if (args_.empty() || f == 0) {
            return "expected a button name after hold";
        }
        if (f == npos) {
            return "expected 'for' after hold BUTTON";
        }
        action_.name = join(args_.begin(), args_.begin() + static_cast<std::ptrdiff_t>(f));
        return duration(f, "hold BUTTON for SECONDS");
    }

    std::string axis() {
        std::size_t f = lastFor();
        // Without a "for", fewer than two tokens means the name or value is missing too, and that
        // is reported first.
        if (f == npos) {
            return args_.size() < 2 ? "expected an axis name and a value after axis"
                                    : "expected 'for' after axis NAME VALUE";
        }
        // f is also the number of tokens before "for". In "Move X -0.5 for 2" it is 3: the value
        // is token 2 and the name is tokens 0 and 1, "Move X".
        if (f < 2) {
            return "expected an axis name and a value after axis";
        }
        double v = 0.0;
        std::string_view text = args_[f - 1];
        // The range is tested on the double, before narrowing to float. Out-of-range values are
        // refused here, not clamped.
        if (!parseNumber(text, v) || v < -1.0 || v > 1.0) {
            return fmt::format("expected an axis value from -1 to 1, got '{}'", shown(text));
        }
        action_.value = static_cast<float>(v);
        action_.name = join(args_.begin(), args_.begin() + static_cast<std::ptrdiff_t>(f - 1));
        return duration(f, "axis NAME VALUE for SECONDS");
    }

    std::string click() { return wholeName("an object path after click"); }

    std::string key() {
        if (args_.empty()) {
            return "expected a key name after key";
        }
        // Unlike buttons and axes, a key name is a single token and cannot hold spaces.
        if (args_.size() > 1) {
            return fmt::format("expected one key name after key, got '{}'",
                               shown(join(args_.begin(), args_.end())));
        }
        action_.name = std::string(args_[0]);
        return {};
    }

    std::string quit() {
        if (!args_.empty()) {
            return fmt::format("unexpected '{}' after quit", shown(join(args_.begin(), args_.end())));
        }
        return {};
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;

    // The rest of the line is the name (names may hold spaces).
    std::string wholeName(std::string_view expected) {
        if (args_.empty()) {
            return fmt::format("expected {}", expected);
        }
        action_.name = join(args_.begin(), args_.end());
        return {};
    }

    // Searches from the end so that a name may itself contain "for": "hold wait for it for 2"
    // gives index 3 and the name "wait for it".
    std::size_t lastFor() const {
        for (std::size_t i = args_.size(); i-- > 0;) {
            if (args_[i] == "for") {
                return i;
            }
        }
        return npos;
    }

    // `f` is the index of "for", and exactly one token must follow it. `form` is only the wording
    // for the error about extra tokens.
    std::string duration(std::size_t f, std::string_view form) {
        if (f + 1 >= args_.size()) {
            return "expected seconds after 'for'";
        }
        if (f + 2 < args_.size()) {
            return fmt::format("unexpected '{}' after {}",
                               shown(join(args_.begin() + static_cast<std::ptrdiff_t>(f + 2), args_.end())),
                               form);
        }
        std::string_view text = args_[f + 1];
        // The number goes straight into the action, even one that is then refused; parse drops the
        // action in that case.
        if (!parseNumber(text, action_.seconds) || action_.seconds <= 0.0) {
            return fmt::format("expected a duration of more than 0 seconds after 'for', got '{}'",
                               shown(text));
        }
        return {};
    }

    // Both are references, so the token list and the action must outlive the parser.
    const Tokens& args_;
    InputAction& action_;
};

// Each action's word, kind and parser, bound by name.
struct KindName {
    std::string_view name;
    InputAction::Kind kind;
    std::string (ActionParser::*parse)();
};
// A new action needs a row here and a place in the two messages of parseLine that spell out the
// words. checkName switches on the kind as well.
constexpr KindName kKinds[] = {
    {"press", InputAction::Kind::Press, &ActionParser::press},
    {"hold", InputAction::Kind::Hold, &ActionParser::hold},
    {"axis", InputAction::Kind::Axis, &ActionParser::axis},
    {"click", InputAction::Kind::Click, &ActionParser::click},
    {"key", InputAction::Kind::Key, &ActionParser::key},
    {"quit", InputAction::Kind::Quit, &ActionParser::quit},
};

// "at T ACTION ARGS..." into `action`; returns what was expected when the line is malformed.
std::string parseLine(const Tokens& t, InputAction& action) {
    // t[0] is read without a check because parse skips lines that have no tokens.
    if (t[0] != "at") {
        return fmt::format("expected 'at TIME ACTION', got '{}'", shown(t[0]));
    }
    if (t.size() < 2) {
        return "expected a time in seconds after 'at'";
    }
    if (!parseNumber(t[1], action.at) || action.at < 0.0) {
        return fmt::format("expected a time of 0 or more seconds after 'at', got '{}'", shown(t[1]));
    }
    if (t.size() < 3) {
        return "expected an action after the time (press, hold, axis, click, key or quit)";
    }
    // The match is exact, so "Press" with a capital is an unknown action.
    auto kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return k.name == t[2]; });
    if (kind == std::end(kKinds)) {
        return fmt::format("unknown action '{}' (expected press, hold, axis, click, key or quit)",
                           shown(t[2]));
    }
    action.kind = kind->kind;
    // Must be a named variable: the parser keeps a reference to it, and a temporary would be gone
    // before the parse call below.
    const Tokens args(t.begin() + 3, t.end());
    ActionParser parser(args, action);
    return (parser.*kind->parse)();
}

// The sizes are compared first because this form of std::equal takes no end for `b` and would read
// past a shorter one.
bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool listed(std::span<const std::string_view> names, std::string_view name, bool anyCase) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return anyCase ? sameKey(n, name) : n == name; });
}

// What the action names, checked against the game's controls; clicks name scene objects, checked when played.
std::string checkName(const InputAction& a, const ControlNames& known) {
    // A list that is empty refuses every name of its kind.
    switch (a.kind) {
    case InputAction::Kind::Press:
    case InputAction::Kind::Hold:
        return listed(known.buttons, a.name, false) ? std::string()
                                                    : fmt::format("unknown button '{}'", shown(a.name));
    case InputAction::Kind::Axis:
        return listed(known.axes, a.name, false) ? std::string()
                                                 : fmt::format("unknown axis '{}'", shown(a.name));
    case InputAction::Kind::Key:
        return listed(known.keys, a.name, true) ? std::string()
                                                : fmt::format("unknown key '{}'", shown(a.name));
    case InputAction::Kind::Click:
    case InputAction::Kind::Quit:
        break;
    }
    return {};
}

// Editors on some systems start a UTF-8 file with a byte-order mark.
std::string_view skipByteOrderMark(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // substr stops at the end of the text, so input shorter than three bytes compares unequal and
    // passes through.
    return text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
}

} // namespace

bool InputScript::parse(std::string_view text, std::string_view source, const ControlNames* known) {
    // Old results go first, so one object can parse again and a success leaves no earlier error
    // behind.
    actions_.clear();
    error_.clear();
    int lineNo = 0;
    // Left in place, the mark would stick to the first word, which would then not equal "at".
    text = skipByteOrderMark(text);
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so error messages give the line
        // number an editor shows.
        ++lineNo;
        std::size_t nl = text.find('\n');
        // When no newline is left, nl is npos and substr returns all the remaining text, so a last
        // line without a newline is still read.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // The comment may start anywhere in the line, even inside a word, so no name can contain
        // "#".
        line = line.substr(0, line.find('#'));
        Tokens tokens = split(line);
        if (tokens.empty()) {
            continue;
        }
        InputAction action;
        action.line = lineNo;
        std::string why = parseLine(tokens, action);
        if (why.empty() && known) {
            why = checkName(action, *known);
        }
        if (!why.empty()) {
            error_ = fmt::format("{}:{}: {}", source, lineNo, why);
            // All or nothing: actions from the good lines before the bad one are dropped too.
            actions_.clear();
            return false;
        }
        actions_.push_back(std::move(action));
    }
    // Lines may stand in any order of time, while InputPlayer goes through the list with a single
    // index. Times 2, 1, 1 become 1, 1, 2, with the two equal ones in line order.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const InputAction& a, const InputAction& b) { return a.at < b.at; });
    return true;
}

bool InputScript::load(const std::filesystem::path& file, const ControlNames* known) {
    namespace fs = std::filesystem;
    // Done here as well as in parse, because a failed read returns before parse is reached.
    actions_.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    std::string why;
    if (ec) {
        why = ec.message();
    } else if (fs::is_directory(status)) {
        why = "it is a directory";
    } else if (!fs::is_regular_file(status)) {
        why = "it is not a regular file";
    }
    std::ifstream in;
    if (why.empty()) {
        in.open(file, std::ios::binary);
        if (!in) {
            why = std::strerror(errno);
        }
    }
    // Read one byte past the limit: a file that grows while it is read is caught too.
    std::string text;
    if (why.empty()) {
        text.resize(kMaxBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer ends the read with eof and fail set, which is the normal
        // case. gcount gives the real length, and only bad() is treated as a read error.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            why = fmt::format("it is larger than {} bytes", kMaxBytes);
        } else if (in.bad()) {
            why = std::strerror(errno);
        }
    }
    if (!why.empty()) {
        error_ = fmt::format("cannot read input file '{}': {}", file.string(), why);
        return false;
    }
    return parse(text, file.string(), known);
}

} // namespace eng
