// The thrown grenade (its pool entry and what the grenade weapon needs to throw it) and the flame button's
// hold, the two HUD-driven attacks of the weapon set.
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "player/OruObjectPool.h"
#include "props/GrenadeObject.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

constexpr float kGrenadeRadius = 0.06f;
constexpr float kGrenadeDrag = 0.1f;
// Grenades in flight at once; a fuse is at most 2.2 s and a throw takes about a second.
constexpr int kGrenadeCopies = 4;
// Released at once the grenade flies at 5 m/s, at a full pull at 15.
constexpr float kPullForce = 10.f;
constexpr float kLeastForce = 5.f;
constexpr float kSpin = 0.3f;
constexpr int kThrownWeaponAnims = 7;
// Pulled and released within the second the grenade button arms the throw.
constexpr float kPullTime = 0.3f;
constexpr float kReleaseTime = 0.3f;

} // namespace

// On the layer rays pass, so a grenade in flight blocks no shot and no other blast's line of sight.
eng::Template grenadeTemplate(int poolIndex) {
    return [poolIndex](eng::World& w) -> eng::GameObject& {
        eng::GameObject& obj = place(w, nullptr, "Grenade");
        obj.setLayer(eng::kIgnoreRaycastLayer);
        obj.addComponent<eng::SphereCollider>().radius = kGrenadeRadius;
        obj.addComponent<eng::Rigidbody>().drag = kGrenadeDrag;
        obj.addComponent<GrenadeObject>().objectPoolIndex = poolIndex;
        return obj;
    };
}

void buildGrenadeThrow(const PlayerRig& rig, WeaponBehavior& thrower) {
    ENG_FAIL_IF(!rig.pool, "buildGrenadeThrow: the level has no object pool; '{}' throws nothing",
                thrower.name());
    // A thrower's pool index 0 means rays, and entry 0 is the impact sound emitters': the grenade follows
    // them, and waits for them where a level has none.
    if (rig.pool->objRegistry.empty()) {
        eng::logInfoF("buildGrenadeThrow: the pool holds no impact sound entry; '{}' throws nothing",
                      thrower.name());
        return;
    }
    const int index = static_cast<int>(rig.pool->objRegistry.size());
    addPoolEntry(*rig.pool, grenadeTemplate(index), kGrenadeCopies, true);
    thrower.projectilePoolIndex = index;
    thrower.projectileForce = kPullForce;
    thrower.pullProjectileForce = true;
    thrower.minimumProjForce = kLeastForce;
    thrower.projRotUp = kSpin;
    thrower.projRotSide = kSpin;
    thrower.tpWeaponAnimType = kThrownWeaponAnims;
    thrower.pullTime = kPullTime;
    thrower.releaseTime = kReleaseTime;
}

// The flame burns while the button is held.
void bindFlameButton(WeaponBehavior& flamer) {
    eng::Button* button = flamer.FlamerButton ? flamer.FlamerButton->getComponent<eng::Button>() : nullptr;
    ENG_FAIL_IF(!button, "bindFlameButton: '{}' has no flame button", flamer.name());
    const eng::Ref<WeaponBehavior> flame(&flamer);
    button->pointerDown.add([flame](const eng::PointerEventData&) {
        if (flame) {
            flame->FlameFlagTrue();
        }
    });
    button->pointerUp.add([flame](const eng::PointerEventData&) {
        if (flame) {
            flame->FlameFlagFalse();
        }
    });
}

} // namespace scenes
