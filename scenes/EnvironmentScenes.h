#pragma once

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace scenes {

// One task the hider can be given: a zone on the floor and the line the task canvas shows.
struct TaskSpot {
    std::string name;
    std::string description;
    glm::vec2 position; // x, z on the floor
};

// What makes one environment differ from the others. Every environment shares one plan: a walled yard, a
// room with an open doorway at its front and the closed door in its back wall, an exit pen behind that door
// with the winning door in it, two portals (one in the yard, one in the room) and three task zones.
// Positions are x, z on the floor, whose top is at y = 0 and whose centre is the origin.
struct EnvironmentLayout {
    std::string sceneName;
    std::string title;    // names the environment's own objects ("Dockyard Floor")
    std::string roomName; // "Warehouse"
    glm::vec2 floorSize;
    float wallHeight = 3.f;
    glm::vec2 roomCenter;
    glm::vec2 roomSize;
    glm::vec2 hiderSpawn;
    glm::vec2 seekerSpawn;
    glm::vec2 portal1; // in the yard
    glm::vec2 portal2; // in the room
    std::array<TaskSpot, 3> tasks;
    std::string music;            // the environment's music clip
    std::vector<glm::vec2> coins; // on the hider's way to its first task
    std::string floorTag = "Dirt"; // the ground's surface: its impacts and marks
};

// Plan measures every environment shares.
inline constexpr float kWallThickness = 0.5f;
inline constexpr float kDoorwayWidth = 2.5f;   // the room's open front doorway
inline constexpr float kClosedDoorWidth = 2.f; // the gap the closed door fills
inline constexpr glm::vec2 kExitPenSize{3.f, 3.5f};
inline constexpr float kSpawnHeight = 1.05f; // the player's origin is its capsule's centre, 1 m over its feet

// The three environments, in the level flow's order: the saved level picks one by its index modulo three.
const std::array<EnvironmentLayout, 3>& environmentLayouts();

// Builds one environment scene: geometry, the room, doors, portals, spawn points, task zones, the task
// canvas, the navigation settings and the scene's `LevelSceneContext` wired to all of it.
void buildEnvironmentScene(eng::World& world, const EnvironmentLayout& layout);
void registerEnvironmentScenes(eng::World& world);

// Where the environment's parts end up, for the builder and for tests that walk the map.
struct EnvironmentPlan {
    glm::vec3 hiderSpawn;
    glm::vec3 seekerSpawn;
    glm::vec3 winDoor;
    glm::vec3 closedDoor;
    glm::vec3 roomDoorway;
    std::vector<glm::vec3> fleeSpawnPoints;
    std::vector<glm::vec3> workPoints;
    std::vector<glm::vec3> taskPoints; // where the hider stands to do each task
};
EnvironmentPlan planOf(const EnvironmentLayout& layout);

} // namespace scenes
