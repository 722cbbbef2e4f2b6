#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

class PlayerWeapons;
class WeaponBehavior;

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace eng

// The flamethrower power: a 30-second charge fills, then the ready button swaps in the flamethrower for a
// five-second burst and returns the weapon held before. One burst per level is free; after it the press
// opens the offer panel. Nothing of it works in the Monster role.
class FlamerScript : public eng::Component {
    ENG_CLASS(FlamerScript, eng::Component)
public:
    void writeState(eng::StateWriter& out) const override; // in FlamerScriptState.cpp

    // A live power of the loaded scenes: the first one created, replaced once it is gone.
    static inline eng::Ref<FlamerScript> instance;

    static constexpr int kFlamerWeapon = 16;
    static constexpr int kChargeSeconds = 30;
    static constexpr float kChargeStep = 0.033f; // fill per second of charge
    static constexpr float kSwitchDelay = 1.5f;  // the flamethrower comes up this long before it flames
    static constexpr float kBurstLength = 5.f;

    int timer = 0; // seconds of charge left
    float val = 0.f;
    int freeUseLeft = 1;
    eng::Ref<eng::Text> freeUseLeft_Text;
    eng::Ref<eng::Text> RemainingTime;
    eng::Ref<eng::Image> Filler;
    eng::Ref<eng::GameObject> FlamerButtonInner;  // the ready button
    eng::Ref<eng::GameObject> FlamerPanelOpenBtn; // carries the button used while charging
    eng::Ref<eng::GameObject> FlamerBuyPanel;
    eng::Ref<eng::Button> FireTouch; // off during a burst
    eng::Ref<eng::Button> FireTouch2;
    eng::Ref<PlayerWeapons> WeaponScr; // on "FPS Weapons", found before the first frame
    bool flag = false;                 // the flame ray runs every frame
    int a = 0;                         // weapon to return to after a burst

    void FlameStartMyabe();
    void FlamerButtonWork();
    void OpenFlamerPanel();
    void UseFlamerOnReward();
    void HandleShowResult();
    void FlamerButtonWorkInfinity();
    void GiveFlamerReward();
    void ShowRewardedAd() {}
    void DecreaseCounter();
    void DoThis();
    void DoThis2();

    void awake() override;
    void start() override;
    void update() override;

    static void bindMethods(eng::MethodTable<FlamerScript>& t);

private:
    bool allowed() const;
    void restartCharge();
    void refreshFreeUseLabel();
    bool takeUpFlamer();
    void showFlame();
    void setFireTouch(bool on);
    void setChargingButton(bool on);
    WeaponBehavior* heldWeapon() const;
    eng::Routine endlessFlame();
};
