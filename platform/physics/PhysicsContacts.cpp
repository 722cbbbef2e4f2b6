#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace eng {

namespace {

// Resting bodies hover within a hair of what they lie on; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

bool physicsComponent(const Component& c) {
    Component& any = const_cast<Component&>(c);
    return detail::componentAs<Collider>(&any) || detail::componentAs<Rigidbody>(&any);
}

// The components that hear a collider's contacts: those on its object and on its rigid body's object, but for
// the physics components themselves (they have no contact hooks).
void receiversOf(const Physics::Impl& impl, int slot, std::vector<Ref<Component>>& out) {
    out.clear();
    const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
    const auto add = [&out](const GameObject& o) {
        for (const auto& c : o.components()) {
            if (!physicsComponent(*c)) {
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

// The contact lists and the queries' scratch are sized by the collider table when it grows (a level loads,
// something spawns): as many pairs as colliders, a manifold's points each, so a step of play grows none.
void Physics::Impl::reserveContacts() {
    constexpr std::size_t kPointsPerPair = 4;
    constexpr std::size_t kReceivers = 64;
    const std::size_t n = colliders.size();
    if (n <= contactRoom) {
        return;
    }
    contactRoom = n;
    for (auto* list : {&triggerContacts, &collisionContacts, &triggersNow, &collisionsNow}) {
        list->reserve(n);
    }
    contactPoints.reserve(n * kPointsPerPair);
    taggedPoints.reserve(n * kPointsPerPair);
    contactScratch.reserve(n * kPointsPerPair);
    events.reserve(2 * n); // the exits, then the arrivals joined to them
    pendingArrivals.reserve(n);
    receivers.reserve(kReceivers);
    // A query meets each collider at most once.
    castScratch.reserve(n);
    boxScratch.reserve(n);
    overlapScratch.reserve(n);
}

void Physics::Impl::findContacts() {
    reserveContacts();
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
    triggersNow.clear();
    collisionsNow.clear();
    contactPoints.clear();
    findTriggerContacts(triggersNow);
    findCollisionContacts(collisionsNow, contactPoints);
    sortContacts(triggersNow);
    sortContacts(collisionsNow);

    events.clear();
    diffContacts(true, triggerContacts, triggersNow);
    diffContacts(false, collisionContacts, collisionsNow);
    triggerContacts.swap(triggersNow); // the old lists become next step's scratch, capacity kept
    collisionContacts.swap(collisionsNow);
    dispatchContacts();
}

// Every broadphase pair with a trigger is tested exactly, part by part, on the poses the step ended with.
void Physics::Impl::findTriggerContacts(std::vector<ContactRecord>& out) {
    // Each pair of objects is listed once, so each pair of colliders is met once.
    btBroadphasePairArray& pairs = dyn.getPairCache()->getOverlappingPairArray();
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
                if (!pairAllowed(a, b) || !shape::overlap(ea.dims, ea.pose, eb.dims, eb.pose)) {
                    continue;
                }
                const bool keep = !(keyOf(b) < keyOf(a));
                out.push_back({keep ? a : b, keep ? b : a, 0, 0});
            }
        }
    }
}

// Solid pairs from Bullet's manifolds, with their points; one record per pair of colliders, its points in the
// order the manifolds hold them. The points are gathered tagged with their pair, then grouped by a sort on
// (pair, arrival), so no step allocates once the scratch has grown.
void Physics::Impl::findCollisionContacts(std::vector<ContactRecord>& out, std::vector<RawContact>& points) {
    taggedPoints.clear();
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
            const bool keep = !(keyOf(s1) < keyOf(s0));
            const int a = keep ? s0 : s1;
            const float towardsA = a == s0 ? 1.f : -1.f; // Bullet's normal points from body 1 to body 0
            taggedPoints.push_back(
                {pairKey(s0, s1),
                 taggedPoints.size(),
                 a,
                 keep ? s1 : s0,
                 {(bt::vec(pt.getPositionWorldOnA()) + bt::vec(pt.getPositionWorldOnB())) * 0.5f,
                  bt::vec(pt.m_normalWorldOnB) * towardsA, pt.getDistance()}});
        }
    }
    std::sort(taggedPoints.begin(), taggedPoints.end(), [](const TaggedPoint& x, const TaggedPoint& y) {
        return x.pair != y.pair ? x.pair < y.pair : x.arrival < y.arrival;
    });
    for (std::size_t i = 0; i < taggedPoints.size(); ++i) {
        const TaggedPoint& tp = taggedPoints[i];
        if (i == 0 || taggedPoints[i - 1].pair != tp.pair) {
            out.push_back({tp.a, tp.b, static_cast<std::uint32_t>(points.size()), 0});
        }
        points.push_back(tp.point);
        ++out.back().pointCount;
    }
}

void Physics::Impl::sortContacts(std::vector<ContactRecord>& records) const {
    std::sort(records.begin(), records.end(), [this](const ContactRecord& x, const ContactRecord& y) {
        return std::pair(keyOf(x.a), keyOf(x.b)) < std::pair(keyOf(y.a), keyOf(y.b));
    });
}

// Both lists are in dispatch order: one walk finds the pairs that left, came and stayed. Exits of both kinds
// are delivered before any enter or stay.
void Physics::Impl::diffContacts(bool trigger, const std::vector<ContactRecord>& before,
                                 const std::vector<ContactRecord>& now) {
    const auto less = [this](const ContactRecord& x, const ContactRecord& y) {
        return std::pair(keyOf(x.a), keyOf(x.b)) < std::pair(keyOf(y.a), keyOf(y.b));
    };
    const auto event = [this, trigger](ContactPhase phase, const ContactRecord& r) {
        return ContactEvent{trigger, phase, r, colliders[static_cast<std::size_t>(r.a)].collider,
                            colliders[static_cast<std::size_t>(r.b)].collider};
    };
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < before.size() || k < now.size()) {
        if (k == now.size() || (i < before.size() && less(before[i], now[k]))) {
            events.push_back(event(ContactPhase::Exit, before[i++]));
        } else if (i == before.size() || less(now[k], before[i])) {
            pendingArrivals.push_back(event(ContactPhase::Enter, now[k++]));
        } else {
            pendingArrivals.push_back(event(ContactPhase::Stay, now[k++]));
            ++i;
        }
    }
}

bool Physics::Impl::stillLinked(int slot, const Collider* c) const {
    return c && colliders[static_cast<std::size_t>(slot)].collider == c && c->slot.index == slot;
}

void Physics::Impl::dropContactsOf(int slot) {
    const auto touches = [slot](const ContactRecord& r) { return r.a == slot || r.b == slot; };
    std::erase_if(triggerContacts, touches);
    std::erase_if(collisionContacts, touches);
}

void Physics::Impl::dispatchContacts() {
    std::vector<ContactEvent> run;
    run.swap(events);
    run.insert(run.end(), pendingArrivals.begin(), pendingArrivals.end());
    pendingArrivals.clear();
    for (const ContactEvent& ev : run) {
        deliver(ev);
    }
    run.clear();
    events.swap(run); // keep the capacity
}

void Physics::Impl::deliver(const ContactEvent& ev) {
    for (int side = 0; side < 2; ++side) {
        const bool sideA = side == 0;
        const int self = sideA ? ev.record.a : ev.record.b;
        const int other = sideA ? ev.record.b : ev.record.a;
        const Collider* selfC = sideA ? ev.a : ev.b;
        const Collider* otherC = sideA ? ev.b : ev.a;
        if (!stillLinked(self, selfC) || !stillLinked(other, otherC)) {
            return; // a hook turned one of them off: the pair is gone without an exit
        }
        receiversOf(*this, self, receivers);
        if (receivers.empty()) {
            continue;
        }
        // Hooks may deliver again: this delivery owns the list while it runs and hands it back after.
        std::vector<Ref<Component>> targets = std::move(receivers);
        Collision col;
        if (!ev.trigger) {
            col.contacts.swap(contactScratch);
            collisionFor(ev, sideA, col);
        }
        for (const Ref<Component>& target : targets) {
            Component* c = target.get();
            if (!c || !stillLinked(self, selfC) || !stillLinked(other, otherC)) {
                continue;
            }
            Collider& o = *const_cast<Collider*>(otherC);
            switch (ev.phase) {
            case ContactPhase::Enter:
                ev.trigger ? c->onTriggerEnter(o) : c->onCollisionEnter(col);
                break;
            case ContactPhase::Stay:
                ev.trigger ? c->onTriggerStay(o) : c->onCollisionStay(col);
                break;
            case ContactPhase::Exit:
                ev.trigger ? c->onTriggerExit(o) : c->onCollisionExit(col);
                break;
            }
        }
        targets.clear();
        receivers.swap(targets);
        if (!ev.trigger) {
            col.contacts.clear();
            contactScratch.swap(col.contacts);
        }
    }
}

void Physics::Impl::collisionFor(const ContactEvent& ev, bool sideA, Collision& col) const {
    const int self = sideA ? ev.record.a : ev.record.b;
    const int other = sideA ? ev.record.b : ev.record.a;
    const ColliderEntry& es = colliders[static_cast<std::size_t>(self)];
    const ColliderEntry& eo = colliders[static_cast<std::size_t>(other)];
    const auto velocityOf = [this](int body) {
        return body >= 0 ? bodies[static_cast<std::size_t>(body)].stepVelocity : glm::vec3(0.f);
    };
    col.contacts.clear();
    col.collider = eo.ref;
    if (eo.body >= 0) {
        col.rigidbody = bodies[static_cast<std::size_t>(eo.body)].ref;
    }
    col.relativeVelocity = velocityOf(es.body) - velocityOf(eo.body);
    if (ev.phase == ContactPhase::Exit) {
        return; // apart: no points
    }
    col.contacts.reserve(ev.record.pointCount);
    for (std::uint32_t i = 0; i < ev.record.pointCount; ++i) {
        const RawContact& raw = contactPoints[ev.record.firstPoint + i];
        ContactPoint cp;
        cp.point = raw.point;
        cp.normal = sideA ? raw.normal : -raw.normal;
        cp.separation = raw.separation;
        cp.thisCollider = es.ref;
        cp.otherCollider = eo.ref;
        col.contacts.push_back(std::move(cp));
    }
}

} // namespace eng
