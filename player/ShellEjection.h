#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/time/Routine.h"
#include "player/WeaponBehavior.h"

#include <vector>

class FPSRigidBodyWalker;
class PlayerWeapons;

// A spent casing from the object pool: it rides with the weapon for a moment after the ejection, then flies
// on its own, clinks once on its first contact and goes back to the pool after `shellDuration` seconds.
class ShellEjection : public WeaponShellCasing {
    ENG_CLASS(ShellEjection, WeaponShellCasing)
public:
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5; // seconds
    float startTime = 0.f;
    float shellRemovalTime = 0.f;
    std::vector<eng::AudioClip> shellSounds;
    bool parentState = false; // still riding with the weapon
    bool soundState = false;  // the first contact's sound is still to play
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;

    void InitializeShell() override;
    // Tested once a frame: detaches the shell when its time with the weapon is up.
    eng::Routine CheckParent();

    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;

    static void bindMethods(eng::MethodTable<ShellEjection>& t);

private:
    void findPlayer();
    void spin();
    bool detachDue() const;
    void detach();
};
