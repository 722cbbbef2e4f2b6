#pragma once

#include "platform/core/MethodTable.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
class StateWriter;
struct Collision;

// A behaviour on an object. The world calls the hooks at fixed moments of its life (see
// docs/ARCHITECTURE.md). Override hooks as public or protected members.
class Component : public Object {
public:
    using SelfClass = Component;
    static const ClassInfo& staticClass();
    virtual const ClassInfo& getClass() const { return staticClass(); }
    virtual std::unique_ptr<Component> cloneComponent() const { return nullptr; }

    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Always on: a component reached before it is on an object is a fault of the caller, not a case to skip.
    GameObject& gameObject() const {
        if (!owner_) {
            failWithoutOwner();
        }
        return *owner_;
    }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const; // the object's name

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // Life cycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // An ancestor of this object is being destroyed, this object not by itself: the last moment, before any
    // destroy step of the subtree, to move the object out of it (a pooled copy going back to its pool). Runs
    // for every destroy, immediate, delayed or asked for from a delayed call.
    virtual void onAncestorDestroyed() {}
    virtual void onApplicationFocus(bool focused) { (void)focused; }
    virtual void onApplicationPause(bool paused) { (void)paused; }
    virtual void onApplicationQuit() {}

    // Contacts, from the physics step.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& c) { (void)c; }
    virtual void onCollisionStay(const Collision& c) { (void)c; }
    virtual void onCollisionExit(const Collision& c) { (void)c; }

    // Opt-in: what a tester reads of this component in the runner's state file.
    virtual void writeState(StateWriter& out) const { (void)out; }

    // Calls a method of this class's table by its text; an unknown name logs and does nothing.
    bool callMethod(std::string_view method, const Arg& arg = {});
    bool hasMethod(std::string_view method) const { return getClass().findMethod(method) != nullptr; }

    // Delayed calls by name, on scaled time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // Routines: run synchronously to their first wait; stopped when the object is hidden or destroyed.
    RoutineHandle startRoutine(Routine routine, std::string_view name = {});
    RoutineHandle startRoutine(std::string_view method, const Arg& arg = {});
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view method);

    // The same by member pointer, for calls from C++. A delayed call needs the method bound in the class's
    // table; a call or routine started this way carries its registered name, so cancel and stop by name still
    // find it. A routine whose method is not bound runs without a name.
    template <class C> void invoke(void (C::*method)(), float delay);
    template <class C> void invokeRepeating(void (C::*method)(), float delay, float period);
    template <class C> void cancelInvoke(void (C::*method)());
    template <class C> bool isInvoking(void (C::*method)()) const;
    template <class C, class... P, class... A>
    RoutineHandle startRoutine(Routine (C::*method)(P...), A&&... args);
    template <class C, class... P> void stopRoutine(Routine (C::*method)(P...));
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;

    // Component look-ups on the own object.
    template <class T> T* getComponent() const;
    template <class T> Ref<T> ref() { return Ref<T>(dynamic_cast<T*>(this)); }

    // Engine internals.
    struct Internal;

private:
    template <class M> const MethodInfo* boundMethod(M method, std::string_view call) const;
    void logByMember(std::string_view call, std::string_view reason) const;
    [[noreturn]] void failWithoutOwner() const;

    friend class GameObject;
    friend class World;
    friend class Invoker;
    friend class RoutineScheduler;
    friend struct Internal;

    // What the world's schedulers keep on the component itself, so a call or routine never looks it up in a
    // table that grows; a copy of the component starts with none.
    struct ScheduleLinks {
        static constexpr std::uint32_t kNone = 0xffffffffu;
        std::uint32_t firstCall = kNone; // the invoker's list of its pending calls
        std::uint32_t routines = 0;      // its unfinished routines
        ScheduleLinks() = default;
        ScheduleLinks(const ScheduleLinks&) noexcept {}
        ScheduleLinks& operator=(const ScheduleLinks&) noexcept { return *this; }
    };
    ScheduleLinks schedule_;

    GameObject* owner_ = nullptr;
    std::uint64_t seq_ = 0;
    bool enabled_ = true;
    bool live_ = false; // enabled and active in hierarchy, enable step delivered
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool dying_ = false; // it or its object is to be destroyed
    bool destroyQueued_ = false;
    bool freed_ = false; // removed from the world's lists
};

template <class M> const MethodInfo* Component::boundMethod(M method, std::string_view call) const {
    const MethodInfo* m = getClass().findMethod(method);
    if (!m) {
        logByMember(call, "the method is not in the class's table");
    }
    return m;
}

template <class C> void Component::invoke(void (C::*method)(), float delay) {
    if (const MethodInfo* m = boundMethod(method, "invoke")) {
        invoke(m->name, delay);
    }
}

template <class C> void Component::invokeRepeating(void (C::*method)(), float delay, float period) {
    if (const MethodInfo* m = boundMethod(method, "invokeRepeating")) {
        invokeRepeating(m->name, delay, period);
    }
}

template <class C> void Component::cancelInvoke(void (C::*method)()) {
    if (const MethodInfo* m = boundMethod(method, "cancelInvoke")) {
        cancelInvoke(std::string_view(m->name));
    }
}

template <class C> bool Component::isInvoking(void (C::*method)()) const {
    const MethodInfo* m = boundMethod(method, "isInvoking");
    return m && isInvoking(std::string_view(m->name));
}

template <class C, class... P, class... A>
RoutineHandle Component::startRoutine(Routine (C::*method)(P...), A&&... args) {
    static_assert(std::is_base_of_v<Component, C>, "a routine method of a component class");
    C* self = dynamic_cast<C*>(this);
    if (!self) {
        logByMember("startRoutine", "the method is of another class");
        return {};
    }
    const MethodInfo* m = getClass().findMethod(method);
    return startRoutine((self->*method)(std::forward<A>(args)...),
                        m ? std::string_view(m->name) : std::string_view());
}

template <class C, class... P> void Component::stopRoutine(Routine (C::*method)(P...)) {
    if (const MethodInfo* m = boundMethod(method, "stopRoutine")) {
        stopRoutine(std::string_view(m->name));
    }
}

namespace detail {
template <class T> std::unique_ptr<Component> cloneOf(const T& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(c);
    } else {
        (void)c;
        return nullptr;
    }
}
} // namespace detail

} // namespace eng

// Component::getComponent is defined beside GameObject, which it calls through; whoever sees the declaration
// sees the definition too, so no file links only because another happened to emit it.
#include "platform/core/GameObject.h"
