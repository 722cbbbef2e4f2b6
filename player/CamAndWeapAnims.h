#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

class FPSRigidBodyWalker;

// The walk bob: camera and weapon angles and a small weapon drop that swing with the player's steps and
// fade out when the player stops or leaves the ground.
class CamAndWeapAnims : public eng::Component {
    ENG_CLASS(CamAndWeapAnims, eng::Component)
public:
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent; // found at start when not set

    glm::vec3 camAngleAnim{0.f};  // degrees added to the camera
    glm::vec3 weapAngleAnim{0.f}; // degrees; the weapon rolls by its z
    glm::vec3 weapPosAnim{0.f};   // metres added to the weapon's place

    // Tuning.
    float stepsPerMetre = 0.6f;
    float camBobAngle = 0.5f;
    float weapBobAngle = 2.f;
    float weapBobDrop = 0.01f;
    float fadeSpeed = 4.f; // how fast the bob comes and goes, per second

    void start() override;
    void update() override;

private:
    float phase_ = 0.f;  // radians
    float weight_ = 0.f; // 0 still .. 1 walking
};
