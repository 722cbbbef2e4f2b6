/*
 * Passes log lines from one shared Log to stderr and the attached sinks. write counts the line,
 * prints it if stderr is on, then calls the sinks in the order they were attached. LogCapture is a
 * sink bound to an object's lifetime: it attaches on construction, detaches on destruction and
 * answers queries from its own copies.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

std::string_view toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

Log& Log::get() {
    static Log log;
    return log;
}

Log::SinkId Log::addSink(Sink sink) {
    SinkId id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(SinkId id) {
    // An id that is not attached is ignored.
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::write(LogLevel level, std::string_view line) {
    ++counts_[static_cast<std::size_t>(level)];
    if (stderr_) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision, which printf takes as an int.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()), toString(level).data(),
                     static_cast<int>(line.size()), line.data());
    }
    // A sink may attach or detach another while we deliver: iterate a copy.
    auto sinks = sinks_;
    // Because of the copy, a sink added during delivery first sees the next line, and one removed
    // during delivery still gets this one.
    for (auto& e : sinks) {
        e.sink(level, line);
    }
}

LogCapture::LogCapture() {
    id_ = Log::get().addSink([this](LogLevel level, std::string_view text) {
        // The text is copied because the view need not outlive the write call.
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::get().removeSink(id_); }

bool LogCapture::contains(std::string_view text) const { return countOf(text) > 0; }

bool LogCapture::containsPart(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [part](const Line& l) { return l.text.find(part) != std::string::npos; });
}

std::size_t LogCapture::countOf(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [text](const Line& l) { return l.text == text; }));
}

std::size_t LogCapture::countLevel(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [level](const Line& l) { return l.level == level; }));
}

} // namespace eng
