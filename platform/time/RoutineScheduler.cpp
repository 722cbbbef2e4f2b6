/*
 * Keeps the started routines in start order and resumes each one when its wait is over. start runs
 * a routine to its first wait; resume then copies that wait into the entry, and on later frames
 * resumeDue asks ready whether it is met. Stopping only marks a routine that is currently running,
 * and its frame is destroyed once control has come back out of it. passDepth_ counts the passes
 * under way, and compact removes finished entries only when it is zero.
 */
#include "platform/time/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace eng {

// Returning from here takes the coroutine to its final suspension, so resume sees done() and
// finishes the entry.
void Routine::promise_type::unhandled_exception() {
    logError("Routine: an exception left a routine; it stops");
}

// Coroutine handles do not free their frames, so those still held are destroyed here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->handle) {
            e->handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
    ENG_FAIL_IF_V(!routine.valid(), {}, "RoutineScheduler: an empty routine cannot start");
    std::unique_ptr<Entry> e;
    if (spare_.empty()) {
        e = std::make_unique<Entry>();
    } else {
        e = std::move(spare_.back());
        spare_.pop_back();
        e->kind = WaitRequest::Kind::NextFrame; // the name keeps its storage for the next one
        e->due = 0.0;
        e->frame = 0;
        e->running = false;
        e->finished = false;
    }
    // A reused entry gets a new id, so an old handle never matches the routine that now occupies
    // it. Ids start at 1, leaving 0 for "none".
    e->id = nextId_++;
    e->owner = &owner;
    e->name.assign(name);
    e->handle = routine.release();
    RoutineHandle h{e->id};
    ++owner.schedule_.routines;
    entries_.push_back(std::move(e));
    ++passDepth_;
    // The routine may already be over when this returns; the handle then simply reads as not
    // running.
    resume(entries_.size() - 1);
    --passDepth_;
    compact();
    return h;
}

bool RoutineScheduler::ready(Entry& e) {
    // The frame check keeps a routine that began its wait in this frame from resuming before the
    // next one, even for a wait of 0 seconds.
    if (e.finished || e.running || time_.frameCount() <= e.frame) {
        return false;
    }
    switch (e.kind) {
    case WaitRequest::Kind::NextFrame:
        return true;
    case WaitRequest::Kind::ScaledSeconds:
        return time_.time() >= e.due;
    case WaitRequest::Kind::RealSeconds:
        return time_.unscaledTime() >= e.due;
    case WaitRequest::Kind::Until: {
        auto& until = e.handle.promise().wait.until;
        if (!until) {
            return true;
        }
        // The condition may stop its own routine (hide the object): keep its frame alive until it returns.
        e.running = true;
        bool met = until();
        e.running = false;
        if (e.finished) {
            finish(e);
            return false;
        }
        return met;
    }
    }
    return true;
}

void RoutineScheduler::resume(std::size_t index) {
    // Held by plain pointer, because a start inside the routine can reallocate the vector.
    Entry* e = entries_[index].get();
    e->running = true;
    e->handle.resume();
    // Entries may have grown while it ran; the entry itself is heap-held and stays put.
    e->running = false;
    // If the routine stopped itself, finish was already called while it ran; this second call
    // destroys the frame.
    if (e->finished || e->handle.done()) {
        finish(*e);
        return;
    }
    const WaitRequest& w = e->handle.promise().wait;
    e->kind = w.kind;
    e->frame = time_.frameCount();
    if (w.kind == WaitRequest::Kind::ScaledSeconds) {
        // A wait of 2 seconds begun at time 5 is due at 7.
        e->due = time_.time() + w.seconds;
    } else if (w.kind == WaitRequest::Kind::RealSeconds) {
        e->due = time_.unscaledTime() + w.seconds;
    }
}

// May be called twice for one entry: the owner's count drops only the first time, and the frame
// goes as soon as the routine is not running.
void RoutineScheduler::finish(Entry& e) {
    if (!e.finished) {
        e.finished = true;
        --e.owner->schedule_.routines; // owners stop their routines before they are freed
    }
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id && !e->finished) {
            finish(*e);
        }
    }
    compact();
}

void RoutineScheduler::stop(const Component& owner, std::string_view name) {
    if (owner.schedule_.routines == 0) {
        return;
    }
    for (auto& e : entries_) {
        if (e->owner == &owner && e->name == name && !e->finished) {
            finish(*e);
        }
    }
    compact();
}

void RoutineScheduler::stopAll(const Component& owner) {
    // Hides and destroys call this for every component: most have no routine.
    if (owner.schedule_.routines == 0) {
        return;
    }
    for (auto& e : entries_) {
        if (e->owner == &owner && !e->finished) {
            finish(*e);
        }
    }
    compact();
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->finished; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::resumeDue() {
    ++passDepth_;
    // Routines started during the pass land beyond n; start has already run them to their first
    // wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (ready(*entries_[i])) {
            resume(i);
        }
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::compact() {
    // Entries are only erased outside any resume, so indexes held by a running pass stay valid.
    if (passDepth_ > 0) {
        return;
    }
    // Closes the gaps without changing the order: with A, B, C and B finished, C moves to index 1,
    // B goes to the spares and the size becomes 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<Entry>& e = entries_[i];
        if (!e->finished || e->running) {
            if (kept != i) {
                entries_[kept] = std::move(e);
            }
            ++kept;
            continue;
        }
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
        spare_.push_back(std::move(e));
    }
    entries_.resize(kept);
}

} // namespace eng
