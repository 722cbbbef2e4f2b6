// The looks of a shooter enemy: its skin, its health bar and the soul that rises from it when it dies.
#include "scenes/EnemyTemplates.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyHealthBar.h"
#include "shooter/EnemySkinByMaterial.h"
#include "shooter/EnemySoulEffect.h"

#include <array>
#include <string>
#include <vector>

namespace scenes {

namespace {

// These must match the child names that buildShooterEnemy gives the body parts, as addSkin finds
// them by name.
constexpr std::array<const char*, 3> kBodyParts = {"Head", "Chest", "Legs"};
constexpr int kSkinCount = 5;
// Just above the head: its sphere is centred at 1.7 with radius 0.15, so it ends at 1.85 and
// leaves a gap of 0.25.
constexpr float kBarHeight = 2.1f;
constexpr glm::vec4 kGhostTint{0.75f, 0.85f, 1.f, 1.f};

// One set for every enemy: the skin a renderer wears is shared, as skins are.
const std::vector<eng::MaterialPtr>& skins() {
    static const std::vector<eng::MaterialPtr> all = [] {
        std::vector<eng::MaterialPtr> out;
        for (int i = 1; i <= kSkinCount; ++i) {
            out.push_back(eng::Material::create("Enemy Skin " + std::to_string(i)));
        }
        return out;
    }();
    return all;
}

const eng::MaterialPtr& bareSkin() {
    static const eng::MaterialPtr bare = eng::Material::create("Enemy Skin Bare");
    return bare;
}

void addSkin(eng::GameObject& enemy) {
    auto& skin = enemy.addComponent<EnemySkinByMaterial>();
    skin.materialVariants = skins();
    for (const char* part : kBodyParts) {
        // Looks among the enemy's children, so the body parts have to be built first. A part that
        // is not found gets no renderer and is left out of targetRenderers.
        eng::Transform* t = enemy.transform().find(part);
        if (!t) {
            continue;
        }
        auto& r = t->gameObject().addComponent<eng::MeshRenderer>();
        // Every part starts in the same bare material; the numbered skins are only handed over as
        // variants.
        r.setSharedMaterial(bareSkin());
        skin.targetRenderers.emplace_back(&r);
    }
}

// The fill is a horizontal filled image; its parent, the bar, is what hides at 0.
void addHealthBar(eng::World& w, eng::GameObject& enemy, CharacterDamage& health) {
    eng::GameObject& bar = place(w, &enemy, "Health Bar", {0.f, kBarHeight, 0.f});
    // World space keeps the bar at its place over the enemy, moving with it as its child, rather
    // than flat on the screen.
    bar.addComponent<eng::Canvas>().renderMode = eng::CanvasRenderMode::WorldSpace;
    eng::Image& fill = image(w, bar, "Health Fill", "Health Bar Fill");
    fill.type = eng::ImageType::Filled;
    fill.fillMethod = eng::FillMethod::Horizontal;
    auto& shown = enemy.addComponent<EnemyHealthBar>();
    shown.characterDamage = &health;
    shown.healthFill = &fill;
}

const eng::MaterialPtr& ghostMaterial() {
    // Made and tinted once, then shared by all souls, so a colour set on it later would change
    // every one of them.
    static const eng::MaterialPtr ghost = [] {
        eng::MaterialPtr m = eng::Material::create("Enemy Ghost", "Transparent");
        m->setColor("_BaseColor", kGhostTint);
        return m;
    }();
    return ghost;
}

eng::GameObject& buildSoul(eng::World& w) {
    // Created without a parent, so the soul does not depend on the dead enemy's object.
    eng::GameObject& root = w.createObject("Enemy Soul");
    eng::GameObject& ghost = place(w, &root, "Ghost");
    auto& body = ghost.addComponent<eng::SkinnedMeshRenderer>();
    body.setSharedMaterial(ghostMaterial());
    root.addComponent<EnemySoulEffect>().skinnedRenderer = &body;
    return root;
}

} // namespace

// Call it after CharacterDamage and the body parts are on the enemy. Without CharacterDamage it
// adds nothing at all, not even the skin.
void addEnemyLooks(eng::World& w, eng::GameObject& enemy) {
    auto* health = enemy.getComponent<CharacterDamage>();
    if (!health) {
        return;
    }
    addSkin(enemy);
    addHealthBar(w, enemy, *health);
    // Stores the builder, not a soul: nothing is created until it is called with a world.
    health->deadObject = buildSoul;
}

} // namespace scenes
