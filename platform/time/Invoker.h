#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class Time;

// Delayed calls by method name on scaled time. A min-heap keyed by (due, order), so a frame costs O(due
// calls), not O(pending). Cancelled calls are dropped lazily when they reach the top.
class Invoker {
public:
    explicit Invoker(const Time& time);

    void schedule(Component& target, std::string_view method, float delay, float period);
    void cancel(Component& target);
    void cancel(Component& target, std::string_view method);
    bool pending(const Component& target) const;
    bool pending(const Component& target, std::string_view method) const;

    // Runs the due calls; held while the time scale is 0; calls scheduled during the pass wait for the next
    // one.
    void runDue();

private:
    struct Call {
        Ref<Component> target;
        std::string_view method; // the name in its class's table, which outlives every call
        double due = 0.0;
        float period = -1.f;
        std::uint64_t order = 0;
        bool alive = false;
        // The target's other pending calls, a list through the slots headed on the target itself.
        std::uint32_t prevOfTarget = kNone;
        std::uint32_t nextOfTarget = kNone;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Key {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    std::uint32_t allocate();
    void pushKey(const Key& k);
    Key popKey();
    void release(std::uint32_t slot);
    void push(std::uint32_t slot);
    void link(Component& target, std::uint32_t slot);
    void unlink(Component& target, std::uint32_t slot);

    const Time& time_;
    std::deque<Call> calls_; // a slot keeps its place while calls are added
    std::vector<Key> later_; // scratch of one pass
    std::vector<std::uint32_t> free_;
    std::vector<Key> heap_; // a min-heap by std::push_heap and std::pop_heap, so its room can be kept
    std::uint64_t nextOrder_ = 1;
    std::size_t live_ = 0;
};

} // namespace eng
