#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "player/WeaponBehavior.h"

// A hanging object that drops when it is shot, caught by a blast or touched: its body, held without gravity
// until then, falls with a sound. Later hits do nothing.
class AppleFall : public WeaponHitReceiver {
    ENG_CLASS(AppleFall, WeaponHitReceiver)
public:
    eng::Ref<eng::GameObject> myTransform; // own object, taken before the first frame

    // The damage only sets it falling; its amount is not used.
    void ApplyDamage(float damage);

    void start() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void writeState(eng::StateWriter& out) const override;

    Kind hitKind() const override { return Kind::AppleFall; }
    void takeWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    static void bindMethods(eng::MethodTable<AppleFall>& t);

private:
    void fall();
};
