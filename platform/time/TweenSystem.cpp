/*
 * Makes tween nodes and moves them forward with each tweenStep. The factories fill a node and
 * queue it in pending_; a pass merges the queue into active_, kept sorted by id, and steps its
 * tweens through detail::advance. A tween still waiting out its delay moves from that list to a
 * heap ordered by wake time, one heap per clock, and returns through wakeDue, or through awaken
 * when it is needed early. Ended tweens are only marked killed, and the end of a pass drops them,
 * so callbacks may make or kill tweens while it runs.
 */
#include "platform/time/TweenSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

using detail::TweenNode;

namespace {

// A sleeper this close to its wake time wakes (float deltas summed into doubles land a hair short).
constexpr double kWakeEps = 1e-6;

// Offset of a punch at progress t, as a fraction of the punch: 2 * vibrato + 1 half swings, each a sine bump
// smaller than the last, the backward ones scaled by elasticity. Exactly 0 at both ends.
float punchWave(float t, int vibrato, float elasticity) {
    // The ends are answered directly because the sine of a float Pi is not exactly 0, and the
    // value would finish a hair off its start.
    if (t <= 0.f || t >= 1.f) {
        return 0.f;
    }
    // With vibrato 1 there are 3 swings of height 1, 2/3 and 1/3. At t = 0.5, pos is 1.5, so i = 1
    // and the sine is at its peak: the result is -2/3 for elasticity 1 and 0 for elasticity 0.
    const int swings = 2 * std::max(vibrato, 0) + 1;
    const float pos = t * static_cast<float>(swings);
    // A t just under 1 can round pos up to swings; the cap keeps it in the last swing, where
    // amplitude is still above 0.
    const int i = std::min(static_cast<int>(pos), swings - 1);
    const float amplitude = static_cast<float>(swings - i) / static_cast<float>(swings);
    const float side = i % 2 == 0 ? 1.f : -math::clamp01(elasticity);
    return std::sin((pos - static_cast<float>(i)) * math::Pi) * amplitude * side;
}

glm::vec3 getPosition(const Transform& t) {
    return t.position();
}
void setPosition(Transform& t, glm::vec3 v) {
    t.setPosition(v);
}
glm::vec3 getLocalPosition(const Transform& t) {
    return t.localPosition();
}
void setLocalPosition(Transform& t, glm::vec3 v) {
    t.setLocalPosition(v);
}
glm::vec3 getLocalScale(const Transform& t) {
    return t.localScale();
}
void setLocalScale(Transform& t, glm::vec3 v) {
    t.setLocalScale(v);
}

// One axis of a position; the other two are read back each time, so other movers keep their share.
template <int Axis, bool Local> float getAxis(const Transform& t) {
    return (Local ? t.localPosition() : t.position())[Axis];
}
template <int Axis, bool Local> void setAxis(Transform& t, float v) {
    glm::vec3 p = Local ? t.localPosition() : t.position();
    p[Axis] = v;
    if (Local) {
        t.setLocalPosition(p);
    } else {
        t.setPosition(p);
    }
}

// The transform a tween moves, through its target handle: null once the object is gone. The closures reach it
// through their own node (which outlives them) rather than holding handles of their own.
Transform* targetOf(const TweenNode* n) {
    auto* obj = static_cast<GameObject*>(n->target.get());
    return obj ? &obj->transform() : nullptr;
}

void aimAt(TweenNode& n, Transform& t) {
    n.target = Ref<GameObject>(&t.gameObject());
    n.hasTarget = true;
}

// The node is captured as a bare pointer: a shared_ptr inside the node's own closure would keep
// the node alive for ever.
template <class V> std::function<V()> readOf(const TweenNode* n, V (*get)(const Transform&)) {
    return [n, get] {
        const Transform* t = targetOf(n);
        return t ? get(*t) : V{};
    };
}
template <class V> std::function<void(V)> writeOf(const TweenNode* n, void (*set)(Transform&, V)) {
    return [n, set](V v) {
        if (Transform* t = targetOf(n)) {
            set(*t, v);
        }
    };
}

// From the value at the start to end; each incremental loop adds one more span.
template <class V>
void animateValue(TweenNode& n, std::function<V()> get, std::function<void(V)> set, V end) {
    // Shared by both closures: capture fills it when the delay is over, and apply reads it from
    // then on. With start 2 and end 10, eased 0.5 in loop 1 of an incremental tween gives 2 + 8 *
    // 1.5 = 14; for the other loop types loop arrives as 0.
    auto start = std::make_shared<V>();
    n.capture = [start, get] { *start = get(); };
    n.apply = [start, set, end](float eased, int loop) {
        set(*start + (end - *start) * (eased + static_cast<float>(loop)));
    };
}

void animatePunch(TweenNode& n, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                  glm::vec3 punch, int vibrato, float elasticity) {
    // Replaces the default ease, as punchWave needs progress that runs evenly through its swings.
    // The loop number is ignored below, so incremental loops punch around the same start.
    n.ease = Ease::Linear;
    auto start = std::make_shared<glm::vec3>();
    n.capture = [start, get] { *start = get(); };
    n.apply = [start, set, punch, vibrato, elasticity](float eased, int) {
        set(*start + punch * punchWave(eased, vibrato, elasticity));
    };
}

} // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() = default;

std::uint64_t TweenSystem::frameNumber() const {
    return world_.time().frameCount();
}

std::shared_ptr<TweenNode> TweenSystem::make(float duration) {
    // NaN slips past the comparison, so the isfinite test is what turns it into 0.
    if (duration < 0.f || !std::isfinite(duration)) {
        logWarningF("TweenSystem: duration {} taken as 0", duration);
        duration = 0.f;
    }
    auto n = std::make_shared<TweenNode>();
    n->system = this;
    n->id = nextId_++;
    // If this frame's pass is still to come it adds no time, so a tween without a delay begins at
    // its start value rather than one delta in.
    n->clockFrame = frameNumber();
    n->duration = duration;
    n->ease = defaultEase_;
    // Set already while the node waits in pending_, so awaken does not queue it a second time.
    n->listed = true;
    pending_.push_back(n);
    return n;
}

// ---------------------------------------------------------------- the pass

void TweenSystem::tweenStep() {
    gatherIncoming();
    const Time& time = world_.time();
    const double scaled = static_cast<double>(time.deltaTime());
    const double real = static_cast<double>(time.unscaledDeltaTime());
    // At time scale 0 scaled tweens are not stepped at all, so their onUpdate stays silent too;
    // real-time ones go on.
    const bool held = time.timeScale() == 0.f;
    // Tweens made from here on wait in pending_, so this list stays as it is during the pass.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode& n = *active_[i];
        // Completed tweens stay in the list when autoKill is off, ready for a rewind to clear the
        // flag.
        if (n.dead() || n.parent || n.completed || n.asleep) {
            continue;
        }
        // Comes before the paused test, so a paused tween is dropped as well once its object is
        // gone.
        if (!n.targetsAlive()) {
            n.killed = true; // its object is gone: no callback may touch it
            continue;
        }
        if (n.paused) {
            continue;
        }
        if (!held || n.realTime) {
            stepNode(n, scaled, real);
        }
        // Only a tween that has not started may sleep, as a started one has values to write. The
        // margin matches the one in wakeDue: with less delay left than that, it would be woken
        // again at once.
        if (!n.started && !n.dead() && !n.paused && static_cast<double>(n.delay) > n.elapsed + kWakeEps) {
            sleep(n);
        }
    }
    // The predicate also keeps listed in step with membership. Erasing preserves the order by id,
    // which the merge in gatherIncoming relies on.
    std::erase_if(active_, [](const std::shared_ptr<TweenNode>& n) {
        const bool leaves = n->killed || n->parent || n->asleep;
        n->listed = !leaves;
        return leaves;
    });
    purgeSleepers();
}

void TweenSystem::stepNode(TweenNode& n, double scaled, double real) {
    if (n.clockFrame != frameNumber()) {
        n.elapsed += n.realTime ? real : scaled;
    }
    // Runs even when no time was added, so a tween without a delay starts in the first pass that
    // steps it.
    detail::advance(n, n.elapsed);
    if (n.completed && n.autoKill) {
        retire(n);
    }
}

// New, woken and due tweens join the pass list in creation order.
void TweenSystem::gatherIncoming() {
    std::vector<std::shared_ptr<TweenNode>> incoming = std::move(pending_);
    pending_.clear();
    incoming.insert(incoming.end(), woken_.begin(), woken_.end());
    woken_.clear();
    wakeDue(incoming);
    if (incoming.empty()) {
        return;
    }
    auto byId = [](const std::shared_ptr<TweenNode>& a, const std::shared_ptr<TweenNode>& b) {
        return a->id < b->id;
    };
    // active_ is already sorted by id, so sorting the newcomers and merging is enough: 3, 8 with 5
    // arriving becomes 3, 5, 8. Tweens that write the same value thus keep their creation order,
    // even after one of them has slept.
    std::sort(incoming.begin(), incoming.end(), byId);
    std::vector<std::shared_ptr<TweenNode>> merged;
    merged.reserve(active_.size() + incoming.size());
    std::merge(std::make_move_iterator(active_.begin()), std::make_move_iterator(active_.end()),
               std::make_move_iterator(incoming.begin()), std::make_move_iterator(incoming.end()),
               std::back_inserter(merged), byId);
    active_ = std::move(merged);
}

double TweenSystem::clockNow(const TweenNode& n) const {
    const Time& time = world_.time();
    return n.realTime ? time.unscaledTime() : time.time();
}

double TweenSystem::elapsedOf(const TweenNode& n) const {
    return n.asleep ? n.elapsedAtSleep + (clockNow(n) - n.sleptAt) : n.elapsed;
}

// The wake time and the choice of heap rest on delay and realTime, so neither may change on a
// sleeping tween without an awaken first. A delay of 3 with 0.5 elapsed at clock 10 wakes at 12.5.
void TweenSystem::sleep(TweenNode& n) {
    n.asleep = true;
    // The heap entry carries this serial, which sets it apart from entries left by earlier sleeps
    // of the same tween.
    ++n.sleepSerial;
    n.sleptAt = clockNow(n);
    n.elapsedAtSleep = n.elapsed;
    const double wake = n.sleptAt + (static_cast<double>(n.delay) - n.elapsed);
    std::vector<Sleeper>& heap = sleepers_[n.realTime ? 1 : 0];
    heap.push_back({wake, n.id, n.sleepSerial, n.shared_from_this()});
    // With greater the earliest wake time sits at the front, where wakeDue looks.
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

// Brings a sleeper back before its time. Its heap entry stays where it is and is counted as stale,
// since finding it would take a scan of the heap.
void TweenSystem::awaken(TweenNode& n) {
    if (!n.asleep) {
        return;
    }
    // Has to come before asleep is cleared; after that elapsedOf would return the old n.elapsed
    // and the time slept would be lost.
    n.elapsed = elapsedOf(n);
    n.clockFrame = frameNumber(); // counted up to now: this frame's pass adds nothing more
    n.asleep = false;
    ++staleSleepers_;
    // A tween that fell asleep earlier in the running pass is still in active_ and simply stays
    // there; queueing it too would put it in the list twice.
    if (!n.listed) {
        n.listed = true;
        woken_.push_back(n.shared_from_this());
    }
}

void TweenSystem::wakeDue(std::vector<std::shared_ptr<TweenNode>>& out) {
    const Time& time = world_.time();
    const double now[2] = {time.time(), time.unscaledTime()};
    for (int clock = 0; clock < 2; ++clock) {
        std::vector<Sleeper>& heap = sleepers_[clock];
        while (!heap.empty() && heap.front().wake <= now[clock] + kWakeEps) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            Sleeper s = std::move(heap.back());
            heap.pop_back();
            if (!s.valid()) {
                staleSleepers_ -= staleSleepers_ > 0 ? 1 : 0;
                continue;
            }
            TweenNode& n = *s.node;
            // Overshoot is kept: a tween with a delay of 3, due at 12.5 but woken at 12.6, gets
            // 3.1 and starts 0.1 into its motion.
            n.elapsed = elapsedOf(n);
            n.clockFrame = frameNumber();
            n.asleep = false;
            // The caller merges out into active_ right away, so the node must not pass through
            // woken_ as well.
            n.listed = true;
            out.push_back(std::move(s.node));
        }
    }
}

// Entries left by tweens woken early are dropped when they come due; this only bounds their number meanwhile.
void TweenSystem::purgeSleepers() {
    const std::size_t total = sleepers_[0].size() + sleepers_[1].size();
    // Both limits have to be reached: 64 stale entries of 200 stay, 100 of 200 are cleared. A full
    // sweep thus removes at least 64 entries or so for its cost.
    if (staleSleepers_ < 64 || staleSleepers_ * 2 < total) {
        return;
    }
    for (std::vector<Sleeper>& heap : sleepers_) {
        std::erase_if(heap, [](const Sleeper& s) { return !s.valid(); });
        // Erasing breaks the heap order that push_heap and pop_heap need.
        std::make_heap(heap.begin(), heap.end(), std::greater<>());
    }
    staleSleepers_ = 0;
}

void TweenSystem::retire(TweenNode& n) {
    if (n.killed) {
        return;
    }
    awaken(n); // so it leaves at the next pass instead of waiting in the queue
    // Marked before the callback runs, so a retire of the same tween from inside onKill returns at
    // the top. The node stays in its list until a pass drops it.
    n.killed = true;
    if (n.onKill && n.targetsAlive()) {
        std::function<void()> f = n.onKill;
        f();
    }
}

// Hands out owning pointers, so the nodes outlast whatever callbacks do while a caller walks the
// result. Paused, sleeping and finished but kept tweens count as live; nested ones do not, as
// their sequence stands for them.
std::vector<std::shared_ptr<TweenNode>> TweenSystem::liveTweens() const {
    std::vector<std::shared_ptr<TweenNode>> out;
    auto keep = [&out](const std::shared_ptr<TweenNode>& n) {
        if (!n->dead() && !n->parent && n->targetsAlive()) {
            out.push_back(n);
        }
    };
    for (auto* list : {&active_, &pending_, &woken_}) {
        for (const auto& n : *list) {
            // One that fell asleep in the running pass is in active_ and in a heap at once; it is
            // taken from the heap alone, so it appears once.
            if (!n->asleep) {
                keep(n);
            }
        }
    }
    for (const std::vector<Sleeper>& heap : sleepers_) {
        for (const Sleeper& s : heap) {
            if (s.valid()) {
                keep(s.node);
            }
        }
    }
    return out;
}

// Works on a snapshot, so tweens that callbacks make meanwhile are left alone. A sequence is
// matched by its own target and owner, not by those of the tweens inside it.
int TweenSystem::killAll(const Object& obj, bool complete) {
    std::vector<std::shared_ptr<TweenNode>> hits = liveTweens();
    std::erase_if(hits, [&obj](const auto& n) { return n->target.get() != &obj && n->owner.get() != &obj; });
    for (auto& n : hits) {
        Tween(n).kill(complete);
    }
    return static_cast<int>(hits.size());
}

int TweenSystem::killAll(bool complete) {
    std::vector<std::shared_ptr<TweenNode>> hits = liveTweens();
    for (auto& n : hits) {
        Tween(n).kill(complete);
    }
    return static_cast<int>(hits.size());
}

// Builds the whole list just to count it, so the cost grows with the number of tweens.
std::size_t TweenSystem::activeCount() const {
    return liveTweens().size();
}

// ---------------------------------------------------------------- values

template <class V>
Tween TweenSystem::valueTween(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    if (!get || !set) {
        logError("TweenSystem: a tween needs both a getter and a setter; none made");
        return {};
    }
    // No target is set, so the tween runs until it ends, is killed or loses its owner; closures
    // that reach into an object need an owner set to stop in time.
    auto n = make(duration);
    animateValue<V>(*n, std::move(get), std::move(set), end);
    return Tween(n);
}

template <class V>
Tween TweenSystem::transformTween(Transform& t, V (*get)(const Transform&), void (*set)(Transform&, V), V end,
                                  float duration) {
    auto n = make(duration);
    aimAt(*n, t);
    animateValue<V>(*n, readOf(n.get(), get), writeOf(n.get(), set), end);
    return Tween(n);
}

Tween TweenSystem::to(FloatGetter get, FloatSetter set, float end, float duration) {
    return valueTween<float>(std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::to(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                      float duration) {
    return valueTween<glm::vec2>(std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::to(Vec3Getter get, Vec3Setter set, glm::vec3 end, float duration) {
    return valueTween<glm::vec3>(std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::to(ColorGetter get, ColorSetter set, glm::vec4 end, float duration) {
    return valueTween<glm::vec4>(std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::fade(ColorGetter get, ColorSetter set, float endAlpha, float duration) {
    // Tested here because the lambdas below are never empty themselves, so valueTween would not
    // notice an empty get or set inside them.
    if (!get || !set) {
        logError("TweenSystem: fade needs both a getter and a setter; none made");
        return {};
    }
    return valueTween<float>([get] { return get().a; },
                             [get, set](float a) {
                                 // The colour is read afresh for each write, so changes made to
                                 // its other channels meanwhile survive.
                                 glm::vec4 c = get();
                                 c.a = a;
                                 set(c);
                             },
                             endAlpha, duration);
}

Tween TweenSystem::fill(FloatGetter get, FloatSetter set, float end, float duration) {
    // Only set gets wrapped below; get is passed on as it is, and valueTween catches an empty one.
    if (!set) {
        logError("TweenSystem: fill needs a setter; none made");
        return {};
    }
    // Clamped on each write as well as at the end, since an overshooting ease or an incremental
    // loop goes past it: 0 to 0.6 reaches 1.2 in its second loop and is written as 1.
    return valueTween<float>(
        std::move(get), [set](float v) { set(math::clamp01(v)); }, math::clamp01(end), duration);
}

// ---------------------------------------------------------------- transforms

Tween TweenSystem::move(Transform& t, glm::vec3 end, float duration) {
    return transformTween<glm::vec3>(t, getPosition, setPosition, end, duration);
}

Tween TweenSystem::moveX(Transform& t, float end, float duration) {
    return transformTween<float>(t, getAxis<0, false>, setAxis<0, false>, end, duration);
}

Tween TweenSystem::moveY(Transform& t, float end, float duration) {
    return transformTween<float>(t, getAxis<1, false>, setAxis<1, false>, end, duration);
}

Tween TweenSystem::moveLocal(Transform& t, glm::vec3 end, float duration) {
    return transformTween<glm::vec3>(t, getLocalPosition, setLocalPosition, end, duration);
}

Tween TweenSystem::moveLocalZ(Transform& t, float end, float duration) {
    return transformTween<float>(t, getAxis<2, true>, setAxis<2, true>, end, duration);
}

Tween TweenSystem::scale(Transform& t, glm::vec3 end, float duration) {
    return transformTween<glm::vec3>(t, getLocalScale, setLocalScale, end, duration);
}

Tween TweenSystem::scale(Transform& t, float end, float duration) {
    return scale(t, glm::vec3(end), duration);
}

// endOf is evaluated in capture, together with the start rotation, so the end can depend on where
// the object is once the delay is over. The loop number is ignored, so incremental loops repeat
// the same turn.
Tween TweenSystem::rotation(Transform& t, bool local, std::function<glm::quat(const Transform&)> endOf,
                            float duration) {
    auto n = make(duration);
    aimAt(*n, t);
    const TweenNode* self = n.get();
    auto turn = std::make_shared<std::pair<glm::quat, glm::quat>>();
    n->capture = [self, turn, local, endOf] {
        if (const Transform* tr = targetOf(self)) {
            *turn = {local ? tr->localRotation() : tr->rotation(), endOf(*tr)};
        }
    };
    n->apply = [self, turn, local](float eased, int) {
        Transform* tr = targetOf(self);
        if (!tr) {
            return;
        }
        // Unclamped, so that an ease going below 0 or above 1 can swing past the ends.
        const glm::quat q = math::slerpUnclamped(turn->first, turn->second, eased);
        if (local) {
            tr->setLocalRotation(q);
        } else {
            tr->setRotation(q);
        }
    };
    return Tween(n);
}

Tween TweenSystem::rotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    // As a quaternion the end is an orientation, not an amount of turning: 370 degrees ends up
    // like 10.
    const glm::quat end = math::fromEuler(eulerDegrees);
    return rotation(
        t, false, [end](const Transform&) { return end; }, duration);
}

Tween TweenSystem::rotateLocal(Transform& t, glm::vec3 eulerDegrees, float duration) {
    const glm::quat end = math::fromEuler(eulerDegrees);
    return rotation(
        t, true, [end](const Transform&) { return end; }, duration);
}

// The point is fixed at the call, but the direction to it is worked out when the tween starts,
// from the position the object has then.
Tween TweenSystem::lookAt(Transform& t, glm::vec3 point, float duration, bool yawOnly) {
    auto facing = [point, yawOnly](const Transform& tr) {
        const glm::vec3 dir = point - tr.position();
        if (math::sqrMagnitude(dir) <= 0.f) {
            return tr.rotation(); // already there: nowhere to turn
        }
        if (!yawOnly) {
            return math::lookRotation(dir);
        }
        glm::vec3 euler = tr.eulerAngles();
        // Only yaw is replaced; the other two angles stay as they were at the start. A dir of (1,
        // 0, 1) gives 45 degrees, and straight along +z gives 0.
        euler.y = std::atan2(dir.x, dir.z) * math::Rad2Deg;
        return math::fromEuler(euler);
    };
    return rotation(t, false, facing, duration);
}

// ---------------------------------------------------------------- punches

Tween TweenSystem::punch(Vec3Getter get, Vec3Setter set, glm::vec3 punch, float duration, int vibrato,
                         float elasticity) {
    if (!get || !set) {
        logError("TweenSystem: punch needs both a getter and a setter; none made");
        return {};
    }
    auto n = make(duration);
    animatePunch(*n, std::move(get), std::move(set), punch, vibrato, elasticity);
    return Tween(n);
}

Tween TweenSystem::transformPunch(Transform& t, glm::vec3 (*get)(const Transform&),
                                  void (*set)(Transform&, glm::vec3), glm::vec3 amount, float duration,
                                  int vibrato, float elasticity) {
    auto n = make(duration);
    aimAt(*n, t);
    animatePunch(*n, readOf(n.get(), get), writeOf(n.get(), set), amount, vibrato, elasticity);
    return Tween(n);
}

Tween TweenSystem::punchScale(Transform& t, glm::vec3 amount, float duration, int vibrato, float elasticity) {
    return transformPunch(t, getLocalScale, setLocalScale, amount, duration, vibrato, elasticity);
}

// ---------------------------------------------------------------- calls and sequences

Tween TweenSystem::delayedCall(float seconds, std::function<void()> fn) {
    if (!fn) {
        logError("TweenSystem: delayedCall without a function; none made");
        return {};
    }
    // The body runs when the delay ends: advance fires call as the node starts, and with duration
    // 0 a single loop completes in that same step. Zero seconds still waits for a pass, so fn does
    // not run inside this call.
    auto n = make(0.f);
    n->delay = std::max(seconds, 0.f);
    n->call = std::move(fn);
    return Tween(n);
}

Sequence TweenSystem::sequence() {
    auto n = make(0.f);
    n->isSequence = true;
    // Replaces the default ease, which would warp the time of everything inside. The duration of 0
    // above plays no part, as the length of a sequence comes from span.
    n->ease = Ease::Linear;
    return Sequence(n);
}

} // namespace eng
