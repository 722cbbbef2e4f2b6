#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

// Resting bodies hover within a hair of what they lie on; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

enum class Phase : unsigned char { Enter, Stay, Exit };

struct ContactEvent {
    bool trigger = false;
    Phase phase = Phase::Enter;
    const ContactRecord* record = nullptr;
    Ref<Collider> a;
    Ref<Collider> b;
};

// The components that hear a collider's contacts: those on its object and on its rigid body's object, but for
// the physics components themselves (they have no contact hooks).
void receiversOf(const Physics::Impl& impl, int slot, std::vector<Ref<Component>>& out) {
    out.clear();
    const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
    const auto add = [&out](const GameObject& o) {
        for (const auto& c : o.components()) {
            if (!dynamic_cast<const Collider*>(c.get()) && !dynamic_cast<const Rigidbody*>(c.get()) &&
                !c->destroyed()) {
                out.emplace_back(c.get());
            }
        }
    };
    const GameObject& own = e.collider->gameObject();
    add(own);
    if (e.body >= 0) {
        const GameObject& bodyObj = impl.bodies[static_cast<std::size_t>(e.body)].rb->gameObject();
        if (&bodyObj != &own) {
            add(bodyObj);
        }
    }
}

} // namespace

void Physics::Impl::findContacts() {
    // Pairs and manifolds for the poses this step ended with. The next step starts from these: its own pass
    // only redoes the pairs that code moved in between.
    dispatcher.fresh = false;
    dyn.performDiscreteCollisionDetection();
    dispatcher.fresh = true;
    for (auto& e : colliders) {
        if (e.object) {
            e.object->setUserIndex3(0);
        }
    }
    for (auto& be : bodies) {
        if (be.body) {
            be.body->setUserIndex3(0);
        }
    }
    std::vector<ContactRecord> triggers;
    std::vector<ContactRecord> collisions;
    findTriggerContacts(triggers);
    findCollisionContacts(collisions);
    dispatchContacts(std::move(triggers), std::move(collisions));
}

// Every broadphase pair with a trigger is tested exactly, part by part, on the poses the step ended with.
void Physics::Impl::findTriggerContacts(std::vector<ContactRecord>& out) {
    btBroadphasePairArray& pairs = dyn.getPairCache()->getOverlappingPairArray();
    std::unordered_set<PairKey> seen;
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!isTriggerObject(o0) && !isTriggerObject(o1)) {
            continue;
        }
        for (int a : collidersOf(o0)) {
            for (int b : collidersOf(o1)) {
                const ColliderEntry& ea = colliders[static_cast<std::size_t>(a)];
                const ColliderEntry& eb = colliders[static_cast<std::size_t>(b)];
                if (!pairAllowed(a, b) || !shape::overlap(ea.dims, ea.pose, eb.dims, eb.pose) ||
                    !seen.insert(pairKey(a, b)).second) {
                    continue;
                }
                const bool keep = !(keyOf(b) < keyOf(a));
                out.push_back({keep ? a : b, keep ? b : a, {}});
            }
        }
    }
}

void Physics::Impl::findCollisionContacts(std::vector<ContactRecord>& out) {
    std::unordered_map<PairKey, std::size_t> index;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        for (int p = 0; p < man->getNumContacts(); ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) {
                continue;
            }
            const int s0 = colliderAt(o0, pt.m_index0);
            const int s1 = colliderAt(o1, pt.m_index1);
            if (s0 < 0 || s1 < 0 || !pairAllowed(s0, s1)) {
                continue;
            }
            auto [it, fresh] = index.try_emplace(pairKey(s0, s1), out.size());
            if (fresh) {
                const bool keep = !(keyOf(s1) < keyOf(s0));
                out.push_back({keep ? s0 : s1, keep ? s1 : s0, {}});
            }
            ContactRecord& rec = out[it->second];
            const bool fromA = rec.a == s0; // Bullet's normal points from body 1 to body 0
            ContactPoint cp;
            cp.point = (bt::vec(pt.getPositionWorldOnA()) + bt::vec(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = bt::vec(pt.m_normalWorldOnB) * (fromA ? 1.f : -1.f);
            cp.separation = pt.getDistance();
            cp.thisCollider = colliders[static_cast<std::size_t>(rec.a)].ref;
            cp.otherCollider = colliders[static_cast<std::size_t>(rec.b)].ref;
            rec.points.push_back(cp);
        }
    }
}

bool Physics::Impl::stillLinked(int slot, const Ref<Collider>& ref) const {
    const Collider* c = ref.get();
    return c && c->slot.index == slot && colliders[static_cast<std::size_t>(slot)].collider == c;
}

void Physics::Impl::dropContactsOf(int slot) {
    const auto touches = [slot](const ContactRecord& r) { return r.a == slot || r.b == slot; };
    std::erase_if(triggerContacts, touches);
    std::erase_if(collisionContacts, touches);
}

void Physics::Impl::dispatchContacts(std::vector<ContactRecord> triggers,
                                     std::vector<ContactRecord> collisions) {
    const auto byKeys = [this](const ContactRecord& x, const ContactRecord& y) {
        return std::pair(keyOf(x.a), keyOf(x.b)) < std::pair(keyOf(y.a), keyOf(y.b));
    };
    std::sort(triggers.begin(), triggers.end(), byKeys);
    std::sort(collisions.begin(), collisions.end(), byKeys);

    // Records are kept alive here while the hooks run (a hook may disable colliders and drop live records).
    std::vector<ContactRecord> oldTriggers = std::move(triggerContacts);
    std::vector<ContactRecord> oldCollisions = std::move(collisionContacts);
    triggerContacts = triggers;
    collisionContacts = collisions;

    std::vector<ContactEvent> events;
    const auto diff = [&](bool trigger, const std::vector<ContactRecord>& before,
                          const std::vector<ContactRecord>& now) {
        std::unordered_set<PairKey> was;
        std::unordered_set<PairKey> is;
        for (const auto& r : before) {
            was.insert(pairKey(r.a, r.b));
        }
        for (const auto& r : now) {
            is.insert(pairKey(r.a, r.b));
        }
        for (const auto& r : before) {
            if (!is.count(pairKey(r.a, r.b))) {
                events.push_back({trigger, Phase::Exit, &r, colliders[static_cast<std::size_t>(r.a)].ref,
                                  colliders[static_cast<std::size_t>(r.b)].ref});
            }
        }
        return was;
    };
    const std::unordered_set<PairKey> wasTrigger = diff(true, oldTriggers, triggers);
    const std::unordered_set<PairKey> wasCollision = diff(false, oldCollisions, collisions);
    for (const auto& r : triggers) {
        events.push_back({true, wasTrigger.count(pairKey(r.a, r.b)) ? Phase::Stay : Phase::Enter, &r,
                          colliders[static_cast<std::size_t>(r.a)].ref,
                          colliders[static_cast<std::size_t>(r.b)].ref});
    }
    for (const auto& r : collisions) {
        events.push_back({false, wasCollision.count(pairKey(r.a, r.b)) ? Phase::Stay : Phase::Enter, &r,
                          colliders[static_cast<std::size_t>(r.a)].ref,
                          colliders[static_cast<std::size_t>(r.b)].ref});
    }

    for (const ContactEvent& ev : events) {
        deliver(ev.trigger, static_cast<int>(ev.phase), *ev.record, ev.a, ev.b);
    }
}

void Physics::Impl::deliver(bool trigger, int phase, const ContactRecord& rec, const Ref<Collider>& a,
                            const Ref<Collider>& b) {
    for (int side = 0; side < 2; ++side) {
        const int self = side == 0 ? rec.a : rec.b;
        const int other = side == 0 ? rec.b : rec.a;
        const Ref<Collider>& selfRef = side == 0 ? a : b;
        const Ref<Collider>& otherRef = side == 0 ? b : a;
        if (!stillLinked(self, selfRef) || !stillLinked(other, otherRef)) {
            return;
        }
        receiversOf(*this, self, receivers_);
        if (receivers_.empty()) {
            continue;
        }
        const std::vector<Ref<Component>> targets = std::move(receivers_);
        Collision col;
        if (!trigger) {
            col = collisionFor(rec, side == 0);
        }
        for (const Ref<Component>& target : targets) {
            Component* c = target.get();
            if (!c || !stillLinked(self, selfRef) || !stillLinked(other, otherRef)) {
                continue;
            }
            Collider& o = *otherRef.get();
            switch (static_cast<Phase>(phase)) {
            case Phase::Enter:
                trigger ? c->onTriggerEnter(o) : c->onCollisionEnter(col);
                break;
            case Phase::Stay:
                trigger ? c->onTriggerStay(o) : c->onCollisionStay(col);
                break;
            case Phase::Exit:
                trigger ? c->onTriggerExit(o) : c->onCollisionExit(col);
                break;
            }
        }
    }
}

Collision Physics::Impl::collisionFor(const ContactRecord& rec, bool sideA) const {
    const int self = sideA ? rec.a : rec.b;
    const int other = sideA ? rec.b : rec.a;
    const ColliderEntry& es = colliders[static_cast<std::size_t>(self)];
    const ColliderEntry& eo = colliders[static_cast<std::size_t>(other)];
    const auto velocityOf = [this](int body) {
        return body >= 0 ? bodies[static_cast<std::size_t>(body)].stepVelocity : glm::vec3(0.f);
    };
    Collision col;
    col.collider = eo.ref;
    if (eo.body >= 0) {
        col.rigidbody = bodies[static_cast<std::size_t>(eo.body)].ref;
    }
    col.relativeVelocity = velocityOf(es.body) - velocityOf(eo.body);
    col.contacts = rec.points;
    if (!sideA) {
        for (ContactPoint& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
    }
    return col;
}

} // namespace eng
