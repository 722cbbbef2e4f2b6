#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "player/AmmoText.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/player/PlayerRig.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace weapon_test {

// Records what a shot hands over.
class Receiver : public WeaponHitReceiver {
    ENG_CLASS(Receiver, WeaponHitReceiver)
public:
    Kind kind = Kind::Character;
    bool live = true;  // its brain is enabled (and an enemy)
    bool head = false; // a head location or head hit box
    int stops = 0;
    std::vector<WeaponHit> hits;

    Kind hitKind() const override { return kind; }
    bool takesShots() const override { return live; }
    void stopEnemy() override { ++stops; }
    bool headshot() const override { return head; }
    void clearHeadshot() override { head = false; }
    void takeWeaponHit(const WeaponHit& hit) override { hits.push_back(hit); }

    float damageTaken() const {
        float sum = 0.f;
        for (const WeaponHit& h : hits) {
            sum += h.damage;
        }
        return sum;
    }
};

class Effects : public WeaponImpactEffects {
    ENG_CLASS(Effects, WeaponImpactEffects)
public:
    struct Impact {
        std::string object;
        glm::vec3 point;
        bool melee;
    };
    std::vector<Impact> impacts;
    std::vector<std::string> marks;

    void ImpactEffects(eng::Collider& hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                       glm::vec3 rayNormal) override {
        (void)NpcAttack;
        (void)rayNormal;
        impacts.push_back({hitcol.name(), hitPoint, meleeAttack});
    }
    void BulletMarks(const eng::RaycastHit& hit, bool meleeAttack) override {
        (void)meleeAttack;
        marks.push_back(hit.collider->name());
    }
    void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer) override {
        (void)direction;
        (void)position;
        (void)tracerDist;
        (void)tracerDistSwim;
        (void)isPlayer;
        ++tracers;
    }
    void ExplosionEffect(glm::vec3 position) override { explosions.push_back(position); }
    int tracers = 0;
    std::vector<glm::vec3> explosions;
};

// Hands out a fresh grenade (a small rigid ball with a fuse) for every request.
class Pool : public WeaponObjectPool {
    ENG_CLASS(Pool, WeaponObjectPool)
public:
    std::vector<int> requests;
    std::vector<eng::Ref<eng::GameObject>> handedOut;

    eng::GameObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                    glm::quat spawnRotation) override {
        requests.push_back(objRegIndex);
        eng::GameObject& obj = world().createObject("Grenade");
        obj.transform().setPositionAndRotation(spawnPosition, spawnRotation);
        obj.addComponent<eng::SphereCollider>().radius = 0.05f;
        obj.addComponent<eng::Rigidbody>();
        obj.addComponent<WeaponGrenadeProjectile>();
        handedOut.emplace_back(&obj);
        return &obj;
    }
    eng::GameObject* RecyclePooledObj(int objRegIndex, eng::GameObject& obj) override {
        (void)objRegIndex;
        obj.setActive(false);
        return &obj;
    }
};

// The player of PlayerTest with its body, the inventory and three sources on the weapon root, one weapon
// (an automatic rifle unless tuned otherwise) and the HUD's ammunition label.
class WeaponTest : public PlayerTest {
protected:
    static constexpr float kRate = 0.097f;

    eng::AudioClip shot{"shot", 0.3f};
    eng::AudioClip click{"click", 0.1f};
    eng::AudioClip readyClip{"ready", 0.2f};
    eng::AudioClip reloadClip{"reload", 1.f};
    eng::AudioClip swingClip{"swing", 0.2f};

    FPSPlayer* fps = nullptr;
    PlayerWeapons* inventory = nullptr;
    std::array<eng::AudioSource*, 3> sources{};
    eng::GameObject* gunObj = nullptr;
    WeaponBehavior* gun = nullptr;
    eng::Text* ammoLabel = nullptr;

    // `tune` sets the weapon up before its first frame. Returns once the weapon is up and ready.
    void build(const std::function<void(WeaponBehavior&)>& tune = {}) {
        buildPlayer();
        fps = &player->addComponent<FPSPlayer>();
        for (eng::AudioSource*& s : sources) {
            s = &weapons->addComponent<eng::AudioSource>();
            s->setPlayOnAwake(false);
        }
        inventory = &weapons->addComponent<PlayerWeapons>();
        // Set up while hidden, as a scene sets its objects up before they first show.
        gunObj = &world.createObject("Rifle", weapons);
        gunObj->setActive(false);
        gun = &gunObj->addComponent<WeaponBehavior>();
        gun->fireSnd = shot;
        gun->noammoSnd = click;
        gun->readySnd = readyClip;
        gun->reloadSnd = reloadClip;
        gun->meleeSnd = swingClip;
        gun->bulletsLeft = 30;
        gun->ammo = 90;
        gun->bulletMask = eng::kAllLayers;
        gun->useWeaponKick = false;
        inventory->weaponOrder = {gunObj};
        eng::GameObject& hud = world.createObject("Ammo");
        ammoLabel = &hud.addComponent<eng::Text>();
        hud.addComponent<AmmoText>();
        fps->ammoUiObj = &hud;
        if (tune) {
            tune(*gun);
        }
        gunObj->setActive(true);
        // The level's own selection switches for 0.87 s and a weapon coming up recovers for 0.4 s.
        world.step(1.0);
    }

    // A box target `distance` ahead of the eye on `layer`, with a receiver of `kind`.
    Receiver& target(const char* name, int layer, WeaponHitReceiver::Kind kind, float distance = 10.f,
                     glm::vec3 size = {2.f, 2.f, 0.5f}) {
        eng::GameObject& obj = box(name, eyeAhead(distance), size);
        obj.setLayer(layer);
        Receiver& r = obj.addComponent<Receiver>();
        r.kind = kind;
        return r;
    }

    glm::vec3 eyeAhead(float distance) const { return walker->eyePosition() + glm::vec3(0.f, 0.f, distance); }

    int shots() const { return 30 - gun->bulletsLeft; }

    std::vector<double> scheduledShots() {
        std::vector<double> out;
        for (const eng::PlayRecord& p : world.system<eng::AudioSystem>().plays()) {
            if (p.clip == "shot" && p.kind == eng::PlayKind::Scheduled) {
                out.push_back(p.dspTime);
            }
        }
        return out;
    }

    std::size_t plays(std::string_view clip) { return world.system<eng::AudioSystem>().countOf(clip); }

    // Holds the fire button for `seconds`, then lets go for a frame.
    void holdFire(double seconds) {
        input.hold("Fire", seconds);
        world.step(seconds);
        world.frame();
    }

    void press(const char* button) {
        input.press(button);
        world.frame();
    }
};

} // namespace weapon_test
