#pragma once

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DeathPlayer.h"
#include "player/FPSPlayer.h"
#include "player/HealthText.h"
#include "player/LeanColliderDamage.h"
#include "player/PainFade.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/player/PlayerRig.h"

#include <string>

// The player rig with its body: two sound sources (body sounds, hit-marker click) and every body clip.
class BodyTest : public PlayerTest {
protected:
    FPSPlayer* fps = nullptr;
    eng::AudioSource* bodyFx = nullptr;
    eng::AudioSource* markFx = nullptr;

    void buildBody() {
        buildPlayer();
        fps = &player->addComponent<FPSPlayer>();
        bodyFx = &source("Body FX");
        markFx = &source("Hit Marker FX");
        fps->otherfx = bodyFx;
        fps->hitmarkfx = markFx;
        fps->painLittle = clip("pain little");
        fps->painBig = clip("pain big");
        fps->painDrown = clip("pain drown");
        fps->die = clip("die");
        fps->dieDrown = clip("die drown");
        fps->hitMarker = clip("hit marker");
        fps->enterBulletTimeFx = clip("enter bullet time");
        fps->exitBulletTimeFx = clip("exit bullet time");
    }

    // Body and rig built, started, resting on the floor.
    void startBody() {
        buildBody();
        settle();
    }

    eng::AudioSource& source(const std::string& name) {
        eng::AudioSource& s = world.createObject(name, player).addComponent<eng::AudioSource>();
        s.setPlayOnAwake(false);
        return s;
    }
    static eng::AudioClip clip(const std::string& name) { return eng::AudioClip(name, 0.5f); }

    std::size_t plays(const std::string& clipName) {
        return world.system<eng::AudioSystem>().countOf(clipName);
    }
    const eng::PlayRecord* lastPlay() { return world.system<eng::AudioSystem>().lastPlay(); }
    void clearPlays() { world.system<eng::AudioSystem>().clearPlays(); }

    // The level flow and role manager the body reports to, on objects that are never started: their fields
    // are what the test sets.
    GameStat& makeLevel(int monsterIndex = -1) {
        eng::GameObject& scripts = world.createObject("Scripts");
        scripts.setActive(false);
        GameStat& gs = scripts.addComponent<GameStat>();
        GameStat::instance = &gs;
        roles = &scripts.addComponent<MonsterTransformManager>();
        gs.monsterTransformManager = roles;
        gs.PlayerScr = fps;
        HumanData h;
        h.humanName = "Mia";
        h.humanModel = &world.createObject("Mia hands", player);
        roles->humanList.push_back(h);
        roles->currentHumanIndex = 0;
        roles->currentMonsterIndex = monsterIndex;
        if (monsterIndex >= 0) {
            roles->currentRole = PlayerRole::Monster;
        }
        return gs;
    }

    QuellarySingleton& makeRound() {
        eng::GameObject& obj = world.createObject("Round");
        obj.setActive(false);
        QuellarySingleton& round = obj.addComponent<QuellarySingleton>();
        QuellarySingleton::instance = &round;
        round.GameplayStarted = true;
        round.GameplayStartSeeker = true;
        return round;
    }

    // A weapon in hand on the weapon root. Its object stays hidden, so it never readies itself: the body only
    // reads its settings.
    WeaponBehavior& holdWeapon() {
        WeaponBehavior& w = hidden("Weapon", weapons).addComponent<WeaponBehavior>();
        fps->WeaponBehaviorComponent = &w;
        return w;
    }

    eng::GameObject& hidden(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject& obj = world.createObject(name, parent);
        obj.setActive(false);
        return obj;
    }

    eng::Ref<MonsterTransformManager> roles;
};
