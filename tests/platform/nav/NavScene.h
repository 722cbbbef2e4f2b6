#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSettings.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>

// Small scenes built in code: a 20 x 20 m floor with its top at y = 0, walls and islands on request.
class NavScene : public testing_support::WorldTest {
public:
    static constexpr float kFloorHalf = 10.f;

protected:
    static eng::BoxCollider& box(eng::World& w, const std::string& name, glm::vec3 center, glm::vec3 size,
                                 eng::NavArea area) {
        eng::GameObject& o = w.createObject(name);
        o.transform().setPosition(center);
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = size;
        c.navArea = area;
        return c;
    }
    static void floor(eng::World& w) {
        box(w, "Floor", {0.f, -0.5f, 0.f}, {2 * kFloorHalf, 1.f, 2 * kFloorHalf}, eng::NavArea::Walkable);
    }
    // Across the floor at x = 0, from z = -6 to 6, 2 m high: the way from -x to +x goes around its ends.
    static void wall(eng::World& w) {
        box(w, "Wall", {0.f, 1.f, 0.f}, {1.f, 2.f, 12.f}, eng::NavArea::Obstacle);
    }

    // Registers and loads a scene the way the game does.
    void load(const std::string& name, std::function<void(eng::World&)> build,
              eng::LoadMode mode = eng::LoadMode::Single) {
        world.registerScene(name, std::move(build));
        world.loadSceneNow(name, mode);
    }

    eng::NavMesh& nav() { return world.system<eng::NavMesh>(); }

    eng::NavAgent& agent(glm::vec3 at, const std::string& name = "Agent") {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<eng::NavAgent>();
    }
};
