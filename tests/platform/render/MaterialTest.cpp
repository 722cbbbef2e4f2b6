/*
 * Checks which writes to a material reach which renderers, along with lookup by property name,
 * visibility and world bounds. Two renderers start on one shared material; calling material()
 * swaps a renderer over to a private copy, and from then on the two go separate ways. Comparing
 * MaterialPtr values tests identity, so equal pointers mean one material and not merely equal
 * colours.
 */
#include "platform/render/Material.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

using testing_support::WorldTest;

namespace {

const glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
const glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
// One scalar fills the four components, alpha included.
const glm::vec4 kWhite{1.f};

class MaterialTest : public WorldTest {
protected:
    // Both colours start at a known white, so a later white reading shows that a write did not
    // arrive.
    MaterialTest() : shared(eng::Material::create("Flash", "Particles/Additive")) {
        shared->setColor("_TintColor", kWhite);
        shared->setColor(kWhite);
        a = &world.createObject("A").addComponent<eng::MeshRenderer>();
        b = &world.createObject("B").addComponent<eng::MeshRenderer>();
        a->setSharedMaterial(shared);
        b->setSharedMaterial(shared);
    }

    eng::MaterialPtr shared;
    eng::MeshRenderer* a = nullptr;
    eng::MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, ColoursAreReadAndWrittenByPropertyName) {
    shared->setColor("_TintColor", kRed);
    EXPECT_EQ(shared->getColor("_TintColor"), kRed);
    EXPECT_EQ(shared->color(), kWhite) << "the main colour is its own property";
    EXPECT_TRUE(shared->hasColor("_TintColor"));
    EXPECT_FALSE(shared->hasProperty("_BaseColor"));

    // A missing colour reads as zero, alpha included, and logs a warning. The count covers the
    // whole test, so asking hasProperty beforehand added none.
    EXPECT_EQ(shared->getColor("_BaseColor"), glm::vec4(0.f));
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);
}

TEST_F(MaterialTest, ASharedMaterialChangesEveryRendererThatSharesIt) {
    shared->setColor(kRed);
    EXPECT_EQ(b->sharedMaterial()->color(), kRed);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST_F(MaterialTest, ARenderersOwnMaterialIsACopyMadeOnceAndKept) {
    eng::MaterialPtr own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the same instance on every later call";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws with it";
    EXPECT_EQ(own->name(), "Flash (Instance)");
    EXPECT_EQ(own->shader(), "Particles/Additive");

    own->setColor("_TintColor", kGreen);
    EXPECT_EQ(shared->getColor("_TintColor"), kWhite);
    EXPECT_EQ(b->sharedMaterial()->getColor("_TintColor"), kWhite);
    // Separation is checked both ways: the copy's green did not reach shared, and this red must
    // not reach the copy.
    shared->setColor(kRed);
    EXPECT_EQ(own->color(), kWhite) << "the copy no longer follows the shared one";
}

TEST_F(MaterialTest, EverySlotGetsItsOwnCopyAndACloneMakesItsOwnAgain) {
    auto second = eng::Material::create("Skin");
    a->setSharedMaterials({shared, second});
    const auto& mats = a->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    EXPECT_NE(mats[1], second);

    eng::GameObject& copy = world.clone(a->gameObject());
    auto* ca = copy.getComponent<eng::MeshRenderer>();
    ASSERT_NE(ca, nullptr);
    // Must be compared before ca->material(), which replaces the clone's material. Until then the
    // clone draws with the original's copies without treating them as its own.
    EXPECT_EQ(ca->sharedMaterials(), a->sharedMaterials());
    EXPECT_NE(ca->material(), a->material()) << "the clone does not write into the original's copy";
}

TEST_F(MaterialTest, TextureOffsetsAreKeptPerTextureName) {
    shared->setMainTextureOffset({0.5f, 0.25f});
    shared->setTextureOffset("_DetailAlbedoMap", {1.f, 2.f});
    EXPECT_EQ(shared->mainTextureOffset(), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(shared->textureOffset("_DetailAlbedoMap"), glm::vec2(1.f, 2.f));
    // A name that was not set reads as offset 0 and scale 1, which leaves the texture mapping
    // unchanged.
    EXPECT_EQ(shared->textureOffset("_BumpMap"), glm::vec2(0.f));
    EXPECT_EQ(shared->textureScale("_MainTex"), glm::vec2(1.f));
}

TEST_F(MaterialTest, ARendererIsVisibleWhileEnabledOnAnActiveObject) {
    EXPECT_TRUE(a->isVisible());
    a->setEnabled(false);
    EXPECT_FALSE(a->isVisible());
    a->setEnabled(true);
    // The component is enabled again first, so the object's state alone accounts for this result.
    a->gameObject().setActive(false);
    EXPECT_FALSE(a->isVisible());
}

TEST_F(MaterialTest, BoundsAreTheWorldBoxAroundTheLocalOne) {
    eng::Transform& t = a->gameObject().transform();
    a->localBounds = {{0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}};
    t.setPosition({1.f, 2.f, 3.f});
    t.setLocalScale(glm::vec3(2.f));
    auto box = a->bounds();
    // The local centre is scaled and then moved: 2 + 0.5 * 2 = 3.
    EXPECT_NEAR(box.center.y, 3.f, 1e-5);
    EXPECT_NEAR(box.size.x, 2.f, 1e-5);

    t.setEulerAngles({0.f, 45.f, 0.f});
    box = a->bounds();
    // The box stays aligned to the world axes, so turning a square of side 2 by 45 degrees widens
    // it to the diagonal, about 2.83. A turn about y leaves the height alone.
    EXPECT_NEAR(box.size.x, 2.f * std::sqrt(2.f), 1e-4);
    EXPECT_NEAR(box.size.y, 2.f, 1e-4);
}

} // namespace
