#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A snapshot of the state a layer is in (or moving to), as game code reads it.
struct AnimatorStateInfo {
    bool valid = false;
    std::string name;
    std::string fullPath;
    float normalizedTime = 0.f; // keeps counting past 1: the integer part is the number of loops played
    float length = 0.f;
    float speed = 1.f;
    bool loop = false;

    bool isName(std::string_view n) const { return valid && (n == name || n == fullPath); }
};

// Headless animation state: parameters, one state machine per layer with timed states, transitions and
// events. The animator system advances every live animator once a frame, after the every-frame pass: that is
// where transitions fire (consuming their triggers) and where animation events call their methods on the
// object. A parameter or state the controller does not declare turns the call into a no-op with one warning
// per name.
class Animator : public Component {
    ENG_CLASS(Animator, Component)

public:
    enum class UpdateMode { Normal, UnscaledTime };
    // play()'s default time: keep the state's time when it is already playing, else start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1.f;
    bool applyRootMotion = false;
    bool keepStateOnDisable = false; // otherwise disabling returns states and parameters to their defaults
    UpdateMode updateMode = UpdateMode::Normal;

    void awake() override;
    void onDisable() override;

    void setController(AnimatorControllerPtr controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Bound to a controller and on an active object.
    bool isInitialized() const;
    // Back to the controller's default states and parameter values.
    void rebind();

    // --- parameters
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    // Stays set until a transition consumes it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // --- states; layer -1 means the first layer that has the state
    void play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0.f);
    bool hasState(int layer, std::string_view nameOrPath) const;
    AnimatorStateInfo currentStateInfo(int layer = 0) const { return stateInfo(layer, false); }
    AnimatorStateInfo nextStateInfo(int layer = 0) const { return stateInfo(layer, true); }
    bool isInTransition(int layer = 0) const;
    std::string currentStateName(int layer = 0) const { return currentStateInfo(layer).name; }
    float normalizedTime(int layer = 0) const { return currentStateInfo(layer).normalizedTime; }

    // --- layers
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int getLayerIndex(std::string_view name) const; // -1 when absent
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // Engine internals: one frame of `seconds` (already chosen by update mode), by the animator system.
    void advance(float seconds);

private:
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        double time = 0.0;
        int next = -1; // target of a running transition
        double nextTime = 0.0;
        double elapsed = 0.0; // of the transition, normalised on the source state
        float duration = 0.f;
        float weight = 1.f;
    };
    struct Fired {
        std::string method;
        Arg arg;
    };

    Value* valueFor(std::string_view name, AnimatorParamType type);
    const Value* valueFor(std::string_view name, AnimatorParamType type) const;
    int findLayerWithState(std::string_view state, int layer) const;
    const AnimatorLayer* layerDecl(int layer) const; // null for a layer it does not have
    AnimatorStateInfo stateInfo(int layer, bool next) const;
    void advanceLayer(std::size_t layer, float seconds, std::vector<Fired>& fired);
    void takeTransition(std::size_t layer, double prevTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool conditionHolds(const AnimatorCondition& c) const;
    void consumeTriggers(const AnimatorTransition& t);
    void startTransition(LayerRun& run, int to, float duration, double offset);
    void warnOnce(std::string_view what, std::string_view name) const;

    AnimatorControllerPtr controller_;
    std::vector<Value> values_; // parallel to the controller's parameters
    std::vector<LayerRun> layers_;
    mutable std::vector<std::string> warned_;
};

} // namespace eng
