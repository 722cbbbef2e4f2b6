/*
 * Passes what a component asks for on to its object and world: delayed calls go to the world's
 * invoker, routines to its scheduler. A method given by text to callMethod or startRoutine is
 * looked up in the class table first, which tells a plain method from a routine. The world is
 * reached through the owner, so scheduling needs a component already added to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/time/Invoker.h"
#include "platform/time/RoutineScheduler.h"

#include <cstdlib>

namespace eng {

const ClassInfo& Component::staticClass() {
    // The null parent ends the base-class walk of findMethod, so a name bound nowhere in the chain
    // comes back as null.
    static const ClassInfo info("Component", nullptr);
    return info;
}

// A copy is a fresh component with the same values: no owner, not yet awake.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject().transform();
}
World& Component::world() const {
    return gameObject().world();
}
const std::string& Component::name() const {
    return gameObject().name();
}

void Component::failWithoutOwner() const {
    // Logs the class name because name() goes through gameObject() and would come straight back
    // here.
    logErrorF("{}: used before it was added to an object", getClass().name());
    std::abort();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    // Without an owner, or once dying, only the flag changes; attach() hands the component to the
    // world later.
    if (owner_ && !dying_) {
        owner_->world().refreshComponent(*this);
    }
}

// True means the name was found: a routine refused by startRoutine still gives true.
bool Component::callMethod(std::string_view method, const Arg& arg) {
    const MethodInfo* m = getClass().findMethod(method);
    if (!m) {
        logErrorF("{}: no method '{}' (called by name on '{}')", getClass().name(), method, name());
        return false;
    }
    if (m->isRoutine) {
        startRoutine(m->routine(*this, arg), m->name);
        return true;
    }
    m->call(*this, arg);
    return true;
}

void Component::logByMember(std::string_view call, std::string_view reason) const {
    logErrorF("{}: {} by member pointer on '{}': {}", getClass().name(), call, name(), reason);
}

void Component::invoke(std::string_view method, float delay) {
    // The period of -1 marks a single call; invokeRepeating refuses 0 and below, so the two stay
    // distinct.
    world().invoker().schedule(*this, method, delay, -1.f);
}

void Component::invokeRepeating(std::string_view method, float delay, float period) {
    if (period <= 0.f) {
        logErrorF("{}: invokeRepeating '{}' needs a period above 0 (got {})", getClass().name(), method,
                  period);
        return;
    }
    world().invoker().schedule(*this, method, delay, period);
}

void Component::cancelInvoke() {
    world().invoker().cancel(*this);
}
void Component::cancelInvoke(std::string_view method) {
    world().invoker().cancel(*this, method);
}
bool Component::isInvoking() const {
    return world().invoker().pending(*this);
}
bool Component::isInvoking(std::string_view method) const {
    return world().invoker().pending(*this, method);
}

RoutineHandle Component::startRoutine(Routine routine, std::string_view name) {
    // Reads owner_ directly, so the component must be on an object. Its own enabled flag is not
    // tested: a disabled component on an active object can still start routines.
    if (!owner_->activeInHierarchy() || dying_) {
        logErrorF("{}: routine '{}' not started: the object '{}' is inactive", getClass().name(), name,
                  this->name());
        return {};
    }
    return world().routines().start(*this, std::move(routine), name);
}

RoutineHandle Component::startRoutine(std::string_view method, const Arg& arg) {
    const MethodInfo* m = getClass().findMethod(method);
    // Unlike callMethod, a plain method is refused here, not run.
    if (!m || !m->isRoutine) {
        logErrorF("{}: no routine '{}' to start on '{}'", getClass().name(), method, name());
        return {};
    }
    return startRoutine(m->routine(*this, arg), m->name);
}

void Component::stopRoutine(RoutineHandle handle) {
    world().routines().stop(handle);
}
void Component::stopRoutine(std::string_view method) {
    world().routines().stop(*this, method);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}
bool Component::isRoutineRunning(RoutineHandle handle) const {
    return world().routines().running(handle);
}

} // namespace eng
