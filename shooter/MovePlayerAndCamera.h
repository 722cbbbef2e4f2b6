#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class FPSPlayer;
class SmoothMouseLook;

namespace eng {
class NavAgent;
}

// A scripted leg of the player's: a navigation agent on a guide object of its own walks the way, and the
// player's body rides on the guide, as high above it as the body stood when the leg began (an agent stands
// its object on the mesh; the body's origin is its capsule's centre). The body turns with the way and the
// view's pitch eases level; once stopped, the body turns to the facing it was given. A leg lets go of a
// drawn pull first, so nothing is released on the run.
class MovePlayerAndCamera : public eng::Component {
    ENG_CLASS(MovePlayerAndCamera, eng::Component)
public:
    eng::Ref<FPSPlayer> PlayerScr;       // the carried body; the own object's when unset
    eng::Ref<SmoothMouseLook> MouseLook; // the main camera's when unset
    float levelSpeed = 60.f;             // degrees per second the pitch eases level while moving
    float faceSpeed = 180.f;             // degrees per second the body turns

    // Starts a leg to `target` on `agent`; false (logged) when the agent finds no way there.
    bool MoveTo(eng::NavAgent& agent, glm::vec3 target);
    // Ends the leg where the body is; it then turns to `facing` (its yaw).
    void Stop(glm::quat facing);
    bool moving() const { return moving_; }

    void lateUpdate() override;

private:
    void findLinks();
    void endLeg();
    void holdBody(bool hold);
    void carry(float dt);
    void turnTo(float dt);

    eng::Ref<eng::NavAgent> agent_;
    glm::vec3 lift_{0.f};
    glm::quat facing_{1.f, 0.f, 0.f, 0.f};
    bool moving_ = false;
    bool turning_ = false;
    bool bodyWasKinematic_ = false;
};
