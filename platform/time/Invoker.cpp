/*
 * Runs component methods by name once their delay on scaled time has passed. A call's slot is tied
 * into two structures: a key in the heap decides when it runs, and a linked list headed on the
 * target finds it for cancelling and pending checks. schedule fills a slot and enters it in both;
 * runDue pops the due keys and makes the calls. A cancelled call leaves the list at once, but its
 * slot is reused only after its key has been popped.
 */
#include "platform/time/Invoker.h"

#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <functional>

namespace eng {

namespace {
// Slots made with the invoker, so a level's calls never grow the table in play.
constexpr std::uint32_t kFirstSlots = 512;
} // namespace

Invoker::Invoker(const Time& time) : time_(time) {
    for (std::uint32_t i = 0; i < kFirstSlots; ++i) {
        calls_.emplace_back();
    }
    free_.reserve(kFirstSlots);
    for (std::uint32_t i = kFirstSlots; i-- > 0;) {
        free_.push_back(i); // taken from the back: slot 0 first
    }
    heap_.reserve(kFirstSlots);
    later_.reserve(kFirstSlots);
}

std::uint32_t Invoker::allocate() {
    if (!free_.empty()) {
        std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    calls_.emplace_back();
    // Each slot is at most once in the heap, the pass's list and the free list: they grow with the table.
    free_.reserve(calls_.size());
    heap_.reserve(calls_.size());
    later_.reserve(calls_.size());
    return static_cast<std::uint32_t>(calls_.size() - 1);
}

// std::greater turns the standard max-heap into a min-heap, so the front is the earliest due.
// popKey must use the same comparison.
void Invoker::pushKey(const Key& k) {
    heap_.push_back(k);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<Key>());
}

Invoker::Key Invoker::popKey() {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<Key>());
    const Key k = heap_.back();
    heap_.pop_back();
    return k;
}

// Marks the call dead without freeing its slot: a key may still name the slot, and reusing it now
// would let that old key fire the new call.
void Invoker::release(std::uint32_t slot) {
    Call& c = calls_[slot];
    c.alive = false;
    c.target.reset();
    --live_;
}

void Invoker::push(std::uint32_t slot) {
    Call& c = calls_[slot];
    // A new number on every push makes calls with equal due times run in push order, and lets
    // runDue recognise what was pushed during its pass.
    c.order = nextOrder_++;
    pushKey({c.due, c.order, slot});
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
    // Keeps the class table's name, since the caller's view may not live until the call.
    c.method = info->name;
    // At time 10 a delay of 0.5 gives due 10.5; a negative delay counts as 0.
    c.due = time_.time() + static_cast<double>(std::max(delay, 0.f));
    c.period = period;
    c.alive = true;
    ++live_;
    link(target, slot);
    push(slot);
}

void Invoker::link(Component& target, std::uint32_t slot) {
    Call& c = calls_[slot];
    c.prevOfTarget = kNone;
    c.nextOfTarget = target.schedule_.firstCall;
    if (c.nextOfTarget != kNone) {
        calls_[c.nextOfTarget].prevOfTarget = slot;
    }
    target.schedule_.firstCall = slot;
}

void Invoker::unlink(Component& target, std::uint32_t slot) {
    Call& c = calls_[slot];
    if (c.prevOfTarget != kNone) {
        calls_[c.prevOfTarget].nextOfTarget = c.nextOfTarget;
    } else {
        target.schedule_.firstCall = c.nextOfTarget;
    }
    if (c.nextOfTarget != kNone) {
        calls_[c.nextOfTarget].prevOfTarget = c.prevOfTarget;
    }
    c.prevOfTarget = kNone;
    c.nextOfTarget = kNone;
}

void Invoker::cancel(Component& target) {
    for (std::uint32_t slot = target.schedule_.firstCall; slot != kNone;) {
        const std::uint32_t next = calls_[slot].nextOfTarget;
        calls_[slot].prevOfTarget = kNone;
        calls_[slot].nextOfTarget = kNone;
        release(slot);
        slot = next;
    }
    target.schedule_.firstCall = kNone;
}

void Invoker::cancel(Component& target, std::string_view method) {
    for (std::uint32_t slot = target.schedule_.firstCall; slot != kNone;) {
        // Read before unlink, which resets the slot's links.
        const std::uint32_t next = calls_[slot].nextOfTarget;
        if (calls_[slot].method == method) {
            unlink(target, slot);
            release(slot);
        }
        slot = next;
    }
}

bool Invoker::pending(const Component& target) const {
    return target.schedule_.firstCall != kNone;
}

bool Invoker::pending(const Component& target, std::string_view method) const {
    for (std::uint32_t slot = target.schedule_.firstCall; slot != kNone; slot = calls_[slot].nextOfTarget) {
        if (calls_[slot].method == method) {
            return true;
        }
    }
    return false;
}

void Invoker::runDue() {
    if (time_.timeScale() == 0.f) {
        return;
    }
    const double now = time_.time();
    const std::uint64_t passStart = nextOrder_;
    std::vector<Key>& later = later_; // scheduled during this pass: they wait for the next one
    later.clear();
    while (!heap_.empty() && heap_.front().due <= now) {
        const Key top = popKey();
        if (!calls_[top.slot].alive) {
            free_.push_back(top.slot);
            continue;
        }
        // A repeating call comes back here too, so it runs at most once a pass. With period 1, due
        // 1.0 and now 3.0, it runs, is pushed again for 2.0, and that key waits for the next pass.
        if (top.order >= passStart) {
            later.push_back(top);
            continue;
        }
        Call& call = calls_[top.slot];
        Ref<Component> target = call.target;
        // A released slot goes back to the free list only after the call, so nothing scheduled meanwhile
        // takes it while it runs.
        const std::string_view method = call.method;
        const bool repeats = call.period > 0.f;
        if (repeats) {
            call.due += static_cast<double>(call.period);
            push(top.slot);
        } else {
            // Off the list before the call, so the method sees itself as no longer pending, may
            // schedule itself again, and a cancel from inside cannot release this slot twice.
            if (target) {
                unlink(*target, top.slot);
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
    // Put back only after the loop; pushed earlier, a key already due would be popped again
    // without end.
    for (const Key& k : later) {
        pushKey(k);
    }
}

} // namespace eng
