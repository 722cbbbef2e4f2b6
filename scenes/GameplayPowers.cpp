// The combat powers of a level: the flamethrower power with its charge button, ready button and offer
// panel, the air strike with its button, countdown and offer panel, the air-strike object it drops and the
// notice shown when an ad is asked for offline.
#include "flow/GameStat.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "props/FlamerScript.h"
#include "props/SpawnAirStrike.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "shooter/DestroyAfterSomeTime.h"
#include "ui/RewardedAdSeam.h"

#include <functional>
#include <string>

namespace scenes {

namespace {

constexpr float kStrikeLifetime = 4.f;
constexpr float kNoticeLifetime = 2.f;
constexpr glm::vec3 kStrikeDrop{0.f, 15.f, 12.f}; // ahead of the player and above, in its space

eng::Button& boundButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                         eng::Component& target, const std::string& method) {
    eng::Button& b = button(w, parent, name);
    b.onClick.bind(target, method);
    return b;
}

// A reward button: the rewarded video first, the reward when the network reports it.
eng::Button& rewardButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                          std::function<void()> reward) {
    eng::Button& b = button(w, parent, name);
    b.onClick.addListener([&w, reward] { ui::showRewardedVideo(w, reward); });
    return b;
}

// Offer panels stop time; closing one without a reward lets it go again.
void closeButton(eng::World& w, eng::GameObject& panel) {
    eng::Button& b = button(w, panel, "Close Button");
    b.onClick.addListener([&w, p = eng::Ref<eng::GameObject>(&panel)] {
        setActiveIfSet(p, false);
        w.time().setTimeScale(1.f);
    });
}

eng::GameObject& airStrikeObject(eng::World& w) {
    eng::GameObject& strike = w.createObject("Air Strike");
    place(w, &strike, "Aircraft");
    // On the ground under the drop, ahead of the player where the enemies are.
    place(w, &strike, "Blast", {0.f, -kStrikeDrop.y, 0.f}).addComponent<eng::ParticleSystem>();
    strike.addComponent<DestroyAfterSomeTime>().TimeToDestroy = kStrikeLifetime;
    return strike;
}

eng::GameObject& noConnectionNotice(eng::World& w) {
    eng::GameObject& notice = canvas(w, "No Internet Connection", 20).gameObject();
    label(w, notice, "Notice Text", "No Internet Connection");
    notice.addComponent<DestroyAfterSomeTime>().TimeToDestroy = kNoticeLifetime;
    return notice;
}

// A reward that reaches `target` only while it is still there.
template <class C> std::function<void()> rewardOf(C& target, void (C::*method)()) {
    return [t = eng::Ref<C>(&target), method] {
        if (C* c = t.get()) {
            (c->*method)();
        }
    };
}

// A power's HUD: the button used while it charges, with its fill, countdown and free-use labels, and the
// ready button on top of it, hidden until the power is ready.
struct PowerButtons {
    eng::GameObject* charging = nullptr;
    eng::Image* fill = nullptr;
    eng::Text* time = nullptr;
    eng::Text* freeUses = nullptr;
    eng::GameObject* ready = nullptr;
};

PowerButtons powerButtons(eng::World& w, eng::GameObject& hud, const std::string& power,
                          eng::Component& target, const std::string& chargingMethod,
                          const std::string& readyName, const std::string& readyMethod) {
    PowerButtons b;
    b.charging = &boundButton(w, hud, power + " Counter", target, chargingMethod).gameObject();
    b.fill = &image(w, *b.charging, power + " Fill", power + " Fill");
    b.time = &label(w, *b.charging, power + " Time");
    b.freeUses = &label(w, *b.charging, power + " Free Uses");
    b.ready = &boundButton(w, *b.charging, readyName, target, readyMethod).gameObject();
    b.ready->setActive(false);
    return b;
}

eng::Button* hudButton(eng::GameObject& hud, const char* name) {
    eng::Transform* t = hud.transform().find(name);
    return t ? t->gameObject().getComponent<eng::Button>() : nullptr;
}

void buildFlamerOffer(eng::World& w, eng::GameObject& hud, FlamerScript& flamer) {
    eng::GameObject& panel = placeHidden(w, &hud, "Flamer Offer Panel");
    flamer.FlamerBuyPanel = &panel;
    rewardButton(w, panel, "Use Flamer Button", rewardOf(flamer, &FlamerScript::UseFlamerOnReward))
        .onClick.bind(flamer, "ShowRewardedAd");
    rewardButton(w, panel, "Buy Flamer Button", rewardOf(flamer, &FlamerScript::HandleShowResult));
    rewardButton(w, panel, "Air Strike Reward Button", rewardOf(flamer, &FlamerScript::GiveFlamerReward));
    closeButton(w, panel);
}

// The counter opens the offer while charging; the ready button on it starts a burst.
FlamerScript& buildFlamer(eng::World& w, eng::GameObject& hud) {
    auto& flamer = place(w, nullptr, "Flamer Power").addComponent<FlamerScript>();
    const PowerButtons b =
        powerButtons(w, hud, "Flamer", flamer, "OpenFlamerPanel", "Flamer Ready Button", "FlameStartMyabe");
    flamer.FlamerPanelOpenBtn = b.charging;
    flamer.Filler = b.fill;
    flamer.RemainingTime = b.time;
    flamer.freeUseLeft_Text = b.freeUses;
    flamer.FlamerButtonInner = b.ready;
    flamer.FireTouch = hudButton(hud, "Fire Button");
    flamer.FireTouch2 = hudButton(hud, "Grenade Fire Button");
    buildFlamerOffer(w, hud, flamer);
    return flamer;
}

void buildAirStrikeOffer(eng::World& w, eng::GameObject& hud, SpawnAirStrike& strike) {
    eng::GameObject& panel = placeHidden(w, &hud, "Air Strike Offer Panel");
    strike.AirStrikeBuyPanel = &panel;
    rewardButton(w, panel, "Air Strike Ad Button", rewardOf(strike, &SpawnAirStrike::HandleShowResult))
        .onClick.bind(strike, "ShowRewardedAd");
    closeButton(w, panel);
}

// The strike drops from ahead of the player; both the counter and the ready button on it press it.
void buildAirStrike(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    auto& strike = place(w, rig.player, "Air Strike Drop", kStrikeDrop).addComponent<SpawnAirStrike>();
    strike.AirStrikePrefab = airStrikeObject;
    strike.NoInternetConnectionPrefab = noConnectionNotice;
    const PowerButtons b =
        powerButtons(w, hud, "Air Strike", strike, "StartAirStrike", "Air Strike Button", "StartAirStrike");
    strike.AirStrikePanelOpenBtn = b.charging;
    strike.Filler = b.fill;
    strike.RemainingTime = b.time;
    strike.freeUsesLeft_Text = b.freeUses;
    strike.AirStrikeButton = b.ready;
    buildAirStrikeOffer(w, hud, strike);
}

} // namespace

void buildPowers(eng::World& w, GameStat& gs, const PlayerRig& rig, eng::GameObject& hud, bool hideMode) {
    FlamerScript& flamer = buildFlamer(w, hud);
    // Hide-mode levels switch the flamethrower power off with the melee loadout: its buttons are not offered
    // there (the fail screen's retry still reaches it).
    if (hideMode) {
        gs.flamerScript = &flamer;
        setActiveIfSet(flamer.FlamerPanelOpenBtn, false);
    }
    buildAirStrike(w, rig, hud);
}

} // namespace scenes
