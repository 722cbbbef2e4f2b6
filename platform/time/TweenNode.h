#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/time/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class TweenSystem;

// How a tween repeats: from the start again, back and forth, or each loop going on from where the last ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

namespace detail {

struct TweenNode;

// One entry of a sequence's timeline: a nested tween, a callback, or nothing (an interval only moves the
// end).
struct SequenceItem {
    double at = 0.0;   // start on the sequence's timeline
    double span = 0.0; // the nested tween's delay and loops
    std::shared_ptr<TweenNode> tween;
    std::function<void()> call;
    bool done = false; // passed in the current loop of the sequence
};

// The state of one tween or sequence. The system owns it; handles hold it weakly, so they read inactive once
// the tween is gone. Positions are seconds on the tween's own clock, delay included.
struct TweenNode : std::enable_shared_from_this<TweenNode> {
    TweenSystem* system = nullptr;
    TweenNode* parent = nullptr;  // the sequence it is nested in
    std::uint64_t id = 0;         // creation order
    std::uint64_t clockFrame = 0; // frame its clock started in; that frame's pass adds no time

    // Settings.
    float delay = 0.f;
    float duration = 0.f;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool autoKill = true;
    Ref<Object> target;
    Ref<Object> owner;
    bool hasTarget = false;
    bool hasOwner = false;

    // What it animates: capture reads the start value, apply writes the value for an eased progress and loop.
    std::function<void()> capture;
    std::function<void(float eased, int loop)> apply;
    std::function<void()> call; // a delayed call's body, run when it starts

    // Sequence timeline.
    bool isSequence = false;
    std::vector<SequenceItem> items;
    double span = 0.0;      // length of one loop of the sequence
    double lastStart = 0.0; // where the last added entry starts: joins start there

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Run state.
    double elapsed = 0.0;
    int loop = 0;          // current loop
    std::uint32_t run = 0; // bumped by each rewind, so a pass that a callback restarted stops there
    bool started = false;
    bool paused = false;
    bool completed = false;
    bool killed = false;

    // Waiting out its delay away from the pass (see TweenSystem): its clock's reading and its elapsed time
    // then.
    bool asleep = false;
    bool listed = false; // in the system's pass list or on its way there
    std::uint32_t sleepSerial = 0;
    double sleptAt = 0.0;
    double elapsedAtSleep = 0.0;

    double loopDuration() const { return isSequence ? span : static_cast<double>(duration); }
    double total() const; // delay and every loop; infinite without end
    bool dead() const { return killed || (parent && parent->dead()); }
    bool targetsAlive() const { return (!hasTarget || target) && (!hasOwner || owner); }
};

// Moves a tween forward to position t, running its callbacks (and those of what it holds) on the way.
void advance(TweenNode& n, double t);
// Sets the values for position t without any callback (rewinds, backward legs of sequences).
void seek(TweenNode& n, double t);
// Back to the start: values of position 0 and a fresh run state; start values and onStart stay taken.
void rewind(TweenNode& n);
// Runs to the end at once (an endless tween ends its current loop); onComplete runs.
void finishNow(TweenNode& n);

} // namespace detail
} // namespace eng
