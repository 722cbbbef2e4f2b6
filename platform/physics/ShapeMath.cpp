#include "platform/physics/ShapeMath.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng::shape {

namespace {

glm::vec3 closestOnCapsule(const ShapeDims& d, glm::vec3 p) {
    glm::vec3 seg(0.f);
    seg[d.axis] = glm::clamp(p[d.axis], -d.halfSegment, d.halfSegment);
    const glm::vec3 off = p - seg;
    const float len = glm::length(off);
    if (len <= d.radius) {
        return p;
    }
    return seg + off * (d.radius / len);
}

// A round shape is a core (a point, or a segment for a capsule) grown by its radius.
struct Core {
    glm::vec3 a{0.f};
    glm::vec3 b{0.f};
    float radius = 0.f;
};

Core coreOf(const ShapeDims& d, const ShapePose& pose) {
    if (d.shape == ColliderShape::Sphere) {
        return {pose.center, pose.center, d.radius};
    }
    glm::vec3 axis(0.f);
    axis[d.axis] = d.halfSegment;
    const glm::vec3 off = pose.rotation * axis;
    return {pose.center - off, pose.center + off, d.radius};
}

// Squared distance between segments p1-q1 and p2-q2 (closest points of two segments, clamped).
float segmentDistance2(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0.f;
    float t = 0.f;
    if (a <= eps && e <= eps) {
        return glm::dot(r, r);
    }
    if (a <= eps) {
        t = glm::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = glm::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > eps ? glm::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = glm::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = glm::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// Distance from a segment to a box: the distance to a convex set is convex along the segment, so a golden
// section search finds its minimum.
float segmentBoxDistance(const ShapeDims& box, const ShapePose& pose, glm::vec3 a, glm::vec3 b) {
    const glm::quat inv = glm::inverse(pose.rotation);
    const glm::vec3 la = inv * (a - pose.center);
    const glm::vec3 lb = inv * (b - pose.center);
    const auto at = [&](float t) {
        const glm::vec3 p = la + (lb - la) * t;
        return glm::length(glm::clamp(p, -box.halfExtents, box.halfExtents) - p);
    };
    if (la == lb) {
        return at(0.f); // a sphere's core is a point
    }
    constexpr float g = 0.6180339887f;
    float lo = 0.f;
    float hi = 1.f;
    float x1 = hi - g * (hi - lo);
    float x2 = lo + g * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    for (int i = 0; i < 32 && f1 > 0.f && f2 > 0.f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min(std::min(f1, f2), std::min(at(0.f), at(1.f)));
}

// Separating axis test of two boxes; touching counts as overlapping.
bool boxesOverlap(const ShapeDims& a, const ShapePose& pa, const ShapeDims& b, const ShapePose& pb) {
    const glm::mat3 ra = glm::mat3_cast(pa.rotation);
    const glm::mat3 rb = glm::mat3_cast(pb.rotation);
    const glm::vec3 t = pb.center - pa.center;
    const auto separated = [&](glm::vec3 axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) {
            return false; // parallel edges: the face axes decide
        }
        float extentA = 0.f;
        float extentB = 0.f;
        for (int i = 0; i < 3; ++i) {
            extentA += std::abs(glm::dot(ra[i], axis)) * a.halfExtents[i];
            extentB += std::abs(glm::dot(rb[i], axis)) * b.halfExtents[i];
        }
        return std::abs(glm::dot(t, axis)) > extentA + extentB;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(ra[i]) || separated(rb[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(glm::cross(ra[i], rb[j]))) {
                return false;
            }
        }
    }
    return true;
}

// Where a ray enters an axis-aligned box of half size h round the origin, and the axis of the face it
// enters by (-1 when it starts inside, at 0); false when it misses within maxT.
bool enterBox(glm::vec3 o, glm::vec3 d, glm::vec3 h, float maxT, float& tEnter, int& axis) {
    float t0 = 0.f;
    float t1 = maxT;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.f) {
            if (std::abs(o[i]) > h[i]) {
                return false;
            }
            continue;
        }
        float tn = (-h[i] - o[i]) / d[i];
        float tf = (h[i] - o[i]) / d[i];
        if (tn > tf) {
            std::swap(tn, tf);
        }
        if (tn > t0) {
            t0 = tn;
            axis = i;
        }
        t1 = std::min(t1, tf);
        if (t0 > t1) {
            return false;
        }
    }
    tEnter = t0;
    return true;
}

// First entry of a ray into a sphere it starts outside of; a negative value when it misses.
double enterSphere(glm::dvec3 o, glm::dvec3 d, glm::dvec3 c, double r) {
    const glm::dvec3 oc = o - c;
    const double b = glm::dot(oc, d);
    const double h = b * b - (glm::dot(oc, oc) - r * r);
    return h < 0.0 ? -1.0 : -b - std::sqrt(h);
}

// First entry of a ray into a capsule (segment a-b, radius r) it starts outside of; a negative value when
// it misses.
double enterCapsule(glm::dvec3 o, glm::dvec3 d, glm::dvec3 a, glm::dvec3 b, double r) {
    double best = -1.0;
    const auto keep = [&best](double t) {
        if (t >= 0.0 && (best < 0.0 || t < best)) {
            best = t;
        }
    };
    const glm::dvec3 ba = b - a;
    const glm::dvec3 oa = o - a;
    const double baba = glm::dot(ba, ba);
    const double bard = glm::dot(ba, d);
    const double baoa = glm::dot(ba, oa);
    const double qa = baba - bard * bard;
    if (qa > 1e-12 * baba) { // the side, unless the ray runs along the axis
        const double qb = baba * glm::dot(oa, d) - baoa * bard;
        const double qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const double h = qb * qb - qa * qc;
        if (h >= 0.0) {
            const double t = (-qb - std::sqrt(h)) / qa;
            const double y = baoa + t * bard;
            if (y >= 0.0 && y <= baba) {
                keep(t);
            }
        }
    }
    keep(enterSphere(o, d, a, r));
    keep(enterSphere(o, d, b, r));
    return best;
}

// A sphere swept against a box touches it where the ray of its centre enters the box grown by the radius:
// on a face when the entry point lies over it, else on one of the rounded edges and corners.
double enterRoundedEdges(glm::vec3 from, glm::vec3 dir, glm::vec3 h, float r) {
    const glm::dvec3 o(from);
    const glm::dvec3 d(dir);
    double best = -1.0;
    for (int along = 0; along < 3; ++along) {
        const int u = (along + 1) % 3;
        const int v = (along + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            glm::dvec3 a(0.0);
            a[u] = corner & 1 ? h[u] : -h[u];
            a[v] = corner & 2 ? h[v] : -h[v];
            glm::dvec3 b = a;
            a[along] = -h[along];
            b[along] = h[along];
            const double t = enterCapsule(o, d, a, b, r);
            if (t >= 0.0 && (best < 0.0 || t < best)) {
                best = t;
            }
        }
    }
    return best;
}

} // namespace

float innerRadius(const ShapeDims& d) {
    if (d.shape == ColliderShape::Box) {
        return std::min(d.halfExtents.x, std::min(d.halfExtents.y, d.halfExtents.z));
    }
    return d.radius;
}

bool castBox(const ShapeDims& box, const ShapePose& pose, glm::vec3 origin, glm::vec3 dir, float length,
             float radius, CastHit& hit) {
    const glm::quat inv = glm::inverse(pose.rotation);
    const glm::vec3 o = inv * (origin - pose.center);
    const glm::vec3 d = inv * dir;
    const glm::vec3 h = box.halfExtents;
    float t = 0.f;
    int axis = -1;
    if (!enterBox(o, d, h + glm::vec3(radius), length, t, axis)) {
        return false;
    }
    glm::vec3 c = o + d * t;
    glm::vec3 normal = -d; // kept only when a radius is too small to tell an edge from its face
    if (axis >= 0) {
        normal = glm::vec3(0.f);
        normal[axis] = d[axis] > 0.f ? -1.f : 1.f;
    }
    const glm::vec3 over = glm::abs(c) - h;
    const int outside = (over.x > 0.f) + (over.y > 0.f) + (over.z > 0.f);
    if (axis < 0 || (radius > 0.f && outside > 1)) {
        if (radius <= 0.f) {
            return false; // a ray from inside: callers pass such boxes by
        }
        // Started, or entered the grown box, by an edge or corner: the rounded edges decide. Measured from
        // the grown box, near the shape, where the arithmetic is precise.
        const double rest = enterRoundedEdges(c, d, h, radius);
        if (rest < 0.0 || t + rest > length) {
            return false;
        }
        t += static_cast<float>(rest);
        c = o + d * t;
        const glm::vec3 away = c - glm::clamp(c, -h, h);
        if (glm::dot(away, away) > 0.f) {
            normal = glm::normalize(away);
        }
    }
    hit.distance = t;
    hit.point = pose.center + pose.rotation * glm::clamp(c, -h, h);
    hit.normal = pose.rotation * normal;
    return true;
}

bool castRound(const ShapeDims& round, const ShapePose& pose, glm::vec3 origin, glm::vec3 dir, float length,
               CastHit& hit) {
    const Core core = coreOf(round, pose);
    const glm::dvec3 o(origin);
    const glm::dvec3 d(dir);
    const glm::dvec3 a(core.a);
    const glm::dvec3 b(core.b);
    const double t = a == b ? enterSphere(o, d, a, core.radius) : enterCapsule(o, d, a, b, core.radius);
    if (t < 0.0 || t > length) {
        return false;
    }
    // The normal points from the nearest point of the core, as Bullet's does.
    const glm::dvec3 p = o + d * t;
    const glm::dvec3 ab = b - a;
    const double ab2 = glm::dot(ab, ab);
    const double s = ab2 > 0.0 ? glm::clamp(glm::dot(p - a, ab) / ab2, 0.0, 1.0) : 0.0;
    const glm::dvec3 away = p - (a + ab * s);
    const double len = glm::length(away);
    hit.distance = static_cast<float>(t);
    hit.point = glm::vec3(p);
    hit.normal = len > 0.0 ? glm::vec3(away / len) : -dir;
    return true;
}

bool overlap(const ShapeDims& a, const ShapePose& pa, const ShapeDims& b, const ShapePose& pb) {
    const bool boxA = a.shape == ColliderShape::Box;
    const bool boxB = b.shape == ColliderShape::Box;
    if (boxA && boxB) {
        return boxesOverlap(a, pa, b, pb);
    }
    if (boxA || boxB) {
        const Core c = boxA ? coreOf(b, pb) : coreOf(a, pa);
        return segmentBoxDistance(boxA ? a : b, boxA ? pa : pb, c.a, c.b) <= c.radius;
    }
    const Core ca = coreOf(a, pa);
    const Core cb = coreOf(b, pb);
    const float reach = ca.radius + cb.radius;
    return segmentDistance2(ca.a, ca.b, cb.a, cb.b) <= reach * reach;
}

glm::vec3 closestLocal(const ShapeDims& d, glm::vec3 p) {
    switch (d.shape) {
    case ColliderShape::Box:
        return glm::clamp(p, -d.halfExtents, d.halfExtents);
    case ColliderShape::Sphere: {
        const float len = glm::length(p);
        return len <= d.radius ? p : p * (d.radius / len);
    }
    case ColliderShape::Capsule:
        return closestOnCapsule(d, p);
    }
    return p;
}

glm::vec3 closestWorld(const ShapeDims& d, const ShapePose& pose, glm::vec3 p) {
    const glm::vec3 local = glm::inverse(pose.rotation) * (p - pose.center);
    const glm::vec3 q = closestLocal(d, local);
    if (q == local) {
        return p; // inside: exactly the point asked about
    }
    return pose.center + pose.rotation * q;
}

bool contains(const ShapeDims& d, const ShapePose& pose, glm::vec3 p) {
    const glm::vec3 local = glm::inverse(pose.rotation) * (p - pose.center);
    return closestLocal(d, local) == local;
}

float distance(const ShapeDims& d, const ShapePose& pose, glm::vec3 p) {
    const glm::vec3 local = glm::inverse(pose.rotation) * (p - pose.center);
    return glm::length(closestLocal(d, local) - local);
}

Bounds worldBounds(const ShapeDims& d, const ShapePose& pose) {
    if (d.shape == ColliderShape::Sphere) {
        return Bounds::fromCenterExtents(pose.center, glm::vec3(d.radius));
    }
    if (d.shape == ColliderShape::Capsule) {
        glm::vec3 axis(0.f);
        axis[d.axis] = d.halfSegment;
        const glm::vec3 a = pose.rotation * axis;
        return Bounds::fromCenterExtents(pose.center, glm::abs(a) + glm::vec3(d.radius));
    }
    const glm::mat3 r = glm::mat3_cast(pose.rotation);
    glm::vec3 ext(0.f);
    for (int col = 0; col < 3; ++col) {
        ext += glm::abs(r[col]) * d.halfExtents[col];
    }
    return Bounds::fromCenterExtents(pose.center, ext);
}

float volume(const ShapeDims& d) {
    const float pi = glm::pi<float>();
    switch (d.shape) {
    case ColliderShape::Box:
        return 8.f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
    case ColliderShape::Sphere:
        return 4.f / 3.f * pi * d.radius * d.radius * d.radius;
    case ColliderShape::Capsule:
        return pi * d.radius * d.radius * (2.f * d.halfSegment + 4.f / 3.f * d.radius);
    }
    return 0.f;
}

} // namespace eng::shape
