#pragma once

namespace eng {

class World;
class GameObject;

// An engine system the frame loop drives (physics, navigation, tweens, animators, service stand-ins, input).
// Systems run in ascending order() inside each phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int order() const { return 0; }

    virtual void beginFrame() {}                       // before the fixed steps: input edges
    virtual void fixedStep(float dt) { (void)dt; }     // after fixed-step callbacks: physics, contacts
    virtual void tweenStep() {}                        // after routines
    virtual void afterUpdate() {}                      // navigation agents, animators
    virtual void servicePump() {}                      // service stand-ins' main-thread queue
    virtual void objectDestroyed(GameObject& obj) { (void)obj; }
    virtual void sceneLoaded(const char* name) { (void)name; }
};

} // namespace eng
