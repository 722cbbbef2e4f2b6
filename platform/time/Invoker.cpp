#include "platform/time/Invoker.h"

#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace eng {

std::uint32_t Invoker::allocate() {
    if (!free_.empty()) {
        std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    calls_.emplace_back();
    return static_cast<std::uint32_t>(calls_.size() - 1);
}

void Invoker::release(std::uint32_t slot) {
    Call& c = calls_[slot];
    c.alive = false;
    c.target.reset(); // the name stays until the slot is taken again: a running call still reads it
    --live_;
}

void Invoker::push(std::uint32_t slot) {
    Call& c = calls_[slot];
    c.order = nextOrder_++;
    heap_.push({c.due, c.order, slot});
}

void Invoker::schedule(Component& target, std::string_view method, float delay, float period) {
    const MethodInfo* info = target.getClass().findMethod(method);
    if (!info) {
        logErrorF("{}: no method '{}' to invoke on '{}'", target.getClass().name(), method, target.name());
        return;
    }
    std::uint32_t slot = allocate();
    Call& c = calls_[slot];
    c.target = Ref<Component>(&target);
    c.method.assign(method);
    c.due = time_.time() + static_cast<double>(std::max(delay, 0.f));
    c.period = period;
    c.alive = true;
    ++live_;
    byTarget_[&target].push_back(slot);
    push(slot);
}

void Invoker::forget(const Component& target, std::uint32_t slot) {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) {
        return;
    }
    std::erase(it->second, slot); // an emptied list stays for the target's next call: no allocation
}

void Invoker::cancel(Component& target) {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) {
        return;
    }
    for (std::uint32_t slot : it->second) {
        release(slot);
    }
    byTarget_.erase(it);
}

void Invoker::cancel(Component& target, std::string_view method) {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) {
        return;
    }
    std::erase_if(it->second, [&](std::uint32_t slot) {
        if (calls_[slot].method != method) {
            return false;
        }
        release(slot);
        return true;
    });
}

bool Invoker::pending(const Component& target) const {
    auto it = byTarget_.find(&target);
    return it != byTarget_.end() && !it->second.empty();
}

bool Invoker::pending(const Component& target, std::string_view method) const {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](std::uint32_t slot) { return calls_[slot].method == method; });
}

void Invoker::runDue() {
    if (time_.timeScale() == 0.f) {
        return;
    }
    const double now = time_.time();
    const std::uint64_t passStart = nextOrder_;
    std::vector<Key>& later = later_; // scheduled during this pass: they wait for the next one
    later.clear();
    while (!heap_.empty() && heap_.top().due <= now) {
        Key top = heap_.top();
        heap_.pop();
        if (!calls_[top.slot].alive) {
            free_.push_back(top.slot);
            continue;
        }
        if (top.order >= passStart) {
            later.push_back(top);
            continue;
        }
        Call& call = calls_[top.slot];
        Ref<Component> target = call.target;
        // The name is read in place: a released slot keeps it, and goes back to the free list only after
        // the call, so nothing scheduled meanwhile writes over it (the slots never move).
        const std::string_view method = call.method;
        const bool repeats = call.period > 0.f;
        if (repeats) {
            call.due += static_cast<double>(call.period);
            push(top.slot);
        } else {
            if (target) {
                forget(*target, top.slot);
            }
            release(top.slot);
        }
        if (target) {
            target->callMethod(method);
        }
        if (!repeats) {
            free_.push_back(top.slot);
        }
    }
    for (const Key& k : later) {
        heap_.push(k);
    }
}

} // namespace eng
