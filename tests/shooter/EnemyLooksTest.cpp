// The shooter enemies' looks: the health bar's fill and colour, the soul that rises from a dead enemy and
// the random skin.
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyHealthBar.h"
#include "shooter/EnemySkinByMaterial.h"
#include "shooter/EnemySoulEffect.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

namespace {

// The tint runs between these two ends. In the cases below, green is the share of starting hit
// points divided by 0.3, capped at 1, and red is the rest: a share of 0.15 gives 0.5 of each.
constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};

// Compares the channels one by one within a tolerance, because blended tints come out of float
// arithmetic and need not match exactly; the message names the case and the channel that differs.
void expectColour(glm::vec4 got, glm::vec4 want, const std::string& what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " channel " << i;
    }
}

// ---------------------------------------------------------------- health bar

// An enemy of 100 hit points with its bar: the fill image under the bar object.
class HealthBarTest : public testing_support::WorldTest {
protected:
    // The hit points must be in place before the closing frame, since the bar takes its maximum
    // from them when it initialises. A test may call this again: the members then point at the
    // newest enemy, and the earlier ones stay in the world.
    void build(float hitPoints = 100.f, bool horizontal = true, bool linked = true) {
        eng::GameObject& obj = world.createObject("Enemy");
        health = &obj.addComponent<CharacterDamage>();
        health->hitPoints = hitPoints;
        barObj = &world.createObject("Bar", &obj);
        fill = &world.createObject("Fill", barObj).addComponent<eng::Image>();
        fill->type = eng::ImageType::Filled;
        // The tint applies only to a horizontal fill, so the radial method serves the test that
        // expects an untouched colour.
        fill->fillMethod = horizontal ? eng::FillMethod::Horizontal : eng::FillMethod::Radial360;
        bar = &obj.addComponent<EnemyHealthBar>();
        // Left unlinked, the bar meets its first frame without an enemy, which is the case that
        // logs the warning.
        if (linked) {
            bar->characterDamage = health;
        }
        bar->healthFill = fill;
        // The bar initialises in this frame, with the hit points still full. Values a test sets
        // afterwards are therefore shares of the number given to build().
        world.frame();
    }

    // These point at objects that belong to the world and are replaced by each build().
    CharacterDamage* health = nullptr;
    eng::GameObject* barObj = nullptr;
    eng::Image* fill = nullptr;
    EnemyHealthBar* bar = nullptr;
};

TEST_F(HealthBarTest, FillAndColourFollowTheShareOfTheStartingHitPoints) {
    struct Case {
        float hitPoints;
        float fill;
        glm::vec4 colour;
        bool shown;
    };
    // The tint starts only below a share of 0.3, so 30 of 100 is still pure green, while 3 of 100
    // gives 0.03 / 0.3 = 0.1 green and 0.9 red. The negative row expects the fill to stop at 0.
    const Case cases[] = {
        {100.f, 1.f, kGreen, true},
        {60.f, 0.6f, kGreen, true},
        {30.f, 0.3f, kGreen, true},
        {15.f, 0.15f, {0.5f, 0.5f, 0.f, 1.f}, true}, // half-way from red to green
        {3.f, 0.03f, {0.9f, 0.1f, 0.f, 1.f}, true},
        {0.f, 0.f, kRed, false},
        {-60.f, 0.f, kRed, false}, // a backstab leaves less than nothing
    };
    for (const Case& c : cases) {
        const std::string what = "hit points " + std::to_string(c.hitPoints);
        // Each case needs a new enemy: a bar that has hidden itself does not show again, so the
        // row at -60 would prove nothing on the bar already hidden at 0.
        build();
        health->hitPoints = c.hitPoints;
        world.frame();
        EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-5f) << what;
        expectColour(fill->color, c.colour, what);
        EXPECT_EQ(barObj->activeSelf(), c.shown) << what;
    }
}

TEST_F(HealthBarTest, ADeadEnemysBarStaysHidden) {
    build();
    health->hitPoints = 0.f;
    world.frame();
    health->hitPoints = 50.f; // nothing brings an enemy back, but the bar would not show again anyway
    world.step(0.5);
    EXPECT_FALSE(barObj->activeSelf());
}

TEST_F(HealthBarTest, OnlyAHorizontalFillIsTinted) {
    // A horizontal fill at 10 of 100 would be two thirds red. Here the amount still has to drop to
    // 0.1 while the colour stays white.
    build(100.f, false);
    health->hitPoints = 10.f;
    world.frame();
    EXPECT_NEAR(fill->fillAmount(), 0.1f, 1e-5f);
    expectColour(fill->color, glm::vec4(1.f), "radial fill");
}

TEST_F(HealthBarTest, ASceneEventShowsTheHitPointsItCarries) {
    eng::GameObject& obj = world.createObject("Enemy");
    // Inactive before its components are added, so the bar has not initialised by the time the
    // event reaches it.
    obj.setActive(false);
    health = &obj.addComponent<CharacterDamage>();
    barObj = &world.createObject("Bar", &obj);
    fill = &world.createObject("Fill", barObj).addComponent<eng::Image>();
    bar = &obj.addComponent<EnemyHealthBar>();
    bar->characterDamage = health;
    bar->healthFill = fill;
    // The argument is the hit points left, not the damage done: 25 against a maximum of 100 fills
    // 0.25. The enemy's own hit points are not changed here, so the fill can only come from the
    // argument.
    bar->OnDamageTaken(25.f); // before its first frame: it initialises first
    EXPECT_TRUE(bar->hasInitialized);
    EXPECT_FLOAT_EQ(bar->maxHitPoints, 100.f);
    EXPECT_NEAR(fill->fillAmount(), 0.25f, 1e-5f);
}

TEST_F(HealthBarTest, WithoutItsEnemyTheBarWarnsAndIsNeverUpdated) {
    build(100.f, true, false);
    EXPECT_TRUE(log.contains("CharacterDamage reference not set in HealthBar script!"));
    // Linking the enemy after the failed start changes nothing. A working bar would drop to 0.4
    // here, but this one keeps its fill of 1.
    bar->characterDamage = health;
    health->hitPoints = 40.f;
    world.step(0.2);
    EXPECT_FALSE(bar->hasInitialized);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
}

// Nothing to take a share of: the bar reads empty and hides, with one line however long it stays.
TEST_F(HealthBarTest, AnEnemyThatStartsWithNoHitPointsShowsAnEmptyHiddenBar) {
    // With a maximum of 0 the share would be 0 / 0, so the bar has to handle this start apart from
    // the ordinary sum.
    build(0.f);
    // Half a second covers many frames, so a message written on each update would show up as a
    // count above 1.
    world.step(0.5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
    EXPECT_FALSE(barObj->activeSelf());
    int lines = 0;
    for (const auto& l : log.lines()) {
        lines += l.text.find("started with 0 hit points") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

// ---------------------------------------------------------------- soul

class SoulTest : public EnemyTest {
protected:
    // The scene's enemy, killed by the player; its soul is the dead object spawned where it stood.
    eng::GameObject& killEnemy(glm::vec3 at) {
        CharacterDamage& npc = enemy(at);
        // The 500 points are meant to kill in one hit, so the soul can be looked up by name
        // straight after it.
        playerHit(part(npc, "Chest"), 500.f);
        eng::GameObject* soul = world.find("Enemy Soul");
        EXPECT_NE(soul, nullptr);
        return *soul;
    }
    // Goes through the effect's own reference, so the tests look at the renderer that the effect
    // drives.
    static eng::SkinnedMeshRenderer& ghostOf(eng::GameObject& soul) {
        return *soul.getComponent<EnemySoulEffect>()->skinnedRenderer;
    }
    // Reads the first material only, through the renderer's materials() and not the shared ones.
    static float ghostAlpha(eng::GameObject& soul) {
        return ghostOf(soul).materials().front()->getColor("_BaseColor").a;
    }
};

TEST_F(SoulTest, TheGhostRisesAndFadesFromTheDeadEnemyAndIsGoneTwoSecondsLater) {
    // The clip has to be set before the kill, because the sound is expected to be playing as soon
    // as the soul appears.
    level->soulSFX = eng::AudioClip("Soul", 1.2f);
    const glm::vec3 at{3.f, 0.f, 7.f};
    eng::GameObject& soul = killEnemy(at);
    // Tells later whether the object still exists: the effect is expected to switch the soul off,
    // not destroy it, and the assertion on this reference comes before the last reads through
    // `soul`.
    const eng::Ref<eng::GameObject> keep(&soul);
    EXPECT_TRUE(ghostOf(soul).enabled());
    EXPECT_FLOAT_EQ(ghostAlpha(soul), 1.f);
    const glm::vec3 start = ghostOf(soul).transform().position();
    EXPECT_NEAR(glm::distance(start, at), 0.f, 1e-4f) << "the soul starts where the enemy stood";
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("Soul"), 1u);

    // Half-way through, the alpha is 0.5 and the rise 1 unit, so both run linearly over two
    // seconds. Each tolerance amounts to 0.04 s of movement, which allows for steps that do not
    // land exactly on the second.
    world.step(1.0);
    EXPECT_NEAR(ghostAlpha(soul), 0.5f, 0.02f);
    EXPECT_NEAR(ghostOf(soul).transform().position().y, start.y + 1.f, 0.04f);
    EXPECT_TRUE(soul.activeSelf());

    world.step(1.0);
    ASSERT_TRUE(keep);
    EXPECT_FLOAT_EQ(ghostAlpha(soul), 0.f);
    EXPECT_NEAR(ghostOf(soul).transform().position().y, start.y + 2.f, 1e-4f);
    // The soul object itself has climbed the 2 units, not just the ghost under it.
    EXPECT_NEAR(soul.transform().position().y, at.y + 2.f, 1e-4f);
    EXPECT_FALSE(ghostOf(soul).enabled());
    EXPECT_FALSE(soul.activeSelf());
}

// The object goes at 2 s, or once a longer fade is over, never mid-fade.
TEST_F(SoulTest, TheObjectGoesWhenTheEffectIsOver) {
    struct Case {
        float delay;
        float fade;
        double gone;
    };
    // The delay is not added to the fade: 0.5 and 2 end at 2.0, not 2.5. In each row the end is
    // the largest of 2 seconds, the delay and the fade.
    const Case cases[] = {{0.5f, 2.f, 2.0}, {0.5f, 1.f, 2.0}, {0.f, 3.f, 3.0}, {2.5f, 1.f, 2.5}};
    for (const Case& c : cases) {
        const std::string what = "delay " + std::to_string(c.delay) + " fade " + std::to_string(c.fade);
        eng::GameObject& soul = world.createObject("Soul");
        // Kept inactive while it is set up, so the effect starts with its renderer and times in
        // place and the clock runs from the activation below.
        soul.setActive(false);
        auto& effect = soul.addComponent<EnemySoulEffect>();
        effect.skinnedRenderer = &world.createObject("Ghost", &soul).addComponent<eng::SkinnedMeshRenderer>();
        effect.delayBeforeFade = c.delay;
        effect.fadeDuration = c.fade;
        soul.setActive(true);
        // Stops 0.05 s short to catch a soul that goes too early; the second step then reaches the
        // expected moment.
        world.step(c.gone - 0.05);
        EXPECT_TRUE(soul.activeSelf()) << what;
        world.step(0.05);
        EXPECT_FALSE(soul.activeSelf()) << what;
    }
}

TEST_F(SoulTest, ASoulLeftOnInALivingEnemyWaitsForTheDeath) {
    CharacterDamage& npc = enemy();
    eng::GameObject& soul = world.createObject("Soul", &npc.gameObject());
    soul.setActive(false);
    auto& effect = soul.addComponent<EnemySoulEffect>();
    effect.skinnedRenderer = &world.createObject("Ghost", &soul).addComponent<eng::SkinnedMeshRenderer>();
    // This first activation finds the enemy alive, so the ghost is hidden and the log says why.
    soul.setActive(true);
    EXPECT_FALSE(effect.skinnedRenderer->enabled());
    EXPECT_TRUE(log.containsPart("enabled on a living enemy"));
    // The soul is off during the death and switched on again after it, so the same effect now
    // starts against a dead enemy.
    soul.setActive(false);
    playerHit(part(npc, "Chest"), 500.f);
    soul.setActive(true);
    EXPECT_TRUE(effect.skinnedRenderer->enabled());
    EXPECT_EQ(soul.transform().parent(), nullptr) << "detached from the body";
}

TEST_F(SoulTest, WithoutItsGhostTheSoulWarnsAndStays) {
    eng::GameObject& soul = world.createObject("Lost Soul");
    soul.addComponent<EnemySoulEffect>();
    // Runs past the 2 seconds at which a soul with a ghost would have gone.
    world.step(2.5);
    EXPECT_TRUE(log.contains("EnemySoulEffect: skinnedRenderer not assigned on Lost Soul"));
    EXPECT_TRUE(soul.activeSelf());
}

// ---------------------------------------------------------------- skin

class SkinTest : public EnemyTest {};

// The scene's enemies, made from their template as the spawners make them.
TEST_F(SkinTest, EveryRendererOfAnEnemyWearsTheSameOneOfTheFiveSkins) {
    const eng::Template raider = scenes::enemyTemplate({"Raider", 100.f, 4.f, 20.f, 2.f});
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        eng::GameObject& obj = world.instantiate(raider);
        const auto& skin = *obj.getComponent<EnemySkinByMaterial>();
        // The sizes are asserted first because front() on an empty list would be undefined.
        ASSERT_EQ(skin.materialVariants.size(), 5u);
        ASSERT_EQ(skin.targetRenderers.size(), 3u);
        // The first renderer's material is the reference: it must be one of the variants, compared
        // by pointer, and every slot of all three renderers must hold that same object.
        const eng::MaterialPtr worn = skin.targetRenderers.front()->sharedMaterial();
        ASSERT_NE(std::find(skin.materialVariants.begin(), skin.materialVariants.end(), worn),
                  skin.materialVariants.end());
        for (const auto& r : skin.targetRenderers) {
            for (const eng::MaterialPtr& m : r->sharedMaterials()) {
                EXPECT_EQ(m, worn) << r->name();
            }
        }
        seen.insert(worn->name());
    }
    // With five equally likely skins, twelve enemies all drawing the same one has a chance of
    // (1/5)^11, about 2 in 100 million, so the unscripted draws do not make this check flaky in
    // practice.
    EXPECT_GE(seen.size(), 2u) << "a draw per enemy";
    EXPECT_FALSE(log.containsPart("No materialVariants"));
}

// Draws map evenly onto the variants; every slot of every renderer takes the one drawn; without variants the
// renderers keep what they wore.
TEST_F(SkinTest, TheDrawPicksTheVariantForEverySlotAndNoVariantsLeaveTheRenderers) {
    const eng::MaterialPtr bare = eng::Material::create("Bare");
    std::vector<eng::MaterialPtr> variants;
    for (const char* n : {"A", "B", "C", "D", "E"}) {
        variants.push_back(eng::Material::create(n));
    }
    struct Case {
        float draw;
        const char* worn;
    };
    // A draw times five, rounded down, is the index: 0.999 gives 4.995 and so E, 0.5 gives 2.5 and
    // so C. The repeated 0.5 shows that a pick does not depend on the one before. The -1 is no
    // draw but marks the case without variants.
    const Case cases[] = {{0.f, "A"}, {0.999f, "E"}, {0.5f, "C"}, {0.5f, "C"}, {-1.f, "Bare"}};
    for (const Case& c : cases) {
        eng::GameObject& obj = world.createObject("Skinned");
        // The skin is chosen on activation, so the renderers, the variants and the scripted draw
        // must all be set before it.
        obj.setActive(false);
        auto& r = obj.addComponent<eng::MeshRenderer>();
        r.setSharedMaterials({bare, bare});
        auto& skin = obj.addComponent<EnemySkinByMaterial>();
        // The empty entry checks that a missing renderer is passed over and the real one is still
        // dressed.
        skin.targetRenderers = {&r, nullptr};
        if (c.draw >= 0.f) {
            skin.materialVariants = variants;
            world.random().script({c.draw});
        }
        obj.setActive(true);
        ASSERT_EQ(r.sharedMaterials().size(), 2u);
        EXPECT_EQ(r.sharedMaterials()[0]->name(), c.worn) << c.draw;
        EXPECT_EQ(r.sharedMaterials()[1]->name(), c.worn) << c.draw;
    }
    EXPECT_TRUE(log.contains("Skinned: No materialVariants assigned in EnemySkinByMaterial"));
}

} // namespace
