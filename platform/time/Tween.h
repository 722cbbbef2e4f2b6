#pragma once

#include "platform/time/TweenNode.h"

#include <functional>
#include <memory>

namespace eng {

// Handle to a tween, a sequence or a delayed call made by the TweenSystem. Weak: once the tween is over
// (completed, killed, or gone with its owner) every call is a no-op and isActive() reads false, so game code
// may keep handles in fields. The setters return the handle for chaining:
//     tw.moveY(t, 2.f, 0.5f).setEase(Ease::OutBack).setDelay(0.2f).onComplete([this] { landed(); });
// Timing settings (delay, loops, clock) are taken when the tween is added to a sequence; the sequence then
// decides.
class Tween {
public:
    Tween() = default;

    // Not over yet (a completed tween with auto-kill off stays active until killed).
    bool isActive() const;
    // Active, not paused and not completed (also while waiting out its delay).
    bool isPlaying() const;
    bool isComplete() const;
    // Seconds on its clock since it was made or restarted, delay included.
    double elapsed() const;
    // One loop, without the delay.
    double duration() const;
    int completedLoops() const;

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // count -1 repeats without end; 0 and 1 both play once.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // true: real time, ignoring the time scale; false (default): scaled time, held while the time scale is 0.
    Tween& setUpdate(bool realTime);
    // The tween dies, without any callback, once its owner is destroyed.
    Tween& setOwner(Ref<Object> owner);
    // Off: a completed tween stays (at its end, inactive) so it can be restarted; it is killed only on
    // request.
    Tween& setAutoKill(bool autoKill);

    Tween& onStart(std::function<void()> fn);        // once, after the delay
    Tween& onUpdate(std::function<void()> fn);       // each pass that moved it
    Tween& onStepComplete(std::function<void()> fn); // each finished loop
    Tween& onComplete(std::function<void()> fn);
    Tween& onKill(std::function<void()> fn); // when it goes, completed or killed (not with its owner)

    // Ends it now; with complete, it first jumps to its end and runs onComplete.
    void kill(bool complete = false);
    // Jumps to the end (an endless tween ends its current loop) and runs onComplete.
    void complete();
    void pause();
    void play();
    // Back to the start values and the start of the delay, playing.
    void restart();

    bool operator==(const Tween& o) const { return node() == o.node(); }

protected:
    friend class TweenSystem;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    detail::TweenNode* node() const;
    // The node when it may still change its timing (alive, not inside a sequence), else logs why not.
    detail::TweenNode* timingNode(const char* what) const;
    Tween& setCallback(std::function<void()> detail::TweenNode::*slot, std::function<void()> fn);

    std::weak_ptr<detail::TweenNode> node_;
};

// A timeline of tweens, intervals and callbacks, played as one tween. Entries go in before it starts; a tween
// added to a sequence is driven by it from then on (kill, pause and timing go through the sequence).
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& append(Tween tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    // Starting together with the entry added last (tween, interval or callback).
    Sequence& join(Tween tween);
    // At a given time of the timeline; the end moves out if it reaches further.
    Sequence& insert(float at, Tween tween);
    Sequence& insertCallback(float at, std::function<void()> fn);
    // Moves everything later by the interval.
    Sequence& prependInterval(float seconds);

private:
    friend class TweenSystem;
    using Tween::Tween;

    detail::TweenNode* openSequence(const char* what) const;
    void addItem(detail::TweenNode& seq, double at, Tween tween, std::function<void()> call,
                 const char* what);
};

} // namespace eng
