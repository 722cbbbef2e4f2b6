#include "platform/time/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::detail {

namespace {

// Float deltas summed into doubles land a hair short of round numbers; this much short still counts as there.
constexpr double kEps = 1e-6;

// Where a position falls: which loop, how far into it, and whether the tween is over.
struct Spot {
    int loop = 0;
    double in = 0.0;
    bool done = false;
};

Spot locate(const TweenNode& n, double t) {
    const double length = n.loopDuration();
    const double local = std::max(t - static_cast<double>(n.delay), 0.0);
    if (length <= kEps) {
        return {std::max(n.loops, 1) - 1, length, true};
    }
    const bool endless = n.loops < 0;
    if (!endless && local + kEps >= length * n.loops) {
        return {n.loops - 1, length, true};
    }
    const int loop = static_cast<int>(std::floor((local + kEps) / length));
    return {loop, std::clamp(local - loop * length, 0.0, length), false};
}

// Copied first: a callback may replace itself while it runs.
void fire(const TweenNode& n, const std::function<void()>& fn) {
    if (fn && !n.dead()) {
        std::function<void()> f = fn;
        f();
    }
}

double warp(const TweenNode& seq, double in) {
    if (seq.ease == Ease::Linear || seq.span <= 0.0) {
        return in;
    }
    return static_cast<double>(evaluateEase(seq.ease, static_cast<float>(in / seq.span))) * seq.span;
}

// Items not reached yet show their start, the others their state at p; later items first so earlier ones that
// touch the same value end up on top.
void seekItems(TweenNode& seq, double p) {
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
        if (it->tween && it->at > p + kEps) {
            seek(*it->tween, 0.0);
        }
    }
    for (SequenceItem& it : seq.items) {
        if (it.tween && it.at <= p + kEps) {
            seek(*it.tween, std::clamp(p - it.at, 0.0, it.span));
        }
    }
}

void forwardItems(TweenNode& seq, double p) {
    for (SequenceItem& it : seq.items) {
        if (it.done || p + kEps < it.at) {
            continue;
        }
        const double local = std::clamp(p - it.at, 0.0, it.span);
        it.done = local + kEps >= it.span;
        if (it.tween && it.tween->targetsAlive()) {
            advance(*it.tween, local);
        } else if (it.call) {
            fire(seq, it.call);
        }
        if (seq.dead()) {
            return;
        }
    }
}

void resetRun(TweenNode& n);

void resetItems(TweenNode& seq) {
    for (SequenceItem& it : seq.items) {
        it.done = false;
        if (it.tween) {
            resetRun(*it.tween);
        }
    }
}

void resetRun(TweenNode& n) {
    n.loop = 0;
    n.completed = false;
    resetItems(n);
}

void applyLoop(TweenNode& n, int loop, double in, bool withCallbacks) {
    const bool backward = n.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (n.isSequence) {
        const double p = warp(n, in);
        if (backward) {
            seekItems(n, n.span - p);
        } else if (withCallbacks) {
            forwardItems(n, p);
        } else {
            seekItems(n, p);
        }
        return;
    }
    if (!n.apply) {
        return;
    }
    float t = n.duration > 0.f ? static_cast<float>(in / static_cast<double>(n.duration)) : 1.f;
    if (backward) {
        t = 1.f - t;
    }
    n.apply(evaluateEase(n.ease, t), n.loopType == LoopType::Incremental ? loop : 0);
}

// A sequence going into another loop: a restart rewinds what it holds, a yoyo turning forward again only
// clears the passed marks (the backward leg already brought every value back).
void beginLoop(TweenNode& n) {
    if (!n.isSequence) {
        return;
    }
    if (n.loopType != LoopType::Yoyo) {
        seekItems(n, 0.0);
        resetItems(n);
    } else if (n.loop % 2 == 0) {
        resetItems(n);
    }
}

} // namespace

double TweenNode::total() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delay) + loopDuration() * loops;
}

void advance(TweenNode& n, double t) {
    if (n.dead() || n.completed || t + kEps < static_cast<double>(n.delay)) {
        return;
    }
    const std::uint32_t run = n.run;
    auto stopped = [&n, run] { return n.dead() || n.run != run; };
    if (!n.started) {
        n.started = true;
        if (n.capture) {
            n.capture();
        }
        fire(n, n.onStart);
        fire(n, n.call);
        if (stopped()) {
            return;
        }
    }
    const Spot spot = locate(n, t);
    while (n.loop < spot.loop) {
        applyLoop(n, n.loop, n.loopDuration(), true);
        fire(n, n.onStepComplete);
        if (stopped()) {
            return;
        }
        ++n.loop;
        beginLoop(n);
    }
    applyLoop(n, spot.loop, spot.in, true);
    fire(n, n.onUpdate);
    if (!spot.done || stopped()) {
        return;
    }
    fire(n, n.onStepComplete);
    if (stopped()) {
        return;
    }
    n.completed = true;
    fire(n, n.onComplete);
}

void seek(TweenNode& n, double t) {
    if (!n.started || !n.targetsAlive()) {
        return;
    }
    const Spot spot = locate(n, t);
    applyLoop(n, spot.loop, spot.in, false);
}

void rewind(TweenNode& n) {
    seek(n, 0.0);
    ++n.run;
    resetRun(n);
    n.elapsed = 0.0;
}

void finishNow(TweenNode& n) {
    if (n.completed || n.dead()) {
        return;
    }
    if (n.loops < 0) {
        n.loops = n.loop + 1;
    }
    n.elapsed = n.total();
    advance(n, n.elapsed);
}

} // namespace eng::detail
