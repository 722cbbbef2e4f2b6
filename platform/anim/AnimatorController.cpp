/*
 * Builds the declaration of parameters, layers, states, transitions and events that animators run
 * from, logging bad declarations and then dropping or correcting them. States, transitions and
 * events go into the layer at the back of the list, so one layer is filled before the next is
 * added. Names are resolved to indices as each call is made, so a state has to exist before a
 * transition or event mentions it.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace eng {

// Conditions accumulate: chained calls append to the same list, and the transition needs them all
// to hold.
AnimatorTransition& AnimatorTransition::when(std::string parameter, ConditionMode mode, float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenBool(std::string parameter, bool value) {
    return when(std::move(parameter), value ? ConditionMode::If : ConditionMode::IfNot);
}

AnimatorTransition& AnimatorTransition::afterExitTime(float normalisedTime) {
    // The flag is set together with the time because exitTime already holds 1 on a transition that
    // has no exit time.
    hasExitTime = true;
    exitTime = normalisedTime;
    return *this;
}

// Scans in declaration order, so when two states share a short name the earlier one is found. The
// index stays usable because states are only appended.
int AnimatorLayer::findState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n || states[i].fullPath == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AnimatorController& AnimatorController::addFloat(std::string n, float value) {
    AnimatorParam p{std::move(n), AnimatorParamType::Float};
    p.floatValue = value;
    return addParam(std::move(p));
}

AnimatorController& AnimatorController::addInt(std::string n, int value) {
    AnimatorParam p{std::move(n), AnimatorParamType::Int};
    p.intValue = value;
    return addParam(std::move(p));
}

AnimatorController& AnimatorController::addBool(std::string n, bool value) {
    AnimatorParam p{std::move(n), AnimatorParamType::Bool};
    p.boolValue = value;
    return addParam(std::move(p));
}

AnimatorController& AnimatorController::addTrigger(std::string n) {
    return addParam({std::move(n), AnimatorParamType::Trigger});
}

// Parameters of all four types share one set of names: addFloat("speed") after addBool("speed")
// logs a warning and leaves the bool in place.
AnimatorController& AnimatorController::addParam(AnimatorParam p) {
    if (findParameter(p.name)) {
        logWarningF("AnimatorController '{}': parameter '{}' declared twice; the first one is kept", name_,
                    p.name);
        return *this;
    }
    parameters_.push_back(std::move(p));
    return *this;
}

const AnimatorParam* AnimatorController::findParameter(std::string_view n) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [n](const AnimatorParam& p) { return p.name == n; });
    return it == parameters_.end() ? nullptr : &*it;
}

AnimatorController& AnimatorController::addLayer(std::string n, float defaultWeight) {
    AnimatorLayer layer;
    layer.name = std::move(n);
    layer.defaultWeight = std::clamp(defaultWeight, 0.f, 1.f);
    layers_.push_back(std::move(layer));
    return *this;
}

// The default layer is made on first need. An addLayer() call that comes after it appends a second
// layer, and "Base Layer" keeps index 0.
AnimatorLayer& AnimatorController::currentLayer() {
    if (layers_.empty()) {
        addLayer("Base Layer");
    }
    return layers_.back();
}

AnimatorState& AnimatorController::addState(std::string n, float lengthSeconds, bool loop) {
    AnimatorLayer& layer = currentLayer();
    if (lengthSeconds <= 0.f) {
        // A zero-length clip would finish in no time and divide by zero; treat it as one frame long.
        logWarningF("AnimatorController '{}': state '{}' has length {}; using 1/60 s", name_, n,
                    lengthSeconds);
        lengthSeconds = 1.f / 60.f;
    }
    AnimatorState s;
    // The path has to be built before the name is moved away on the next line. State "Run" in
    // layer "Base Layer" gets "Base Layer.Run".
    s.fullPath = layer.name + "." + n;
    s.name = std::move(n);
    s.length = lengthSeconds;
    s.loop = loop;
    layer.states.push_back(std::move(s));
    return layer.states.back();
}

AnimatorTransition& AnimatorController::pushTransition(AnimatorLayer& layer, int from, int to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    layer.transitions.push_back(std::move(t));
    return layer.transitions.back();
}

AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimatorLayer& layer = currentLayer();
    // Both ends are looked up in the current layer alone, so a transition cannot cross layers.
    const int f = layer.findState(from);
    const int t = layer.findState(to);
    if (f < 0 || t < 0) {
        logErrorF(
            "AnimatorController '{}': transition {} -> {} names an unknown state in layer '{}'; dropped",
            name_, from, to, layer.name);
        // Cleared on each failure so that conditions chained onto an earlier dropped transition do
        // not pile up here. The caller can go on chaining without a null check.
        discarded_ = {};
        return discarded_;
    }
    return pushTransition(layer, f, t);
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string_view to) {
    AnimatorLayer& layer = currentLayer();
    const int t = layer.findState(to);
    if (t < 0) {
        logErrorF("AnimatorController '{}': transition from any state to unknown state '{}'; dropped", name_,
                  to);
        discarded_ = {};
        return discarded_;
    }
    // A source of -1 stands for any state; findState() also uses -1 for a missing name, which is
    // why the target is checked first.
    return pushTransition(layer, -1, t);
}

AnimatorController& AnimatorController::addEvent(std::string_view state, float normalisedTime,
                                                 std::string method, Arg arg) {
    AnimatorLayer& layer = currentLayer();
    const int s = layer.findState(state);
    if (s < 0) {
        logErrorF("AnimatorController '{}': event '{}' on unknown state '{}'; dropped", name_, method, state);
        return *this;
    }
    auto& events = layer.states[static_cast<std::size_t>(s)].events;
    // A time outside the clip is pulled to its nearest end, so 1.2 becomes 1.
    events.push_back({std::clamp(normalisedTime, 0.f, 1.f), std::move(method), std::move(arg)});
    return *this;
}

} // namespace eng
