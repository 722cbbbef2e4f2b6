#pragma once

#include "platform/core/Arg.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AnimatorParamType { Float, Int, Bool, Trigger };

// A parameter and its default value (the animator starts from the defaults and returns to them when reset).
struct AnimatorParam {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Bool;
    float floatValue = 0.f;
    int intValue = 0;
    bool boolValue = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or a trigger; the others compare a float or an int with the threshold.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

// Calls `method` by name on the animator's object when the state's normalised time passes `time` (0..1).
struct AnimationEvent {
    float time = 0.f;
    std::string method;
    Arg arg;
};

struct AnimatorState {
    std::string name;
    std::string fullPath; // "<layer>.<state>"
    float length = 1.f;   // seconds of the clip at speed 1
    float speed = 1.f;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// A move from one state (or from any state, `from` = -1) to another once every condition holds and, with an
// exit time, once the source has played that far. The duration is normalised on the source state's length.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;
    float duration = 0.f;

    AnimatorTransition& when(std::string parameter, ConditionMode mode, float threshold = 0.f);
    AnimatorTransition& whenTrigger(std::string trigger) {
        return when(std::move(trigger), ConditionMode::If);
    }
    AnimatorTransition& whenBool(std::string parameter, bool value);
    AnimatorTransition& afterExitTime(float normalisedTime);
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.f;
    int defaultState = 0; // the first state declared
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    // By short name or by full path; -1 when absent.
    int findState(std::string_view name) const;
};

// What a scene declares for an animator: parameters, layers, states with their lengths, loops and events, and
// transitions. Built in code and shared by every animator that uses it (it is not changed once in use).
// Declarations go to the layer added last; the first state goes into "Base Layer" when no layer was added.
// The references returned by the add* calls are for chaining at once; the next add may move them.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    AnimatorController& addFloat(std::string name, float value = 0.f);
    AnimatorController& addInt(std::string name, int value = 0);
    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addTrigger(std::string name);

    AnimatorController& addLayer(std::string name, float defaultWeight = 1.f);
    AnimatorState& addState(std::string name, float lengthSeconds, bool loop = false);
    // Between states of the current layer; an unknown state name logs and returns a transition that is
    // dropped.
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    AnimatorTransition& addAnyStateTransition(std::string_view to);
    AnimatorController& addEvent(std::string_view state, float normalisedTime, std::string method,
                                 Arg arg = {});

    const std::vector<AnimatorParam>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    const AnimatorParam* findParameter(std::string_view name) const;

private:
    AnimatorController& addParam(AnimatorParam p);
    AnimatorLayer& currentLayer();
    static AnimatorTransition& pushTransition(AnimatorLayer& layer, int from, int to);

    std::string name_;
    std::vector<AnimatorParam> parameters_;
    std::vector<AnimatorLayer> layers_;
    AnimatorTransition discarded_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace eng
