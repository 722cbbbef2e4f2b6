/*
 * Lets game code steer tweens through weak handles and fill sequences. A call looks up the node
 * and does nothing if it is gone; calls that touch timing go through timingNode, which also
 * refuses nodes inside a sequence, while ease, owner and callbacks can still be set there. Calls
 * that shift the clock or the delay first have the system wake a sleeping node, so its elapsed
 * time is up to date. Sequences grow a sorted timeline: openSequence checks that entries may still
 * be added, addItem places them, and span and lastStart mark where append and join go next.
 */
#include "platform/time/Tween.h"

#include "platform/log/Log.h"
#include "platform/time/TweenSystem.h"

#include <algorithm>

namespace eng {

using detail::TweenNode;

namespace {

// The node is over for its handles: killed, inside a killed sequence, or its owner or target is gone.
bool over(const TweenNode* n) {
    return !n || n->dead() || !n->targetsAlive();
}

} // namespace

TweenNode* Tween::node() const {
    // The temporary shared_ptr is gone on return, so the raw pointer is good only while the system
    // or a sequence still owns the node. Use it within the call and don't store it.
    return node_.lock().get();
}

TweenNode* Tween::timingNode(const char* what) const {
    TweenNode* n = node();
    if (over(n)) {
        return nullptr;
    }
    if (n->parent) {
        logWarningF("Tween: {} of a tween inside a sequence ignored; the sequence drives it", what);
        return nullptr;
    }
    return n;
}

bool Tween::isActive() const {
    return !over(node());
}

bool Tween::isPlaying() const {
    const TweenNode* n = node();
    return !over(n) && !n->paused && !n->completed;
}

bool Tween::isComplete() const {
    const TweenNode* n = node();
    return n && n->completed;
}

double Tween::elapsed() const {
    const TweenNode* n = node();
    return n ? n->system->elapsedOf(*n) : 0.0;
}

double Tween::duration() const {
    const TweenNode* n = node();
    return n ? n->loopDuration() : 0.0;
}

int Tween::completedLoops() const {
    const TweenNode* n = node();
    if (!n) {
        return 0;
    }
    // loop is the index of the current loop, so it equals the number finished: in the third loop
    // it is 2. It stays at the last index on completion, hence the separate case.
    return n->completed ? std::max(n->loops, 1) : n->loop;
}

Tween& Tween::setEase(Ease ease) {
    if (TweenNode* n = node()) {
        n->ease = ease;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    TweenNode* n = timingNode("setDelay");
    if (!n) {
        return *this;
    }
    // Positions are counted with the delay subtracted, so changing it on a running tween would
    // make its value jump.
    if (n->started) {
        logWarning("Tween: setDelay after the tween started ignored");
        return *this;
    }
    if (seconds < 0.f) {
        logWarningF("Tween: negative delay {} taken as 0", seconds);
    }
    // A sleeper's wake time was worked out from the old delay; waking it leaves that entry behind
    // and brings elapsed up to date.
    n->system->awaken(*n);
    n->delay = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    TweenNode* n = timingNode("setLoops");
    if (!n) {
        return *this;
    }
    // A sequence's length is what it holds so far, so endless loops must be set after filling it.
    if (count < 0 && n->loopDuration() <= 0.0) {
        logWarning("Tween: endless loops of a tween without length play once");
        count = 1;
    }
    if (type == LoopType::Incremental && n->isSequence) {
        logWarning("Tween: incremental loops of a sequence play as restart loops");
        type = LoopType::Restart;
    }
    n->loops = count < 0 ? -1 : std::max(count, 1);
    n->loopType = type;
    return *this;
}

Tween& Tween::setUpdate(bool realTime) {
    if (TweenNode* n = timingNode("setUpdate")) {
        n->system->awaken(*n); // the time slept was on the old clock
        n->realTime = realTime;
    }
    return *this;
}

Tween& Tween::setOwner(Ref<Object> owner) {
    if (TweenNode* n = node()) {
        n->owner = std::move(owner);
        // Tells a tween that never had an owner from one whose owner is gone. Passing an empty
        // handle sets it too, and the tween then counts as over at once.
        n->hasOwner = true;
    }
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    if (TweenNode* n = timingNode("setAutoKill")) {
        n->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::setCallback(std::function<void()> TweenNode::*slot, std::function<void()> fn) {
    if (TweenNode* n = node()) {
        // One slot per event: a second function replaces the first.
        n->*slot = std::move(fn);
    }
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    return setCallback(&TweenNode::onStart, std::move(fn));
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    return setCallback(&TweenNode::onUpdate, std::move(fn));
}
Tween& Tween::onStepComplete(std::function<void()> fn) {
    return setCallback(&TweenNode::onStepComplete, std::move(fn));
}
Tween& Tween::onComplete(std::function<void()> fn) {
    return setCallback(&TweenNode::onComplete, std::move(fn));
}
Tween& Tween::onKill(std::function<void()> fn) {
    return setCallback(&TweenNode::onKill, std::move(fn));
}

void Tween::kill(bool complete) {
    TweenNode* n = timingNode("kill");
    if (!n) {
        return;
    }
    n->system->awaken(*n);
    if (complete) {
        detail::finishNow(*n);
    }
    // If onComplete already killed the tween, this returns at once, so onKill runs only once.
    n->system->retire(*n);
}

void Tween::complete() {
    TweenNode* n = timingNode("complete");
    if (!n) {
        return;
    }
    n->system->awaken(*n);
    detail::finishNow(*n);
    // A callback may have restarted the tween, which clears completed; it must then live on.
    if (n->completed && n->autoKill) {
        n->system->retire(*n);
    }
}

void Tween::pause() {
    if (TweenNode* n = timingNode("pause")) {
        n->system->awaken(*n); // a paused tween keeps its clock still, which a sleeping one cannot
        n->paused = true;
    }
}

void Tween::play() {
    if (TweenNode* n = timingNode("play")) {
        n->paused = false;
    }
}

void Tween::restart() {
    TweenNode* n = timingNode("restart");
    if (!n) {
        return;
    }
    n->system->awaken(*n);
    detail::rewind(*n);
    n->paused = false;
    // This frame's pass then adds no time, so the tween begins at 0 and not one delta in.
    n->clockFrame = n->system->frameNumber();
}

// ---------------------------------------------------------------- sequences

TweenNode* Sequence::openSequence(const char* what) const {
    TweenNode* n = node();
    if (over(n)) {
        return nullptr;
    }
    if (n->started || n->elapsed > 0.0) {
        logWarningF("Sequence: {} after the sequence started ignored", what);
        return nullptr;
    }
    // The outer sequence took this one's total length when it was added, so later entries would
    // not fit the span reserved for it.
    if (n->parent) {
        logWarningF("Sequence: {} to a sequence inside another ignored; fill it before adding it", what);
        return nullptr;
    }
    return n;
}

void Sequence::addItem(TweenNode& seq, double at, Tween tween, std::function<void()> call, const char* what) {
    detail::SequenceItem item;
    item.at = std::max(at, 0.0);
    item.call = std::move(call);
    // Without a function the entry must be a tween. An empty callback lands here with an empty
    // handle and is refused with the warning.
    if (!item.call) {
        std::shared_ptr<TweenNode> t = tween.node_.lock();
        if (over(t.get())) {
            logWarningF("Sequence: {} of a tween that is no longer active ignored", what);
            return;
        }
        // An endless tween has an infinite total, which would push the end of the timeline out of
        // reach. A sequence holding itself would make dead() follow parent forever; longer cycles
        // can't form, because openSequence refuses a nested sequence.
        if (t.get() == &seq || t->parent || t->started || t->elapsed > 0.0 || t->loops < 0) {
            logWarningF(
                "Sequence: {} ignored: the tween is this sequence, already in one, started or endless", what);
            return;
        }
        // From here the system's pass skips the node and drops it from its list; the item's
        // shared_ptr keeps it alive.
        t->parent = &seq;
        item.span = t->total();
        item.tween = std::move(t);
    }
    // Appending 1 s and then 2 s gives starts 0 and 1 and span 3; joining 4 s starts at 1 too and
    // moves span to 5.
    seq.lastStart = item.at;
    seq.span = std::max(seq.span, item.at + item.span);
    // Kept in start order; entries at the same time run in the order they were added.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                [](double a, const detail::SequenceItem& b) { return a < b.at; });
    seq.items.insert(pos, std::move(item));
}

Sequence& Sequence::append(Tween tween) {
    if (TweenNode* s = openSequence("append")) {
        addItem(*s, s->span, std::move(tween), {}, "append");
    }
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenNode* s = openSequence("appendInterval")) {
        // No item is stored for an interval; moving lastStart lets a following join start together
        // with it.
        s->lastStart = s->span;
        s->span += static_cast<double>(std::max(seconds, 0.f));
    }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenNode* s = openSequence("appendCallback")) {
        addItem(*s, s->span, {}, std::move(fn), "appendCallback");
    }
    return *this;
}

Sequence& Sequence::join(Tween tween) {
    if (TweenNode* s = openSequence("join")) {
        addItem(*s, s->lastStart, std::move(tween), {}, "join");
    }
    return *this;
}

Sequence& Sequence::insert(float at, Tween tween) {
    if (TweenNode* s = openSequence("insert")) {
        addItem(*s, static_cast<double>(at), std::move(tween), {}, "insert");
    }
    return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    if (TweenNode* s = openSequence("insertCallback")) {
        addItem(*s, static_cast<double>(at), {}, std::move(fn), "insertCallback");
    }
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    TweenNode* s = openSequence("prependInterval");
    if (!s) {
        return *this;
    }
    const double d = static_cast<double>(std::max(seconds, 0.f));
    // Shifting each start by the same amount keeps the items sorted.
    for (detail::SequenceItem& item : s->items) {
        item.at += d;
    }
    s->span += d;
    s->lastStart = 0.0;
    return *this;
}

} // namespace eng
