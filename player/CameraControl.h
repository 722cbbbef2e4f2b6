#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

class CamAndWeapAnims;
class FPSRigidBodyWalker;
class GameStat;
class InputControl;
class SmoothMouseLook;
class WeaponPivot;

namespace eng {
class GameObject;
}

// The main camera: sits at the player's eye in first person or behind it in third person (never through a
// wall), takes the look control's angles plus the animation angles, and carries the weapon root with it.
// It also holds the level's view cameras and the HUD that the end of the intro shows.
class CameraControl : public eng::Component {
    ENG_CLASS(CameraControl, eng::Component)
public:
    // The player and the weapon root; found at start when not set (the walker's object, the pivot's).
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> weaponObj;
    eng::Ref<eng::GameObject> gun;                     // the weapon in hand, set by the inventory
    eng::Ref<eng::Component> PlayerCharacterComponent; // the third-person body, when the scene has one

    // Scene objects.
    eng::Ref<eng::GameObject> WeaponCamera;
    eng::Ref<eng::GameObject> OutDoor_City_ViewCamera; // view cameras of the three environments
    eng::Ref<eng::GameObject> Tenvik_Env_ViewCamera;
    eng::Ref<eng::GameObject> School_Env_ViewCamera;
    eng::Ref<eng::GameObject> crosshair;
    std::vector<eng::Ref<eng::GameObject>> gameplayPlayerUi;
    bool useStartingEnvViewCameraDelay = false; // the intro's environment view holds the start back
    float startingEnvViewCameraDelay = 0.f;

    // Links, found at start when not set.
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<SmoothMouseLook> MouseLookComponent;
    eng::Ref<InputControl> InputComponent;
    eng::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    eng::Ref<WeaponPivot> WeaponPivotComponent;

    bool thirdPersonActive = false;
    bool rotating = false;            // a scripted camera turn runs: the view toggle waits
    float thirdPersonDistance = 2.5f; // distance behind the eye in third person; the scroll wheel sets it
    float zoomDistance = 0.f;         // distance behind the eye the view wants now: 0 in first person
    float currentDistance = 0.f;      // distance behind the eye now
    float minZoomDistance = 1.f;
    float maxZoomDistance = 4.f;
    float zoomStep = 0.5f;           // metres per unit of scroll
    float distanceSpeed = 8.f;       // metres per second the camera moves in and out
    float wallMargin = 0.2f;         // kept between the camera and a wall behind it
    glm::vec3 CameraAnglesAnim{0.f}; // degrees of camera animation, zeroed by the inventory on a switch
    glm::vec2 offset{0.f};           // pitch and yaw in degrees on top of the look (the cover run's legs)

    // End of the intro: the HUD comes on and the weapon camera follows 0.2 s later.
    void TurnOffGrandViewCamera();
    void ShowWeaponCamera();
    // A shot's kick: a turn on top of the look. It shows in full at the end of the shot's frame, then eases
    // back to the look, the share left after t seconds of game time being exp(-t / kickRecoveryTime): about
    // 85 % a frame later, 45 % after five frames, under 5 % after a third of a second. Kicks of a burst add
    // up and ease back together; a paused game holds the kick where it is.
    void addTurn(glm::quat turn) { kick_ = glm::normalize(kick_ * turn); }
    float kickRecoveryTime = 0.1f; // seconds
    glm::quat kick() const { return kick_; }

    void awake() override;
    void start() override;
    void lateUpdate() override;

    static void bindMethods(eng::MethodTable<CameraControl>& t);

private:
    void findLinks();
    void readViewInput();
    void hideViewCameraOf(const GameStat& level);
    float clippedDistance(glm::vec3 eye, glm::vec3 back, float wanted) const;

    void easeKick();

    glm::quat kick_{1.f, 0.f, 0.f, 0.f};
};
