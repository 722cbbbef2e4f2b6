#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Time;

// Delayed calls by method name on scaled time. A min-heap keyed by (due, order), so a frame costs O(due
// calls), not O(pending). Cancelled calls are dropped lazily when they reach the top.
class Invoker {
public:
    explicit Invoker(const Time& time) : time_(time) {}

    void schedule(Component& target, std::string_view method, float delay, float period);
    void cancel(Component& target);
    void cancel(Component& target, std::string_view method);
    bool pending(const Component& target) const;
    bool pending(const Component& target, std::string_view method) const;
    std::size_t pendingCount() const { return live_; }

    // Runs the due calls; held while the time scale is 0; calls scheduled during the pass wait for the next
    // one.
    void runDue();

private:
    struct Call {
        Ref<Component> target;
        std::string method;
        double due = 0.0;
        float period = -1.f;
        std::uint64_t order = 0;
        bool alive = false;
    };
    struct Key {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    std::uint32_t allocate();
    void release(std::uint32_t slot);
    void push(std::uint32_t slot);
    void forget(const Component& target, std::uint32_t slot);

    const Time& time_;
    std::deque<Call> calls_; // a slot keeps its place while calls are added
    std::vector<Key> later_; // scratch of one pass
    std::vector<std::uint32_t> free_;
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> heap_;
    std::unordered_map<const Component*, std::vector<std::uint32_t>> byTarget_;
    std::uint64_t nextOrder_ = 1;
    std::size_t live_ = 0;
};

} // namespace eng
