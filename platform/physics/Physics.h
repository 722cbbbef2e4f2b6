#pragma once

#include "platform/core/Subsystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace eng {

class World;
class GameObject;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kAllLayers = -1;
// The layer casts pass through unless asked for it (the level's room volume sits there).
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// The physics world over Bullet: colliders, rigid bodies, layers, queries and contact events.
// Reached as world.system<Physics>(). Steps in the world's fixed step; fixed-step hooks run before it.
//
// Contacts are judged on the poses each step ends with and raised at the end of that step: enter, stay each
// step, exit. A trigger reacts to colliders when either side has a rigid body (kinematic counts); solid
// colliders touch when one side has a non-kinematic body. Hooks reach every component on the collider's
// object and on its rigid body's object, enabled or not. Disabling a collider, hiding or destroying its
// object drops its contacts without an exit; showing it again where it touches raises a new enter. Exits are
// raised before enters.
class Physics : public Subsystem {
public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    glm::vec3 gravity{0.f, -9.81f, 0.f};
    // What a query asked with QueryTriggers::UseGlobal (every query's default) does with trigger colliders.
    bool queriesHitTriggers = true;

    // --- queries. `mask` is a bit per layer (-1: every layer); casts and checkSphere default to every layer
    // but kIgnoreRaycastLayer, overlapSphere to every layer. Results are exact on every shape, box edges and
    // corners too. A cast never reports a collider holding its origin (a sphere cast: one its sphere overlaps
    // at the start); a zero direction, or a length of zero or less, hits nothing. An endless cast stops past
    // the far side of the world.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 int mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                 int mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider on the ray, nearest first.
    std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                       int mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into `out` (emptied first): a caller that keeps the list between frames allocates nothing.
    void raycastAll(std::vector<RaycastHit>& out, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                    int mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    int mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int mask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool linecast(glm::vec3 start, glm::vec3 end, int mask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching the sphere (holding its centre included), in creation order.
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, int mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    void overlapSphere(std::vector<Collider*>& out, glm::vec3 center, float radius, int mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool checkSphere(glm::vec3 center, float radius, int mask = kDefaultRaycastLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal);

    // --- collision filtering (contacts and triggers; queries use their mask)
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;
    void ignoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool getIgnoreLayerCollision(int layer1, int layer2) const;

    // --- engine side
    int order() const override { return -100; }
    void fixedStep(float dt) override;

    void beginFrame() override;

    void addCollider(Collider& c);
    void colliderChanged(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    // The body's centre of mass in the world, and the point of its colliders nearest to p (its centre of mass
    // when it has none).
    glm::vec3 centerOfMass(const Rigidbody& rb) const;
    glm::vec3 closestPointOfBody(const Rigidbody& rb, glm::vec3 p) const;

    // Bullet's world underneath, for side-by-side measurements; its objects follow the engine's, so leave
    // them.
    btDiscreteDynamicsWorld& bulletWorld();
    std::size_t colliderCount() const;
    // Changes whenever a collider that feeds the navigation mesh is added, removed, moved by code or changed;
    // moves made since the last query are taken in first.
    std::uint64_t navGeometryVersion();
    std::size_t stepCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
