// The pool makes every copy before its first frame and then only hands them out in turn and takes them back.
#include "platform/core/Transform.h"
#include "player/OruObjectPool.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ObjectPool : public testing_support::WorldTest {
protected:
    // The entry must be in objRegistry before world.frame(), since that first frame makes the
    // copies; the tests rely on pooledObjs being full when this returns.
    OruObjectPool& pool(int size) {
        auto& p = world.createObject("Object Pool").addComponent<OruObjectPool>();
        MultiDimensionalPool marks;
        marks.obj = [](eng::World& w) -> eng::GameObject& { return w.createObject("Mark"); };
        marks.poolSize = size;
        p.objRegistry.push_back(std::move(marks));
        world.frame();
        return p;
    }
};

TEST_F(ObjectPool, HandsOutInTurnAndTakesTheOldestAgainWhenAllAreOut) {
    OruObjectPool& p = pool(3);
    ASSERT_EQ(OruObjectPool::instance.get(), &p);
    ASSERT_EQ(p.objRegistry[0].pooledObjs.size(), 3u);
    for (const auto& obj : p.objRegistry[0].pooledObjs) {
        EXPECT_FALSE(obj->activeSelf());
        EXPECT_EQ(obj->transform().parent(), &p.transform());
    }
    // Counted while the copies are still hidden, so the later count can tell showing a copy from
    // making one.
    const std::size_t made = world.activeObjectCount();
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(p.SpawnPooledObj(0, {float(i), 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}));
        ASSERT_NE(out.back(), nullptr);
    }
    EXPECT_EQ(out[3], out[0]) << "the fourth takes the oldest";
    EXPECT_EQ(out[0]->transform().position(), glm::vec3(3.f, 0.f, 0.f));
    EXPECT_TRUE(out[1]->activeSelf());
    // With three copies the turn runs 0, 1, 2, 0, which leaves 1 as the next one due after four
    // calls.
    EXPECT_EQ(p.objRegistry[0].nextActive, 1);
    EXPECT_EQ(world.activeObjectCount(), made + 3) << "shown, none made";

    EXPECT_EQ(p.RecyclePooledObj(0, *out[1]), out[1]);
    EXPECT_FALSE(out[1]->activeSelf());
}

TEST_F(ObjectPool, ABadIndexAForeignObjectOrADestroyedCopyLogsAndGivesNothing) {
    OruObjectPool& p = pool(2);
    // The registry holds a single entry, so 1 is the first index past its end and -1 lies before
    // its start.
    EXPECT_EQ(p.SpawnPooledObj(1, {}, {1.f, 0.f, 0.f, 0.f}), nullptr);
    EXPECT_EQ(p.SpawnPooledObj(-1, {}, {1.f, 0.f, 0.f, 0.f}), nullptr);
    EXPECT_TRUE(log.containsPart("no entry 1"));
    eng::GameObject& stranger = world.createObject("Stranger");
    EXPECT_EQ(p.RecyclePooledObj(0, stranger), nullptr);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_TRUE(log.containsPart("does not hold \"Stranger\""));

    // Copy 0 is the one whose turn is next, so the following spawn runs into the destroyed object.
    world.destroy(*p.objRegistry[0].pooledObjs[0]);
    world.frame();
    EXPECT_EQ(p.SpawnPooledObj(0, {}, {1.f, 0.f, 0.f, 0.f}), nullptr);
    EXPECT_TRUE(log.containsPart("was destroyed"));
    // The failed call still used up its turn: the pool of two has moved on to copy 1, so one lost
    // copy does not block the entry.
    EXPECT_NE(p.SpawnPooledObj(0, {}, {1.f, 0.f, 0.f, 0.f}), nullptr) << "the next copy still serves";
}

} // namespace
