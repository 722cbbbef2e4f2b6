/*
 * Gives the engine one shared log and the helpers that write to it. The plain helpers pass a
 * finished line to Log::write with their level; the F versions build the line from a pattern first
 * and then call the plain ones. The ENG_FAIL macros go through logErrorF and then leave the
 * calling function. LogCapture gathers lines with their levels so that they can be searched
 * afterwards.
 */
#pragma once

#include "platform/log/Format.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The values 0 to 2 index Log::counts_, so a new level needs a larger array there.
enum class LogLevel : std::uint8_t { Info, Warning, Error };

std::string_view toString(LogLevel level);

// The engine log: every line goes to each attached sink; stderr is a sink that can be turned off.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = std::uint32_t;

    static Log& get();

    SinkId addSink(Sink sink);
    void removeSink(SinkId id);
    // stderr is a flag apart from sinks_, so it has no SinkId.
    void setStderr(bool on) { stderr_ = on; }
    bool stderrOn() const { return stderr_; }

    void write(LogLevel level, std::string_view line);

    std::uint64_t count(LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }

private:
    // std::function objects cannot be compared with each other, so a sink is known by its id.
    struct Entry {
        SinkId id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    SinkId nextId_ = 1;
    bool stderr_ = true;
    std::uint64_t counts_[3] = {0, 0, 0};
};

inline void logInfo(std::string_view line) {
    Log::get().write(LogLevel::Info, line);
}
inline void logWarning(std::string_view line) {
    Log::get().write(LogLevel::Warning, line);
}
inline void logError(std::string_view line) {
    Log::get().write(LogLevel::Error, line);
}

// The pattern must be known at compile time, where C++20 checks it against the argument types. Use
// logInfo for text made at run time; braces in it are not read as fields there.
template <class... A> void logInfoF(fmt::format_string<A...> f, A&&... a) {
    logInfo(format::text(f, std::forward<A>(a)...));
}
template <class... A> void logWarningF(fmt::format_string<A...> f, A&&... a) {
    logWarning(format::text(f, std::forward<A>(a)...));
}
template <class... A> void logErrorF(fmt::format_string<A...> f, A&&... a) {
    logError(format::text(f, std::forward<A>(a)...));
}

// Records every line while alive; tests read what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    // A copy would hold the same sink id as the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Refers to the live list: clear() empties it, and new lines may move its elements.
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;       // a line equal to text
    bool containsPart(std::string_view part) const;   // a line holding part
    std::size_t countOf(std::string_view text) const; // lines equal to text
    std::size_t countLevel(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    // Declared before id_, so the list is already constructed when id_ gets its value.
    std::vector<Line> lines_;
    Log::SinkId id_;
};

} // namespace eng

// Error checks in the engine's style: log the reason and return. The reason is a format string with its
// arguments, as for logErrorF.
#define ENG_FAIL_IF(cond, ...)                                                                               \
    do {                                                                                                     \
        if (cond) {                                                                                          \
            ::eng::logErrorF(__VA_ARGS__);                                                                   \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

// For functions that return a value. `ret` and the message arguments are evaluated only when
// `cond` holds, the message first. The do/while makes the macro one statement, so it fits an
// if/else without braces.
#define ENG_FAIL_IF_V(cond, ret, ...)                                                                        \
    do {                                                                                                     \
        if (cond) {                                                                                          \
            ::eng::logErrorF(__VA_ARGS__);                                                                   \
            return ret;                                                                                      \
        }                                                                                                    \
    } while (false)
