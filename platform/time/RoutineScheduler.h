#pragma once

#include "platform/time/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Time;

// Runs routines: each resumes when its wait is over, never twice in one frame; those due together resume in
// the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait inside the call.
    RoutineHandle start(Component& owner, Routine routine, std::string_view name);
    void stop(RoutineHandle handle);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool running(RoutineHandle handle) const;
    std::size_t count() const;

    void resumeDue();

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::string name;
        Routine::Handle handle;
        WaitRequest::Kind kind = WaitRequest::Kind::NextFrame;
        double due = 0.0;
        std::uint64_t frame = 0;
        bool running = false;
        bool finished = false;
    };

    bool ready(Entry& e);
    void resume(std::size_t index);
    void finish(Entry& e);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_; // finished entries, taken again by the next start
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

} // namespace eng
