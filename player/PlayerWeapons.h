#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <glm/glm.hpp>

#include <vector>

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;

namespace eng {
class Animator;
class AudioSource;
class GameObject;
} // namespace eng

// The player's weapon inventory, on the weapon root "FPS Weapons". A weapon's index in `weaponOrder` is its
// weapon number everywhere else. Exactly one weapon object is shown once a selection has run; owning a weapon
// matters only to cycling, dropping and the grenade switch. A weapon number outside the order is refused by
// every operation with a log line.
class PlayerWeapons : public eng::Component {
    ENG_CLASS(PlayerWeapons, eng::Component)
public:
    void writeState(eng::StateWriter& out) const override; // in PlayerWeaponsState.cpp
    static constexpr float kSwitchLength = 0.87f;       // input waits this long after a switch starts
    static constexpr float kSprintSwitchLength = 0.44f; // cycling waits this long after a sprint-pose change
    static constexpr float kGrenadeDisplayLength = 2.f; // a shown grenade blocks the grenade switch this long
    static constexpr float kPresetDelay = 0.5f;         // a grant's ammunition preset follows this late

    // --- scene data
    std::vector<eng::Ref<eng::GameObject>> weaponOrder;
    std::vector<eng::Ref<eng::GameObject>>
        grenadeOrder; // members of weaponOrder; entry 0 is in hand at start
    eng::AudioClip changesnd;
    eng::Ref<eng::GameObject> sunLightObj; // its transform lights the weapon shading; found when unset
    glm::vec4 shadeColor{0.f};
    glm::vec4 waterMuzzleFlashColor{0.f};
    float shellParentTime = 0.5f;
    float shellDzParentTime = 0.1f;
    float shellBtParentTime = 0.2f;

    // --- selection state
    int firstWeapon = 0;
    int backupWeapon = 1;
    int lastSelectedWeapon = -1; // read by the revive
    int currentWeapon = 0;
    int Prev = 0; // taken up when the current weapon runs dry
    int grenadeWeapon = 0;
    int currentGrenade = 0;
    int totalWeapons = 0; // owned weapons above number 0 that count toward the total
    int prevWepToGrenIndex = 0;
    float switchTime = 0.f; // game time
    float sprintSwitchTime = 0.f;
    float grenDisplayTime = 0.f;
    bool switching = false;
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false; // set by the grenade weapon when its offhand release completes
    bool offhandThrowActive = false;
    bool dropWeapon = false; // the next-weapon step takes over after a drop
    bool deadDropped = false;
    bool cameraToggleState = false; // set by the camera controller when the view toggles
    bool audioPaused = false;

    // --- links, found at start
    eng::Ref<eng::GameObject> mainCamTransform; // the main camera's object
    eng::Ref<CameraControl> CameraControlComponent;
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> cameraObj; // parent of the camera controller's object
    eng::Ref<InputControl> InputComponent;
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<FPSPlayer> FPSPlayerComponent;
    eng::Ref<Ironsights> IronsightsComponent;
    eng::Ref<eng::AudioSource> aSource;               // made on the player at start; plays `changesnd`
    std::vector<eng::Ref<eng::AudioSource>> aSources; // the weapon root's sources; source 1 pauses with time
    std::vector<eng::Ref<WeaponBehavior>> weaponBehaviors;
    eng::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
    eng::Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;
    eng::Ref<eng::Animator> CameraAnimatorComponent;
    eng::Ref<eng::Animator> WeaponObjAnimatorComponent;
    eng::Ref<eng::Animator> CurWeaponObjAnimatorComponent;

    // --- selection
    // The timed switch to `index`; the caller starts it on this component.
    eng::Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);

    // --- grants
    void PickupGunWork(int a);          // owned, selected, "SetAmmo" preset
    void RevivalGun(int a);             // owned, selected, "SetAmmoTryWeapon" preset
    void PickupGunWorkTryWeapon(int a); // owned, damage 1000 on every weapon, selected, "SetAmmoTryWeapon"
    void PickupGunWork2(int a);         // selected only
    void OffEmptyGun();                 // the current weapon is no longer owned
    void SetAmmo();                     // presets, on the weapon current when they run
    void SetAmmoTryWeapon();
    void GiveAllWeaponsAndAmmo();

    // --- drop and totals
    void DropWeapon(int weapon);
    void UpdateTotalWeapons();

    // --- grenade buttons
    void OnGrenade();
    void OffGrenade();

    // --- look-ups for the other weapon components
    bool inOrder(int index) const;
    eng::GameObject* weaponAt(int index) const;
    WeaponBehavior* behaviourAt(int index) const; // null outside the order or without a weapon component
    bool owns(int index) const;

    void start() override;
    void update() override;
    void lateUpdate() override;

    static void bindMethods(eng::MethodTable<PlayerWeapons>& t);

private:
    struct AmmoPreset {
        int ammo;
        int bulletsLeft;
        int bulletsPerClip;
        int bulletsToReload;
        int maxAmmo;
    };
    static constexpr AmmoPreset kSetAmmo{0, 30, 30, 0, 30};
    static constexpr AmmoPreset kSetAmmoTryWeapon{999, 60, 60, 60, 999};

    // set-up
    void findLinks();
    void chooseFirstWeapon();
    void startFlamethrowerRetry();
    void findSunLight();
    void numberWeapons();

    // grants and drop
    bool refuseNumber(int index, const char* operation) const;
    void grant(int a, void (PlayerWeapons::*preset)());
    void applyPreset(const AmmoPreset& preset);
    void select(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    void spawnDrop(const WeaponBehavior& weapon, float throwForce);
    void followDrop();

    // selection routine
    void putAwayOutgoing(WeaponBehavior* outgoing, bool isOffhandThrow);
    void hideOther(eng::GameObject& obj);
    void takeUp(int index, eng::GameObject& obj, bool endOffhandThrow);
    eng::Routine displayGrenade();

    // per-frame step
    void handleCameraToggle();
    void handleGrenadeThrown();
    bool inputAllowed() const;
    void handleInput();
    void switchGrenade();
    void drawOffhandGrenade(bool fromInput);
    bool offhandDrawWanted() const;
    void handleDrop();
    void handleCycling();
    void handleDirectChoice();
    int searchPrevious() const;
    int searchNext() const;
    bool cycleCandidate(int index) const;
    void updateTimers();
    void pauseWeaponSound();

    // helpers
    float now() const;
    float sinceLevelLoad() const;
    float hitPoints() const;
    bool runningOrCrawling() const;
    bool padPressed(float value, float last, float sign) const;

    float lastDpadX_ = 0.f;
    float lastDpadY_ = 0.f;
};
