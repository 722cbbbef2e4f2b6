#pragma once

// Internals of the physics subsystem: the Bullet world and the engine's tables around it. Only the physics
// sources include this.

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBroadphase.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/ShapeMath.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

// What a Bullet object's user index 2 says it is.
enum class BulletKind : int { None = 0, Collider = 1, Body = 2 };

// Order of creation of a component: its object's, then its place on the object.
struct CreationKey {
    std::uint64_t object = 0;
    std::uint32_t component = 0;
    auto operator<=>(const CreationKey&) const = default;
};

// The fields of a collider its Bullet shape was built from; compared at each frame start, step and move.
struct ColliderFields {
    glm::vec4 size{0.f}; // box: size; sphere: radius; capsule: radius, height, direction
    glm::vec3 center{0.f};
    int layer = 0;
    bool trigger = false;
    bool operator==(const ColliderFields&) const = default;
};

struct ColliderEntry {
    Collider* collider = nullptr; // null: free slot
    Ref<Collider> ref;
    CreationKey key;
    ColliderShape kind = ColliderShape::Box;
    ColliderFields fields;
    ShapeDims dims; // after scale
    ShapePose pose; // world frame of the shape, kept current
    int body = -1;  // the rigid body it rides with (solid part or trigger)
    int part = -1;  // child index in the body's compound (solid parts only)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // own Bullet object: static solids and every trigger
    int selfSlot[1] = {-1};                    // its own slot, as a one-element list
    bool dirty = true;
    std::string loggedProblem; // the last bad-data line logged, so it is logged once
    bool loggedUnplaced = false;
};

struct BodySettings {
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.f;
    float maxAngularVelocity = 0.f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    bool queryOnlyWhenKinematic = false;
    bool operator==(const BodySettings&) const = default;
    // The broadphase filter group its Bullet body is added with.
    int filterGroup() const {
        return isKinematic && queryOnlyWhenKinematic ? kQueryOnlyGroup : btBroadphaseProxy::AllFilter;
    }
};

struct BodyEntry {
    Rigidbody* rb = nullptr; // null: free slot
    Ref<Rigidbody> ref;
    CreationKey key;
    int depth = 0;          // in the object hierarchy: parents write their pose first
    std::vector<int> parts; // solid colliders, creation order; parts[i] is compound child i
    std::unique_ptr<btCompoundShape> compound; // none when a lone centred part's own shape serves
    std::unique_ptr<btRigidBody> body;
    glm::vec3 com{0.f}; // centre of mass from the object's origin, in the object's rotated frame
    BodySettings applied;
    std::uint32_t layerBits = 0; // layers of the parts
    glm::vec3 stepVelocity{0.f}; // velocity going into the last step
    bool rebuild = true;
    bool inWorld = false;
    bool written = false;   // its pose was written back by the last step
    bool wasActive = false; // awake going into the last step
    bool loggedUnplaced = false;

    bool dynamic() const { return !applied.isKinematic; }
};

// A joint and the Bullet constraint made for it once both of its bodies are in the world.
struct JointEntry {
    Joint* joint = nullptr; // null: free slot
    Ref<Joint> ref;
    int a = -1; // body slots the constraint joins (own, connected)
    int b = -1;
    glm::vec3 comA{0.f}; // the bodies' centres of mass when it was made: a change remakes it
    glm::vec3 comB{0.f};
    std::unique_ptr<btTypedConstraint> constraint;
};

// A pair of colliders by slot, lower slot first.
using PairKey = std::uint64_t;
inline PairKey pairKey(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(a < b ? a : b);
    const auto hi = static_cast<std::uint64_t>(a < b ? b : a);
    return (lo << 32) | hi;
}

// Runs the narrow phase but for trigger pairs (tested exactly after each step) and, while the last
// detection is fresh, for pairs of which neither object was moved since (their manifolds still hold).
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    explicit PhysicsDispatcher(btCollisionConfiguration* config);
    bool fresh = false;
};

// Marks a Bullet object as moved by code since the last detection.
inline void markPlaced(btCollisionObject& o) {
    o.setUserIndex3(1);
}

// A touching pair after a step, lower creation key first. Collision points sit in the step's pool.
struct ContactRecord {
    int a = -1;
    int b = -1;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

struct RawContact {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f}; // from b towards a
    float separation = 0.f;
};

enum class ContactPhase : unsigned char { Enter, Stay, Exit };

struct ContactEvent {
    bool trigger = false;
    ContactPhase phase = ContactPhase::Enter;
    ContactRecord record;
    const Collider* a = nullptr; // who the slots held when the event was made
    const Collider* b = nullptr;
};

// A cast's segment: unit direction and bounded length.
struct Cast {
    glm::vec3 dir{0.f};
    float length = 0.f;
    glm::vec3 end(glm::vec3 origin) const { return origin + dir * length; }
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(Physics::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    Physics::Impl& impl_;
};

// What a cast met: the collider's slot, where along the cast, the surface normal.
struct CastFound {
    int slot = -1;
    float fraction = 1.f;
    glm::vec3 normal{0.f};
    glm::vec3 point{0.f}; // sphere casts only
};

struct Physics::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    Physics* owner = nullptr;
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher{&config};
    PhysicsBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysicsDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::vector<ColliderEntry> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> freeBodies;
    std::vector<JointEntry> joints;
    std::vector<int> freeJoints;
    std::size_t liveJoints = 0;
    std::size_t liveColliders = 0;
    std::uint64_t navVersion = 0; // see Physics::navGeometryVersion
    bool anyDirty = false;
    bool filtersDirty = false;
    bool allFiltersDirty = false;
    std::vector<int> filterDirtyColliders;

    std::array<std::uint32_t, 32> layerIgnore{}; // bit l2 of entry l1: layers l1 and l2 do not touch
    struct AnchorPairHash {
        std::size_t operator()(const std::pair<const Anchor*, const Anchor*>& p) const {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    std::unordered_set<std::pair<const Anchor*, const Anchor*>, AnchorPairHash> ignored;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignoredRefs; // keeps the anchors alive

    glm::vec3 appliedGravity{0.f};
    float stepLength = 0.02f;
    std::size_t steps = 0;

    std::vector<ContactRecord> triggerContacts; // touching after the last step, in dispatch order
    std::vector<ContactRecord> collisionContacts;
    std::vector<RawContact> contactPoints; // of the last step's collisions
    struct TaggedPoint {
        PairKey pair = 0;
        std::size_t arrival = 0;
        int a = -1;
        int b = -1;
        RawContact point;
    };
    std::vector<TaggedPoint> taggedPoints;  // scratch of one step's collision points
    std::vector<ContactRecord> triggersNow; // scratch: this step's lists before they replace the last ones
    std::vector<ContactRecord> collisionsNow;
    std::vector<int> writeOrder; // scratch of the write-back: bodies in the world, parents first
    std::vector<Ref<GameObject>> movedScratch; // scratch of applyMoved: the objects moved since the last pass
    std::vector<ContactEvent> events;          // scratch of one dispatch: exits first
    std::vector<ContactEvent> pendingArrivals; // then enters and stays
    std::vector<Ref<Component>> receivers;     // scratch of one delivery
    std::vector<ContactPoint> contactScratch;  // the points' storage, lent to each delivery
    std::size_t contactRoom = 0;               // the collider count the contact lists were sized for
    std::vector<CastFound> castScratch;        // scratch of one ray: what it met
    std::vector<const btCollisionObject*> boxScratch; // scratch of one overlap: the broadphase's candidates
    std::vector<int> overlapScratch;                  // and the colliders in reach

    // --- tables (PhysicsWorld.cpp)
    int addCollider(Collider& c);
    void removeCollider(Collider& c);
    int addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    ColliderEntry* entryOf(const Collider& c);
    BodyEntry* bodyOf(const Rigidbody& rb);
    int resolveBody(const Collider& c) const;
    int addJoint(Joint& j);
    void removeJoint(Joint& j);
    void markDirty(int slot);
    void navChanged(const Collider& c);
    void rehomeColliders(GameObject& root);

    // --- keeping Bullet where the objects are (PhysicsSync.cpp)
    void sync(bool readFields);
    void applyMoved(bool afterStep);
    void colliderMoved(Collider& c, bool afterStep);
    void scanFields();
    void rebuildDirty();
    void buildCollider(int slot);
    void detachCollider(int slot);
    void rebuildBody(int b);
    void applySettings(BodyEntry& be);
    void placeBody(BodyEntry& be, glm::vec3 objPos, glm::quat objRot, bool teleport);
    void placeStandalone(ColliderEntry& e);
    void movePart(const ColliderEntry& e);
    bool placeable(BodyEntry& be, glm::vec3 pos, glm::quat rot);
    btTransform partLocal(const BodyEntry& be, int part) const; // the part's frame in the body's
    void refreshFilters();
    void readdObject(btCollisionObject* o);

    // --- joints (PhysicsJoints.cpp)
    void linkJoints();
    bool jointHolds(const JointEntry& je) const;
    void makeConstraint(JointEntry& je, BodyEntry& a, BodyEntry& b);
    void unlink(JointEntry& je);
    void unlinkJointsOf(int body);
    ColliderFields fieldsOf(const Collider& c, ColliderShape kind) const;

    // --- filtering (PhysicsWorld.cpp)
    bool pairAllowed(int a, int b) const;
    bool objectsAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    int colliderAt(const btCollisionObject* o, int childIndex) const;
    std::span<const int> collidersOf(const btCollisionObject* o) const;
    bool isTriggerObject(const btCollisionObject* o) const;
    bool layerInMask(int slot, int mask) const {
        return ((static_cast<unsigned>(mask) >> colliders[static_cast<std::size_t>(slot)].fields.layer) &
                1u) != 0;
    }

    // --- stepping (PhysicsStep.cpp)
    void step(float dt);
    void prepareBodies(float dt);
    void applyForces(BodyEntry& be, float dt);
    void writeBack();

    // --- contacts (PhysicsContacts.cpp)
    void findContacts();
    void reserveContacts();
    void findTriggerContacts(std::vector<ContactRecord>& out);
    void findCollisionContacts(std::vector<ContactRecord>& out, std::vector<RawContact>& points);
    void sortContacts(std::vector<ContactRecord>& records) const;
    void diffContacts(bool trigger, const std::vector<ContactRecord>& before,
                      const std::vector<ContactRecord>& now);
    void dispatchContacts();
    void deliver(const ContactEvent& ev);
    bool stillLinked(int slot, const Collider* c) const;
    void collisionFor(const ContactEvent& ev, bool sideA, Collision& col) const;
    void dropContactsOf(int slot);
    CreationKey keyOf(int slot) const { return colliders[static_cast<std::size_t>(slot)].key; }

    // --- queries (PhysicsQueries.cpp)
    bool queryBounds(btVector3& lo, btVector3& hi);
    std::optional<Cast> startCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, const char* what);
    void fillHit(RaycastHit& hit, int slot, glm::vec3 point, glm::vec3 normal, float distance) const;
};

} // namespace eng
