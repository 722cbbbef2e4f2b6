#pragma once

#include "platform/core/Subsystem.h"
#include "platform/time/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Object;
class Transform;
class World;

// Tweens, sequences and delayed calls, advanced once a frame after the routines:
//     auto& tw = world.system<eng::TweenSystem>();
//     tw.move(transform(), {0, 2, 0}, 0.5f).setEase(Ease::OutBack).setOwner(this);
// A tween's clock starts when it is made: the pass of that frame adds no time, each later pass adds the
// frame's scaled (or, with setUpdate(true), real) delta, so it ends exactly its duration after it was made,
// like a delayed call by name. Scaled tweens hold while the time scale is 0. Tweens made during a pass start
// on the next one; those due in the same pass run in creation order. A tween on a transform dies with that
// transform's object and one with an owner dies with the owner, without any callback; neither touches a
// destroyed object.
class TweenSystem : public Subsystem {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using Vec3Getter = std::function<glm::vec3()>;
    using Vec3Setter = std::function<void(glm::vec3)>;
    using ColorGetter = std::function<glm::vec4()>;
    using ColorSetter = std::function<void(glm::vec4)>;

    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void tweenStep() override;

    // Ease of new tweens (sequences and punches are linear unless set).
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    // From the getter's value when the tween starts (after its delay) to end.
    Tween to(FloatGetter get, FloatSetter set, float end, float duration);
    Tween to(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
             float duration);
    Tween to(Vec3Getter get, Vec3Setter set, glm::vec3 end, float duration);
    Tween to(ColorGetter get, ColorSetter set, glm::vec4 end, float duration);

    // Transforms; the other axes of a one-axis move follow whatever else moves them.
    Tween move(Transform& t, glm::vec3 end, float duration);
    Tween moveX(Transform& t, float end, float duration);
    Tween moveY(Transform& t, float end, float duration);
    Tween moveLocal(Transform& t, glm::vec3 end, float duration);
    Tween moveLocalZ(Transform& t, float end, float duration);
    Tween scale(Transform& t, glm::vec3 end, float duration);
    Tween scale(Transform& t, float end, float duration);
    // Shortest turn to the Euler angles (degrees); loops of rotations restart or yoyo, never add up.
    Tween rotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    Tween rotateLocal(Transform& t, glm::vec3 eulerDegrees, float duration);
    // Turns to face a point (taken when the tween starts); yawOnly turns about the vertical axis only.
    Tween lookAt(Transform& t, glm::vec3 point, float duration, bool yawOnly = false);

    // A decaying swing around the start value that ends exactly on it: out by the punch, back past the start
    // by elasticity (0..1) of each swing, with `vibrato` further back-and-forth swings over the duration.
    Tween punch(Vec3Getter get, Vec3Setter set, glm::vec3 punch, float duration, int vibrato = 10,
                float elasticity = 1.f);
    Tween punchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

    // The alpha of a colour (images, labels, groups, materials); red, green and blue are left as they are.
    Tween fade(ColorGetter get, ColorSetter set, float endAlpha, float duration);
    // A 0..1 amount (bars, meters); the end and every value are kept within 0..1.
    Tween fill(FloatGetter get, FloatSetter set, float end, float duration);

    // Runs fn once after the delay, on scaled time unless setUpdate(true); a delay of 0 runs at the next
    // pass.
    Tween delayedCall(float seconds, std::function<void()> fn);
    Sequence sequence();

    // Kills every tween whose owner or target is obj; returns how many.
    int killAll(const Object& obj, bool complete = false);
    int killAll(bool complete = false);
    // Tweens alive at the top level (sequences count once).
    std::size_t activeCount() const;

private:
    friend class Tween;

    template <class V>
    Tween valueTween(std::function<V()> get, std::function<void(V)> set, V end, float duration);
    template <class V>
    Tween transformTween(Transform& t, V (*get)(const Transform&), void (*set)(Transform&, V), V end,
                         float duration);
    Tween transformPunch(Transform& t, glm::vec3 (*get)(const Transform&), void (*set)(Transform&, glm::vec3),
                         glm::vec3 amount, float duration, int vibrato, float elasticity);
    // Turns from the rotation at the start to endOf(transform) taken then.
    Tween rotation(Transform& t, bool local, std::function<glm::quat(const Transform&)> endOf,
                   float duration);
    std::shared_ptr<detail::TweenNode> make(float duration);
    // Kills and runs onKill (unless the owner or target is gone).
    void retire(detail::TweenNode& n);
    std::uint64_t frameNumber() const;
    void stepNode(detail::TweenNode& n, double scaled, double real);

    struct Sleeper {
        double wake;
        std::uint64_t id;
        std::uint32_t serial;
        std::shared_ptr<detail::TweenNode> node;
        bool valid() const { return node->asleep && node->sleepSerial == serial; }
        bool operator>(const Sleeper& o) const { return wake != o.wake ? wake > o.wake : id > o.id; }
    };
    double clockNow(const detail::TweenNode& n) const;
    double elapsedOf(const detail::TweenNode& n) const;
    void sleep(detail::TweenNode& n);
    // Back to the pass from sleep (before a change its sleep did not allow for).
    void awaken(detail::TweenNode& n);
    void gatherIncoming();
    void wakeDue(std::vector<std::shared_ptr<detail::TweenNode>>& out);
    void purgeSleepers();
    // Every live top-level tween once (sleeping ones from the queues).
    std::vector<std::shared_ptr<detail::TweenNode>> liveTweens() const;

    World& world_;
    Ease defaultEase_ = Ease::OutQuad;
    std::uint64_t nextId_ = 1;
    std::vector<std::shared_ptr<detail::TweenNode>> active_;  // creation order
    std::vector<std::shared_ptr<detail::TweenNode>> pending_; // made since the last pass
    std::vector<std::shared_ptr<detail::TweenNode>> woken_;   // woken since the last pass
    std::vector<Sleeper> sleepers_[2];                        // min-heaps by wake time: scaled, real clock
    std::size_t staleSleepers_ = 0;                           // queue entries left behind by wakes
};

} // namespace eng
