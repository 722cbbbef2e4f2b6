// The weapon objects under "FPS Weapons" in weapon-number order, the three sound sources on the root that
// every weapon plays through, the HUD's fire, reload, switch and grenade buttons and the hit-point marker.
#include "flow/LayersAndTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/GameplayEffects.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayWeaponLight.h"
#include "scenes/SceneKit.h"

#include <array>
#include <string>

namespace scenes {

namespace {

enum class Kind { Gun, Shotgun, Melee, Grenade, Flamer };

struct WeaponEntry {
    const char* name;
    Kind kind;
    int damage;
    float fireRate;
    int clip;
    bool semiAuto;
};

// Index = weapon number. The numbers other parts name: 0 first weapon, 1 backup, 2-4 trial guns, 11 the
// sniper scene's, 14 the trial weapon, 16 the flamethrower, 18 the melee weapon of both hide-mode roles
// (last, so the inventory leaves it unowned until a grant).
constexpr std::array<WeaponEntry, 19> kWeapons = {{
    {"Pistol", Kind::Gun, 20, 0.25f, 12, true},
    {"Revolver", Kind::Gun, 45, 0.6f, 6, true},
    {"SMG", Kind::Gun, 12, 0.08f, 30, false},
    {"Pump Shotgun", Kind::Shotgun, 14, 0.9f, 6, true},
    {"Assault Rifle", Kind::Gun, 18, 0.1f, 30, false},
    {"Carbine", Kind::Gun, 20, 0.12f, 30, false},
    {"Auto Shotgun", Kind::Shotgun, 12, 0.35f, 8, false},
    {"Battle Rifle", Kind::Gun, 30, 0.15f, 20, false},
    {"Machine Gun", Kind::Gun, 16, 0.07f, 100, false},
    {"Crossbow", Kind::Gun, 80, 1.2f, 1, true},
    {"Marksman Rifle", Kind::Gun, 50, 0.4f, 10, true},
    {"Sniper Rifle", Kind::Gun, 120, 1.5f, 5, true},
    {"Frag Grenade", Kind::Grenade, 150, 1.f, 1, true},
    {"Double Barrel", Kind::Shotgun, 18, 0.3f, 2, true},
    {"Minigun", Kind::Gun, 15, 0.05f, 200, false},
    {"Burst Rifle", Kind::Gun, 22, 0.09f, 30, false},
    {"Flamethrower", Kind::Flamer, 8, 0.05f, 100, false},
    {"Compact SMG", Kind::Gun, 10, 0.06f, 40, false},
    {"Knife", Kind::Melee, 60, 0.5f, 1, true},
}};

// Shots stop on everything the hit code sorts by layer: the default layer (the environment's geometry, props,
// hit boxes), breakable props, NPC bodies and hit locations, and the player's own layers, which take no
// damage but stop a shot rather than let it pass through the player's body.
constexpr int kBulletMask = (1 << layers::Default) | (1 << layers::Breakable) | (1 << layers::Player) |
                            (1 << layers::NpcBody) | (1 << layers::PlayerBody);

constexpr std::size_t kGrenadeWeapon = 12;
constexpr std::size_t kFlamerWeapon = 16;
constexpr int kShotgunPellets = 8;
constexpr float kShotgunSpread = 0.08f;
constexpr float kMeleeSwingDelay = 0.2f;
constexpr float kMeleeRange = 2.f;

// Shared by every weapon: the weapon-info panel's name, ammunition and picture.
struct WeaponHud {
    eng::Text* name = nullptr;
    eng::Text* ammo = nullptr;
    eng::Image* picture = nullptr;
};

WeaponHud buildWeaponHud(eng::World& w, eng::GameObject& hud) {
    eng::Transform* panel = hud.transform().find("Gun Info");
    eng::GameObject& parent = panel ? panel->gameObject() : hud;
    return {&label(w, parent, "Gun Name"), &label(w, parent, "Gun Ammo"), &image(w, parent, "Gun Image")};
}

constexpr glm::vec3 kFlameAt{0.f, 0.f, 0.6f}; // at the nozzle
constexpr float kFlameRate = 60.f;

void applyKind(WeaponBehavior& weapon, const WeaponEntry& entry) {
    switch (entry.kind) {
    case Kind::Shotgun:
        weapon.projectileCount = kShotgunPellets;
        weapon.shotSpread = kShotgunSpread;
        weapon.bulletsToReload = 1; // shell by shell
        break;
    case Kind::Melee:
        // Swings spend nothing, so the magazine the loadout gives never empties. Firing from the reserve
        // instead would leave the knife lowered and silent: the loadout sets the reserve to 0.
        weapon.meleeSwingDelay = kMeleeSwingDelay;
        weapon.range = kMeleeRange;
        weapon.droppable = false;
        break;
    case Kind::Grenade:
        // Thrown from the saved stock; the HUD's throw button arms the release (DoFireOfGrenade). The
        // grenade's pool entry and throw come with buildGrenadeThrow.
        weapon.isGrenade = true;
        weapon.doReload = false;
        weapon.fireOnRelease = false;
        weapon.cycleSelect = false;
        weapon.droppable = false;
        weapon.ammo = 0; // the saved grenade stock fills it
        break;
    case Kind::Flamer: {
        weapon.isFlamer = true;
        weapon.nonReloadWeapon = true;
        // The flame a power's burst shows; a child, so it goes away with the weapon.
        eng::GameObject& flame = placeHidden(weapon.world(), &weapon.gameObject(), "Flame", kFlameAt);
        flame.addComponent<eng::ParticleSystem>().emission.rateOverTime = kFlameRate;
        weapon.FirePrefab = &flame;
        break;
    }
    case Kind::Gun:
        weapon.bulletsToReload = entry.clip;
        break;
    }
}

WeaponBehavior& buildBehaviour(eng::GameObject& obj, const WeaponEntry& entry, const WeaponHud& hud) {
    auto& weapon = obj.addComponent<WeaponBehavior>();
    weapon.GunName = entry.name;
    weapon.GunImage = std::string(entry.name) + " Icon";
    weapon.GunNameOnCanvas = hud.name;
    weapon.GunAmmoOnCanvas = hud.ammo;
    weapon.GunImageOnCanvas = hud.picture;
    weapon.damage = entry.damage;
    weapon.fireRate = entry.fireRate;
    weapon.bulletsPerClip = entry.clip;
    weapon.bulletsLeft = entry.clip;
    weapon.semiAuto = entry.semiAuto;
    weapon.bulletMask = kBulletMask;
    weapon.fireSnd = eng::AudioClip(std::string(entry.name) + " Fire", 0.4f);
    weapon.reloadSnd = eng::AudioClip(std::string(entry.name) + " Reload", 1.5f);
    weapon.readySnd = eng::AudioClip(std::string(entry.name) + " Ready", 0.3f);
    weapon.noammoSnd = eng::AudioClip("Dry Fire", 0.2f);
    applyKind(weapon, entry);
    return weapon;
}

// Fire, in this order, other effects, the second automatic-fire source: the order the weapons read them in.
void buildRootSources(eng::GameObject& root) {
    for (int i = 0; i < 3; ++i) {
        root.addComponent<eng::AudioSource>().setPlayOnAwake(false);
    }
}

// Where the weapons mark the last hit; they find it by its tag (active objects only) before their first
// frame.
void buildHitPoint(eng::World& w) {
    place(w, nullptr, "Bullet Hit Point").setTag(tags::BulletHitPoint);
}

// A HUD button that presses `input` on the touch-control layer when touched.
void inputButton(eng::World& w, eng::GameObject& hud, const std::string& name, std::string input) {
    eng::Button& b = button(w, hud, name);
    b.pointerDown.add([&w, input](const eng::PointerEventData&) { w.system<eng::Input>().press(input); });
}

eng::Text* textAt(eng::GameObject& hud, const char* path) {
    eng::Transform* t = hud.transform().find(path);
    return t ? t->gameObject().getComponent<eng::Text>() : nullptr;
}

void buildButtons(eng::World& w, eng::GameObject& hud, PlayerWeapons& inventory, WeaponBehavior& grenade,
                  WeaponBehavior& flamer) {
    inputButton(w, hud, "Fire Button", "Fire");
    inputButton(w, hud, "Reload Button", "Reload");
    eng::Button& toGrenade = button(w, hud, "Switch Button");
    toGrenade.onClick.bind(inventory, "OnGrenade");
    grenade.SwitchButton = &toGrenade.gameObject();
    eng::Button& throwIt = button(w, hud, "Grenade Fire Button");
    throwIt.onClick.bind(grenade, "DoFireOfGrenade");
    throwIt.gameObject().setActive(false);
    grenade.FireButton = &throwIt.gameObject();
    grenade.GrenadeCount = textAt(hud, "Grenade Count");
    if (eng::Transform* t = hud.transform().find("Flamethrower Button")) {
        flamer.FlamerButton = &t->gameObject();
    }
}

} // namespace

void buildWeaponSet(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    eng::GameObject& root = *rig.weapons;
    buildRootSources(root);
    auto& inventory = *root.getComponent<PlayerWeapons>();
    inventory.changesnd = eng::AudioClip("Weapon Switch", 0.3f);
    const WeaponHud info = buildWeaponHud(w, hud);
    std::array<WeaponBehavior*, kWeapons.size()> behaviours{};
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        eng::GameObject& obj = placeHidden(w, &root, kWeapons[i].name);
        obj.setLayer(layers::Player);
        behaviours[i] = &buildBehaviour(obj, kWeapons[i], info);
        inventory.weaponOrder.emplace_back(&obj);
    }
    inventory.grenadeOrder.emplace_back(inventory.weaponOrder[kGrenadeWeapon]);
    buildButtons(w, hud, inventory, *behaviours[kGrenadeWeapon], *behaviours[kFlamerWeapon]);
    buildHitPoint(w);
    // The impact effects first: they take the pool's entry 0, the sound emitters.
    buildWeaponEffects(w, rig);
    buildWeaponLight(w, rig, hud);
    buildMuzzleEffects(w, rig);
    buildGrenadeThrow(rig, *behaviours[kGrenadeWeapon]);
    bindFlameButton(*behaviours[kFlamerWeapon]);
}

} // namespace scenes
