#include "scenes/GameplayWeaponLight.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

constexpr int kLitWeapon = 1; // the backup weapon, the cover-fire scene's first
constexpr glm::vec3 kModelAt{0.12f, -0.1f, 0.3f};
constexpr glm::vec3 kLightAt{0.f, 0.03f, 0.2f}; // under the barrel, in the model's space
constexpr float kSpotRange = 25.f;
constexpr float kSpotAngle = 45.f;
constexpr float kSpotIntensity = 2.f;
constexpr float kGlowRange = 1.5f;
constexpr float kGlowIntensity = 0.5f;

eng::Light& light(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Light::Type type) {
    auto& l = place(w, parent, name, kLightAt).addComponent<eng::Light>();
    l.type = type;
    l.setEnabled(false);
    return l;
}

// The model the light follows; the light base is the model, so the beam goes where the barrel points.
void fitLight(eng::World& w, eng::GameObject& gun, WeaponBehavior& weapon) {
    eng::GameObject& model = place(w, &gun, gun.name() + " Model", kModelAt);
    model.addComponent<eng::MeshRenderer>().setSharedMaterial(eng::Material::create(gun.name() + " Metal"));
    weapon.weaponMesh = &model;
    weapon.useLight = true;
    weapon.lightOn = false;
    weapon.lightBaseObj = &model;
    // The beam is placed where it shines from every frame, so nothing else carries it.
    eng::Light& spot = light(w, nullptr, gun.name() + " Flashlight", eng::Light::Type::Spot);
    spot.range = kSpotRange;
    spot.spotAngle = kSpotAngle;
    spot.intensity = kSpotIntensity;
    weapon.spot = &spot;
    eng::Light& glow = light(w, &model, "Flashlight Glow", eng::Light::Type::Point);
    glow.range = kGlowRange;
    glow.intensity = kGlowIntensity;
    weapon.point = &glow;
    auto& cone = place(w, &model, "Flashlight Cone", kLightAt).addComponent<eng::MeshRenderer>();
    cone.setSharedMaterial(eng::Material::create("Flashlight Cone", "Transparent"));
    cone.setEnabled(false);
    weapon.lightConeMesh = &cone;
}

} // namespace

void buildWeaponLight(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    auto* inventory = rig.weapons->getComponent<PlayerWeapons>();
    WeaponBehavior* weapon = inventory ? inventory->behaviourAt(kLitWeapon) : nullptr;
    if (!weapon) {
        return;
    }
    fitLight(w, weapon->gameObject(), *weapon);
    eng::Button& toggle = button(w, hud, "Flashlight Button");
    toggle.pointerDown.add(
        [&w](const eng::PointerEventData&) { w.system<eng::Input>().press("Toggle Flashlight"); });
}

} // namespace scenes
