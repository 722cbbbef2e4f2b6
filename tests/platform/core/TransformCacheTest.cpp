// World poses come from a cache: after any change up the chain a read must agree with the pose built from the
// locals, and the moved-object list must still hold every watched object below a moved one.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The pose built from the locals, root first: what a read must return.
glm::mat4 fromLocals(const eng::Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.f), t.localScale());
    return t.parent() ? fromLocals(*t.parent()) * local : local;
}

glm::quat rotationFromLocals(const eng::Transform& t) {
    return t.parent() ? rotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

struct Chain {
    eng::GameObject* root;
    eng::GameObject* mid;
    eng::GameObject* leaf;
    eng::GameObject* other; // a second root to move things under
};

struct Change {
    const char* name;
    std::function<void(eng::World&, Chain&)> apply;
};

class TransformCache : public testing_support::WorldTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TransformCache, ReadsAfterAChangeUpTheChainMatchThePoseFromTheLocals) {
    Chain c;
    c.root = &world.createObject("Root");
    c.mid = &world.createObject("Mid", c.root);
    c.leaf = &world.createObject("Leaf", c.mid);
    c.other = &world.createObject("Other");
    c.mid->transform().setLocalPosition({1.f, 2.f, 3.f});
    c.leaf->transform().setLocalEulerAngles({0.f, 30.f, 0.f});
    c.other->transform().setPosition({-4.f, 0.f, 1.f});
    (void)c.leaf->transform().localToWorld(); // fills the cache down the chain
    (void)c.other->transform().localToWorld();

    GetParam().apply(world, c);

    const eng::Transform& leaf = c.leaf->transform();
    const glm::mat4 expected = fromLocals(leaf);
    EXPECT_EQ(leaf.localToWorld(), expected);
    EXPECT_EQ(leaf.position(), glm::vec3(expected[3]));
    EXPECT_EQ(leaf.rotation(), rotationFromLocals(leaf));
    EXPECT_LT(glm::length(leaf.inverseTransformPoint(leaf.position())), 1e-4f);
}

const Change kChanges[] = {
    {"RootMoved",
     [](eng::World&, Chain& c) {
         c.root->transform().setPosition({5.f, 0.f, -2.f});
     }},
    {"RootTurned",
     [](eng::World&, Chain& c) {
         c.root->transform().setEulerAngles({0.f, 90.f, 10.f});
     }},
    {"RootScaled",
     [](eng::World&, Chain& c) {
         c.root->transform().setLocalScale({2.f, 1.f, 0.5f});
     }},
    {"MidMovedTwice",
     [](eng::World&, Chain& c) {
         c.mid->transform().translate({0.f, 1.f, 0.f});
         c.mid->transform().translate({1.f, 0.f, 0.f});
     }},
    {"MidUnderAnotherRoot",
     [](eng::World&, Chain& c) { c.mid->transform().setParent(&c.other->transform(), false); }},
    {"RootUnderAnotherRootThenMoved",
     [](eng::World&, Chain& c) {
         c.root->transform().setParent(&c.other->transform());
         c.other->transform().setPosition({0.f, 3.f, 0.f});
     }},
    {"ChildAddedUnderAMovedRoot",
     [](eng::World& w, Chain& c) {
         c.root->transform().setPosition({1.f, 1.f, 1.f});
         eng::GameObject& extra = w.createObject("Extra", c.leaf);
         (void)extra.transform().position();
         c.root->transform().setPosition({2.f, 1.f, 1.f});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TransformCache, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

bool listed(const std::vector<eng::Ref<eng::GameObject>>& moved, const eng::GameObject& o) {
    for (const auto& r : moved) {
        if (r.get() == &o) {
            return true;
        }
    }
    return false;
}

// A root moved twice in one pass walks its subtree once; an object watched in between is still listed when
// the root moves again, and the next pass walks afresh.
using MovedMarking = testing_support::WorldTest;

TEST_F(MovedMarking, ObjectsBelowAMovedRootStayListed) {
    eng::GameObject& root = world.createObject("Root");
    eng::GameObject& a = world.createObject("A", &root);
    eng::GameObject& b = world.createObject("B", &a);
    std::vector<eng::Ref<eng::GameObject>> moved;
    world.watchTransform(a);
    world.takeMovedObjects(moved);

    root.transform().setPosition({1.f, 0.f, 0.f});
    world.watchTransform(b);
    root.transform().setPosition({2.f, 0.f, 0.f});
    world.takeMovedObjects(moved);
    EXPECT_TRUE(listed(moved, a));
    EXPECT_TRUE(listed(moved, b));
    EXPECT_EQ(moved.size(), 2u);

    root.transform().setPosition({3.f, 0.f, 0.f});
    world.takeMovedObjects(moved);
    EXPECT_TRUE(listed(moved, a));
    EXPECT_TRUE(listed(moved, b));
}

} // namespace
