#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <vector>

class CameraControl;
class FPSPlayer;
class Ironsights;
class MovePlayerAndCamera;
class WeaponBehavior;

namespace eng {
class Animator;
class GameObject;
class NavAgent;
} // namespace eng

// The scene "CoverFire"'s run from cover to cover: each leg runs to the next child of the object tagged
// "Cover" with the fire buttons and the gameplay canvas off; at the cover the player fights, the body's
// animator switching between covering, firing and reloading, the view narrowing while shooting. Automatic
// attack stays off the whole time.
class CoverFireController : public eng::Component {
    ENG_CLASS(CoverFireController, eng::Component)
public:
    void writeState(eng::StateWriter& out) const override; // in CoverFireControllerState.cpp

    static inline eng::Ref<CoverFireController> Instance; // set when created; nothing reads it

    static constexpr float kFirstRunDelay = 1.f;
    static constexpr float kArrivalDistance = 1.f;
    static constexpr float kShootingFov = 25.f;
    static constexpr float kCoverFov = 50.f;

    eng::Ref<FPSPlayer> PlayerScr;          // the own object's when unset
    eng::Ref<eng::Animator> PlayerAnimator; // the player body's: "isRun", "isCover", "isFire", "isReload"
    eng::Ref<eng::NavAgent> agent;          // walks each leg
    eng::Ref<MovePlayerAndCamera> mover;    // carries the player along the agent; without one the agent
                                            // moves the player's own object
    std::vector<eng::Ref<eng::GameObject>> Points; // found: the cover root's children in order
    eng::Ref<eng::GameObject> RootCoverObject;     // found: the object tagged "Cover"
    int i = 0;                                     // current cover point
    eng::Ref<CameraControl> CameraScr;             // the player body's camera controller when unset
    glm::vec2 OriginalCameraAngles{0.f};
    bool running = false;
    eng::Ref<eng::GameObject> Fire1; // each carries a touch button
    eng::Ref<eng::GameObject> Fire2;

    void SetDestination();
    void StopDestination();

    void awake() override;
    void start() override;
    void update() override;

    static void bindMethods(eng::MethodTable<CoverFireController>& t);

private:
    void findLinks();
    void findPoints();
    eng::GameObject* currentPoint() const;
    void startLeg(eng::GameObject& point);
    void setFireButtons(bool on);
    void setGameplayCanvas(bool on);
    void setCameraOffset(glm::vec2 angles);
    void setAnim(bool run, bool cover, bool fire, bool reload);
    void animate();
    const WeaponBehavior* currentWeapon() const;
    bool weaponShooting() const;
    bool weaponReloading() const;

    eng::Ref<Ironsights> sights_;
    bool nothingToRunWarned_ = false;
};
