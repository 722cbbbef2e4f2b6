/*
 * Plays an animator controller as one state machine per layer. rebind fills values_ and layers_ in
 * the order of the controller's parameters and layers, and the other methods rely on those
 * matching indices. The setters just store values; advance then moves the layers' clocks, collects
 * the events they cross and, where no transition is running, looks for one to start. State time is
 * normalized and not wrapped: 2.3 in a looping state is 30% into its third loop.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Fractions a frame lands short of a boundary through float steps still count as reaching it.
constexpr double kEps = 1e-6;

const char* typeName(AnimatorParamType t) {
    switch (t) {
    case AnimatorParamType::Float:
        return "float";
    case AnimatorParamType::Int:
        return "int";
    case AnimatorParamType::Bool:
        return "bool";
    case AnimatorParamType::Trigger:
        return "trigger";
    }
    return "?";
}

// Has the state's time passed `mark` during this step? A looping state passes it once per loop.
bool passed(double prev, double now, double mark, bool loop) {
    if (!loop) {
        // Stays true on later steps too, so a state that does not loop can still leave after its
        // exit time, once the conditions come to hold.
        return now + kEps >= mark;
    }
    // Counts the marks crossed so far before and after the step. With mark 0.9, going from 1.85 to
    // 1.95 raises the count from 0 to 1, while 1.95 to 2.05 leaves it at 1.
    return std::floor(now - mark + kEps) > std::floor(prev - mark + kEps);
}

// Events at e fire when the time moves over it: prev <= e < now, once per loop for looping states.
void collectEvents(const AnimatorState& s, double prev, double now, std::vector<AnimationEvent>& out) {
    // A paused or backward step crosses no events.
    if (now <= prev) {
        return;
    }
    for (const AnimationEvent& ev : s.events) {
        const double e = ev.time;
        if (!s.loop) {
            // An event exactly at the step's end waits for the next step, which then starts on it;
            // this way it fires once, not twice.
            if (prev <= e + kEps && e + kEps < now) {
                out.push_back(ev);
            }
            continue;
        }
        // Loops k with prev <= e + k < now; bounded so a huge step cannot spin.
        double k = std::ceil(prev - e - kEps);
        // For an event at 0.25 and a step from 0.9 to 1.3, k starts at 1: 1.25 lies inside the
        // step and fires, 2.25 ends the loop. Past 64 firings in one step the rest are dropped.
        for (int guard = 0; e + k + kEps < now && guard < 64; ++guard, k += 1.0) {
            out.push_back(ev);
        }
    }
}

} // namespace

void Animator::awake() {
    world().system<AnimatorSystem>();
}

// Unless told to keep its state, a disabled animator loses its parameter values, layer weights and
// running states, and starts from the defaults when it plays again.
void Animator::onDisable() {
    if (!keepStateOnDisable) {
        rebind();
    }
}

void Animator::setController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // Warnings already given concerned names in the old controller, so the new one may report the
    // same names afresh.
    warned_.clear();
    rebind();
}

bool Animator::isInitialized() const {
    return controller_ && gameObject().activeInHierarchy();
}

// Puts everything back to the controller's defaults, pending triggers included. It must run
// whenever the controller changes, because the stored values are found by index alone.
void Animator::rebind() {
    values_.clear();
    layers_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimatorParam& p : controller_->parameters()) {
        values_.push_back({p.floatValue, p.intValue, p.boolValue});
    }
    for (const AnimatorLayer& l : controller_->layers()) {
        LayerRun run;
        // A layer without states gets -1, which advanceLayer skips and crossFade hands on to play.
        run.state = l.states.empty() ? -1 : l.defaultState;
        run.weight = l.defaultWeight;
        layers_.push_back(run);
    }
}

void Animator::warnOnce(std::string_view what, std::string_view name) const {
    // The kind is part of the key, so a missing state and a missing parameter of the same name are
    // each reported once.
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) {
        return;
    }
    warned_.push_back(key);
    logWarningF("Animator on '{}': {} '{}' does not exist", gameObject().name(), what, name);
}

// --------------------------------------------------------------------------------------------- parameters

const Animator::Value* Animator::valueFor(std::string_view name, AnimatorParamType type) const {
    if (!controller_) {
        warnOnce("parameter", name);
        return nullptr;
    }
    const auto& params = controller_->parameters();
    for (std::size_t i = 0; i < params.size() && i < values_.size(); ++i) {
        if (params[i].name != name) {
            continue;
        }
        // The first parameter with the name decides: if its type differs, the lookup warns and
        // fails without searching further.
        if (params[i].type != type) {
            warnOnce(std::string(typeName(type)) + " parameter", name);
            return nullptr;
        }
        return &values_[i];
    }
    warnOnce("parameter", name);
    return nullptr;
}

Animator::Value* Animator::valueFor(std::string_view name, AnimatorParamType type) {
    // Dropping const is allowed because this overload is itself called on a non-const animator.
    return const_cast<Value*>(static_cast<const Animator*>(this)->valueFor(name, type));
}

void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = valueFor(name, AnimatorParamType::Bool)) {
        v->b = value;
    }
}

bool Animator::getBool(std::string_view name) const {
    const Value* v = valueFor(name, AnimatorParamType::Bool);
    return v && v->b;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = valueFor(name, AnimatorParamType::Float)) {
        v->f = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const Value* v = valueFor(name, AnimatorParamType::Float);
    return v ? v->f : 0.f;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Value* v = valueFor(name, AnimatorParamType::Int)) {
        v->i = value;
    }
}

int Animator::getInteger(std::string_view name) const {
    const Value* v = valueFor(name, AnimatorParamType::Int);
    return v ? v->i : 0;
}

void Animator::setTrigger(std::string_view name) {
    if (Value* v = valueFor(name, AnimatorParamType::Trigger)) {
        // Triggers share the bool slot. The flag stays up until a transition that tests it is
        // taken, resetTrigger is called or the animator is rebound.
        v->b = true;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (Value* v = valueFor(name, AnimatorParamType::Trigger)) {
        v->b = false;
    }
}

// --------------------------------------------------------------------------------------------- states

const AnimatorLayer* Animator::layerDecl(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) {
        return nullptr;
    }
    return &controller_->layers()[static_cast<std::size_t>(layer)];
}

int Animator::findLayerWithState(std::string_view state, int layer) const {
    // A layer of zero or more is the only one searched; a negative one means the first layer that
    // has the state.
    if (layer >= 0) {
        const AnimatorLayer* l = layerDecl(layer);
        return l && l->findState(state) >= 0 ? layer : -1;
    }
    for (int i = 0; i < layerCount(); ++i) {
        if (layerDecl(i)->findState(state) >= 0) {
            return i;
        }
    }
    return -1;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    const int li = findLayerWithState(state, layer);
    if (li < 0) {
        warnOnce("state", state);
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(li)];
    const int s = layerDecl(li)->findState(state);
    // An infinite time means "no particular time": a state already playing with no transition
    // under way then carries on untouched. This has to be read before next is cleared, so asking
    // for the current state in mid-transition cancels the transition and restarts the state at 0.
    const bool keep = std::isinf(normalizedTime) && run.state == s && run.next < 0;
    run.next = -1;
    if (keep) {
        return;
    }
    run.state = s;
    run.time = std::isinf(normalizedTime) ? 0.0 : static_cast<double>(normalizedTime);
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    const int li = findLayerWithState(state, layer);
    if (li < 0) {
        warnOnce("state", state);
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(li)];
    const int s = layerDecl(li)->findState(state);
    // With no state to fade from, or no time to fade over, this is a plain jump. The layer already
    // found is passed on, so play does not search again.
    if (run.state < 0 || normalizedDuration <= 0.f) {
        play(state, li, normalizedOffset);
        return;
    }
    startTransition(run, s, normalizedDuration, normalizedOffset);
}

bool Animator::hasState(int layer, std::string_view nameOrPath) const {
    const AnimatorLayer* l = layerDecl(layer);
    return l && l->findState(nameOrPath) >= 0;
}

namespace {
AnimatorStateInfo infoOf(const AnimatorLayer& layer, int state, double time) {
    AnimatorStateInfo info;
    // Also covers next being -1 outside a transition: the caller gets a default info rather than
    // one marked valid here.
    if (state < 0 || static_cast<std::size_t>(state) >= layer.states.size()) {
        return info;
    }
    const AnimatorState& s = layer.states[static_cast<std::size_t>(state)];
    info.valid = true;
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.normalizedTime = static_cast<float>(time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}
} // namespace

AnimatorStateInfo Animator::stateInfo(int layer, bool next) const {
    const AnimatorLayer* l = layerDecl(layer);
    if (!l) {
        return {};
    }
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return next ? infoOf(*l, run.next, run.nextTime) : infoOf(*l, run.state, run.time);
}

bool Animator::isInTransition(int layer) const {
    return layerDecl(layer) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// --------------------------------------------------------------------------------------------- layers

int Animator::getLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (layerDecl(i)->name == name) {
            return i;
        }
    }
    return -1;
}

// An unknown layer reads as weight 0 without a message, whereas setLayerWeight reports it.
float Animator::getLayerWeight(int layer) const {
    return layerDecl(layer) ? layers_[static_cast<std::size_t>(layer)].weight : 0.f;
}

void Animator::setLayerWeight(int layer, float weight) {
    ENG_FAIL_IF(layer < 0 || layer >= layerCount(), "Animator on '{}': no layer {} (it has {})",
                gameObject().name(), layer, layerCount());
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// --------------------------------------------------------------------------------------------- stepping

void Animator::advance(float seconds) {
    if (!controller_) {
        return;
    }
    std::vector<Fired> fired;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        advanceLayer(i, seconds * speed, fired);
    }
    // Events run after the step, so a handler that plays or fires something sees a settled animator.
    for (const Fired& f : fired) {
        gameObject().sendMessage(f.method, f.arg);
    }
}

void Animator::advanceLayer(std::size_t layer, float seconds, std::vector<Fired>& fired) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& decl = controller_->layers()[layer];
    if (run.state < 0) {
        return;
    }
    std::vector<AnimationEvent> events;
    const AnimatorState& cur = decl.states[static_cast<std::size_t>(run.state)];
    // Turns seconds into a fraction of the state's length: 0.1 s at speed 2 in a 0.5 s state is a
    // step of 0.4.
    const double step = static_cast<double>(seconds * cur.speed / cur.length);
    const double prev = run.time;
    run.time += step;
    collectEvents(cur, prev, run.time, events);
    // During a transition both states advance and both fire their events, and no other transition
    // is looked for.
    if (run.next >= 0) {
        const AnimatorState& nx = decl.states[static_cast<std::size_t>(run.next)];
        const double nprev = run.nextTime;
        run.nextTime += static_cast<double>(seconds * nx.speed / nx.length);
        collectEvents(nx, nprev, run.nextTime, events);
        // Progress is counted in the outgoing state's steps, so duration is a fraction of that
        // state's length: 0.25 out of a 2 s state at speed 1 lasts 0.5 s.
        run.elapsed += step;
        if (run.elapsed + kEps >= static_cast<double>(run.duration)) {
            run.state = run.next;
            // The new state keeps the time it gained while blending in, so it does not jump back.
            run.time = run.nextTime;
            run.next = -1;
        }
    } else {
        takeTransition(layer, prev);
    }
    for (AnimationEvent& e : events) {
        fired.push_back({std::move(e.method), std::move(e.arg)});
    }
}

// Transitions from any state are looked at first, then those of the current state, in declaration order;
// the first whose conditions hold is taken. At most one per layer per frame.
void Animator::takeTransition(std::size_t layer, double prevTime) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& decl = controller_->layers()[layer];
    const AnimatorState& cur = decl.states[static_cast<std::size_t>(run.state)];
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : decl.transitions) {
            const bool fromAny = t.from < 0;
            // The first pass takes the transitions from any state, the second those of the current
            // one. A transition from any state into the state already playing is skipped, or a
            // condition that stays true would keep restarting it.
            if ((pass == 0) != fromAny || (!fromAny && t.from != run.state) ||
                (fromAny && t.to == run.state)) {
                continue;
            }
            // In a looping state the exit time counts just in the step that crosses it. With exit
            // time 0.9, conditions that come true at 0.95 wait until 1.9.
            if (t.hasExitTime && !passed(prevTime, run.time, static_cast<double>(t.exitTime), cur.loop)) {
                continue;
            }
            if (!conditionsHold(t)) {
                continue;
            }
            // Clears the triggers of the chosen transition alone. Parameters are shared by all
            // layers and layers step in index order, so a trigger used up by layer 0 is already
            // down when layer 1 looks.
            consumeTriggers(t);
            startTransition(run, t.to, t.duration, 0.0);
            return;
        }
    }
}

// Also replaces a transition under way: next, its time and the progress are overwritten, while the
// outgoing state plays on from where it is.
void Animator::startTransition(LayerRun& run, int to, float duration, double offset) {
    if (duration <= 0.f) {
        run.state = to;
        run.time = offset;
        run.next = -1;
        return;
    }
    run.next = to;
    run.nextTime = offset;
    run.elapsed = 0.0;
    run.duration = duration;
}

// An empty list holds, so a transition without conditions depends on its exit time alone, or is
// taken at once if it has none.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return conditionHolds(c); });
}

bool Animator::conditionHolds(const AnimatorCondition& c) const {
    const auto& params = controller_->parameters();
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].name != c.parameter) {
            continue;
        }
        const Value& v = values_[i];
        const bool isFloat = params[i].type == AnimatorParamType::Float;
        const float x = isFloat ? v.f : static_cast<float>(v.i);
        switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Greater:
            return x > c.threshold;
        case ConditionMode::Less:
            return x < c.threshold;
        case ConditionMode::Equals:
            // Equality is for whole numbers: on a float parameter both Equals and NotEqual are
            // false. The threshold is cut to an integer, so 2.9 compares as 2.
            return !isFloat && v.i == static_cast<int>(c.threshold);
        case ConditionMode::NotEqual:
            return !isFloat && v.i != static_cast<int>(c.threshold);
        }
    }
    // A condition on a parameter the controller does not have fails, which blocks its transition
    // without a warning.
    return false;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
    const auto& params = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Bool parameters named in the conditions keep their value; just triggers are used up.
            if (params[i].name == c.parameter && params[i].type == AnimatorParamType::Trigger) {
                values_[i].b = false;
            }
        }
    }
}

} // namespace eng
