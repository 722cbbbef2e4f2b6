/*
 * Implements scalar, vector and quaternion maths that takes and returns angles in degrees, with
 * radians used inside. Templates in the unnamed namespace hold the logic that several public
 * overloads share. Angle functions find the short way round through deltaAngle, which rests on
 * repeat, and most rotation functions go through axisRadians or normalize. Input without a
 * direction gets a fixed answer, the zero vector or the identity rotation. The smoothDamp family
 * keeps its state in the caller's velocity variable, so the same one must be passed at each step.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <climits>

namespace eng::math {

namespace {

// Below this length a vector has no usable direction.
constexpr float NormalizeEpsilon = 1e-5f;

// Into [0, 360) as a float: a double just below 360 rounds up to 360.0f, and -0 would print as a sign.
float wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    // For example, -1e-9 becomes 359.999999999, which as a float is 360.0f and so returns 0. The
    // test for 0.0f also matches -0.
    const auto f = static_cast<float>(r);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

// A quaternion holds the cosine and sine of half the angle. `unitAxis` must have length 1, or the
// result is not a unit quaternion.
glm::quat axisRadians(double radians, glm::vec3 unitAxis) {
    const double half = radians * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {static_cast<float>(std::cos(half)), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s};
}

// Shortest arc that turns forward() onto dir (unit length); used when no up direction can be derived.
glm::quat arcFromForward(glm::vec3 dir) {
    const glm::vec3 axis = glm::cross(forward(), dir);
    const float axisLength = glm::length(axis);
    // No cross product means dir is parallel to forward, which needs no turn, or opposite to it.
    // In the opposite case every perpendicular axis is equally short, and up() is the one used.
    if (axisLength < NormalizeEpsilon) {
        return dir.z > 0.0f ? identity() : angleAxis(180.0f, up());
    }
    // For unit vectors the cross product's length is the sine of the angle and dir.z its cosine.
    const double radians = std::atan2(static_cast<double>(axisLength), static_cast<double>(dir.z));
    return axisRadians(radians, axis / axisLength);
}

int toIntSaturated(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    // 2147483648.0f is 2^31, as INT_MAX itself has no exact float. Casting a value outside the
    // range of int is undefined, so both ends are caught before the cast.
    if (v >= 2147483648.0f) {
        return INT_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// Shared by the vec2 and vec3 forms.
template <class V> V normalizedOrZero(V v) {
    const float length = std::sqrt(glm::dot(v, v));
    // Written as a negated >= so that a NaN length also gives zero. A length that overflowed to
    // infinity does too.
    if (!(length >= NormalizeEpsilon) || !std::isfinite(length)) {
        return V(0.0f);
    }
    return v / length;
}

template <class V> V movedTowards(V current, V target, float maxDelta) {
    const V toTarget = target - current;
    const float sqrDist = glm::dot(toTarget, toTarget);
    // The zero test also keeps the division below from dividing by zero. A negative maxDelta skips
    // the second test and moves away from the target.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

template <class V> V clampedLength(V v, float maxLength) {
    // A negative maximum counts as 0. A zero vector then returns at the test below, before any
    // division.
    const float limit = std::max(0.0f, maxLength);
    const float sqrLength = glm::dot(v, v);
    if (sqrLength <= limit * limit) {
        return v;
    }
    return v / std::sqrt(sqrLength) * limit;
}

float limitChange(float change, float maxChange) {
    const float limit = std::max(0.0f, maxChange);
    return std::clamp(change, -limit, limit);
}

glm::vec3 limitChange(glm::vec3 change, float maxChange) {
    return clampedLength(change, maxChange);
}

// Critically damped spring with the usual polynomial stand-in for exp(-x). Nothing stops a body that is
// already moving fast toward the target from swinging past it; from rest it never does.
inline float dotOf(float a, float b) {
    return a * b;
}
inline float dotOf(glm::vec3 a, glm::vec3 b) {
    return glm::dot(a, b);
}

template <class T>
T springStep(T current, T target, T& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is 0 or negative.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    // Example with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1 and decay is 1 / 2.715,
    // about 0.368. From 0 at rest toward 10, change is -10 and temp is -10, so output is 10 - 20 *
    // 0.368, about 2.63, and the velocity about 7.37.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the distance the spring sees, which limits its speed. `goal` moves along with it, so
    // a far target is replaced by a nearer one for this step.
    const T change = limitChange(current - target, maxSpeed * time);
    const T goal = current - change;
    // Needs the velocity from before this step, so it comes ahead of the update below.
    const T temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    T output = goal + (change + temp) * decay;
    // Never past the target: arrive and stop, as the engine's damper does.
    if (dotOf(target - current, output - target) > 0.0f) {
        output = target;
        // output equals target by now, so this sets the velocity to zero.
        velocity = (output - target) / deltaTime;
    }
    return output;
}

} // namespace

// Scalars ---------------------------------------------------------------------------------------------------

float clamp(float v, float min, float max) {
    // A NaN fails both comparisons and is returned as it is.
    if (v < min) {
        return min;
    }
    return v > max ? max : v;
}

int clamp(int v, int min, int max) {
    if (v < min) {
        return min;
    }
    return v > max ? max : v;
}

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // 0.75.
    if (a == b) {
        return 0.0f;
    }
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    // Returns the target as given: 350 toward 10 with a step of 30 gives 10, not 370. With a step
    // of 5 it gives 355.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return moveTowards(current, current + delta, maxDelta);
}

// The result lies above -180 and up to 180, so an exact half turn is positive. From 350 to 10,
// repeat turns -340 into 20.
float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float lerpAngle(float a, float b, float t) {
    // Not wrapped afterwards: halfway from 350 to 10 is 360.
    return a + deltaAngle(a, b) * clamp01(t);
}

float repeat(float t, float length) {
    // floor rounds down for negative t as well, so -30 with length 360 gives 330. The clamp
    // catches rounding that lands just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    // One full cycle is twice the length. With length 3, t = 4 gives r = 4 and a result of 2, on
    // the way back down.
    const float r = repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

float sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0.0f ? 1.0f : -1.0f;
}

bool approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // The tolerance grows with the larger value, so 1000 and 1000.0005 match. Near zero, where
    // that share vanishes, the fixed floor takes over.
    return std::abs(b - a) < std::max(1e-6f * scale, Epsilon * 8.0f);
}

float smoothStep(float from, float to, float t) {
    const float c = clamp01(t);
    // The slope of this cubic is 0 at both ends; c = 0.25 gives s = 0.15625.
    const float s = -2.0f * c * c * c + 3.0f * c * c;
    return to * s + from * (1.0f - s);
}

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    return springStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    return smoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Places the target within half a turn of current: from 350 toward 10 it becomes 370. The
    // result is not wrapped, so it can pass 360.
    const float unwrapped = current + deltaAngle(current, target);
    return smoothDamp(current, unwrapped, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime) {
    return smoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

// Rounding --------------------------------------------------------------------------------------------------

float round(float v) {
    // Infinity minus its floor is NaN, which would fail both comparisons below.
    if (!std::isfinite(v)) {
        return v;
    }
    const float low = std::floor(v);
    const float diff = v - low;
    if (diff > 0.5f) {
        return low + 1.0f;
    }
    // With the exact half handled last, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (diff < 0.5f) {
        return low;
    }
    // Exactly half: go to the even neighbour.
    return std::fmod(low, 2.0f) == 0.0f ? low : low + 1.0f;
}

int roundToInt(float v) {
    return toIntSaturated(round(v));
}

int floorToInt(float v) {
    return toIntSaturated(std::floor(v));
}

int ceilToInt(float v) {
    return toIntSaturated(std::ceil(v));
}

// Vectors ---------------------------------------------------------------------------------------------------

float magnitude(glm::vec2 v) {
    return std::sqrt(sqrMagnitude(v));
}
float magnitude(glm::vec3 v) {
    return std::sqrt(sqrMagnitude(v));
}
float sqrMagnitude(glm::vec2 v) {
    return glm::dot(v, v);
}
float sqrMagnitude(glm::vec3 v) {
    return glm::dot(v, v);
}
float distance(glm::vec3 a, glm::vec3 b) {
    return magnitude(b - a);
}

glm::vec2 safeNormalize(glm::vec2 v) {
    return normalizedOrZero(v);
}
glm::vec3 safeNormalize(glm::vec3 v) {
    return normalizedOrZero(v);
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    return movedTowards(current, target, maxDelta);
}

glm::vec2 moveTowards(glm::vec2 current, glm::vec2 target, float maxDelta) {
    return movedTowards(current, target, maxDelta);
}

float angleBetween(glm::vec3 from, glm::vec3 to) {
    // The product of squared lengths is tiny when either vector is close to zero, and then there
    // is no angle to measure.
    if (sqrMagnitude(from) * sqrMagnitude(to) < 1e-30f) {
        return 0.0f;
    }
    // atan2 keeps precision near 0 and 180 degrees, where acos of a dot product does not.
    const float crossLength = magnitude(glm::cross(from, to));
    return std::atan2(crossLength, glm::dot(from, to)) * Rad2Deg;
}

glm::vec3 project(glm::vec3 v, glm::vec3 onNormal) {
    const float sqrLength = sqrMagnitude(onNormal);
    // With no usable normal the projection is zero, so projectOnPlane returns its vector
    // unchanged.
    if (sqrLength < Epsilon) {
        return glm::vec3(0.0f);
    }
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 planeNormal) {
    return v - project(v, planeNormal);
}

glm::vec3 clampMagnitude(glm::vec3 v, float maxLength) {
    return clampedLength(v, maxLength);
}
glm::vec2 clampMagnitude(glm::vec2 v, float maxLength) {
    return clampedLength(v, maxLength);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    return springStep(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity, float smoothTime,
                     float deltaTime) {
    return smoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

// Rotations -------------------------------------------------------------------------------------------------

glm::quat identity() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

glm::quat fromEuler(glm::vec3 degrees) {
    const glm::quat qx = axisRadians(static_cast<double>(degrees.x) * Deg2Rad, right());
    const glm::quat qy = axisRadians(static_cast<double>(degrees.y) * Deg2Rad, up());
    const glm::quat qz = axisRadians(static_cast<double>(degrees.z) * Deg2Rad, forward());
    // Applied to a vector, the roll about z comes first, then the pitch about x, then the yaw
    // about y. toEuler reads its matrix on this order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 toEuler(glm::quat q) {
    const glm::dquat raw(q.w, q.x, q.y, q.z);
    const double length = glm::length(raw);
    if (!(length >= static_cast<double>(NormalizeEpsilon)) || !std::isfinite(length)) {
        return glm::vec3(0.0f); // no rotation to read; the zero quaternion is not one
    }
    const glm::dquat d = raw / length;
    const glm::dmat3 m = glm::mat3_cast(d); // column major: m[col][row]
    // With R = Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is (cx sy, -sx, cx cy).
    const double r12 = m[2][1];
    // Comes out as the absolute cosine, so x lies between -90 and 90 before wrapping: a pitch of
    // -30 is returned as 330.
    const double cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const double x = std::atan2(-r12, cosX);
    double y = 0.0;
    double z = 0.0;
    // At a smaller cosine the matrix terms used for yaw and roll are nearly all zero, and their
    // atan2 would return noise.
    if (cosX > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share an axis, so all of it goes to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    const double toDeg = 180.0 / 3.14159265358979323846;
    return {wrap360(x * toDeg), wrap360(y * toDeg), wrap360(z * toDeg)};
}

glm::quat angleAxis(float degrees, glm::vec3 axis) {
    const glm::vec3 unit = safeNormalize(axis);
    if (unit == glm::vec3(0.0f)) {
        return identity();
    }
    return axisRadians(static_cast<double>(degrees) * Deg2Rad, unit);
}

glm::quat lookRotation(glm::vec3 forwardDir, glm::vec3 upDir) {
    const glm::vec3 z = safeNormalize(forwardDir);
    if (z == glm::vec3(0.0f)) {
        return identity();
    }
    const glm::vec3 x = safeNormalize(glm::cross(upDir, z));
    // The cross product vanishes when upDir is zero or parallel to the view direction, so no
    // right-hand side can be derived from it.
    if (x == glm::vec3(0.0f)) {
        return arcFromForward(z);
    }
    // z and x are perpendicular unit vectors, so y needs no normalizing. The order of the products
    // matters: swapping one would mirror the axes.
    const glm::vec3 y = glm::cross(z, x);
    return normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(glm::quat a, glm::quat b) {
    const glm::quat d = glm::conjugate(normalize(a)) * normalize(b);
    const float axisLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // q and -q are the same rotation, so the sign of w is dropped and the result stays between 0
    // and 180.
    return 2.0f * std::atan2(axisLength, std::abs(d.w)) * Rad2Deg;
}

glm::quat rotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    const float total = angle(from, to);
    // Avoids dividing by zero below.
    if (total == 0.0f) {
        return normalize(to);
    }
    // With 90 degrees to go and a step of 30, t is 1/3. The cap at 1 prevents overshoot, while a
    // negative step turns away from the target.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

glm::quat slerp(glm::quat a, glm::quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

glm::quat slerpUnclamped(glm::quat a, glm::quat b, float t) {
    const glm::quat from = normalize(a);
    glm::quat to = normalize(b);
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        to = -to; // the short way round
        cosTheta = -cosTheta;
    }
    // theta is half the angle between the rotations, so this covers those less than about 3.6
    // degrees apart. sinTheta is close to 0 there, and a normalized straight blend replaces the
    // division by it.
    if (cosTheta > 0.9995f) {
        return normalize(from + (to - from) * t);
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return normalize(from * wa + to * wb);
}

glm::quat lerp(glm::quat a, glm::quat b, float t) {
    const float c = clamp01(t);
    // Negating b keeps its rotation but makes the blend take the shorter way. Without it, opposite
    // signs could cancel to near zero halfway.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return normalize(a + (to - a) * c);
}

glm::quat inverse(glm::quat q) {
    const float sqrLength = glm::dot(q, q);
    if (sqrLength < Epsilon) {
        return identity();
    }
    // Dividing by the squared length makes this hold for quaternions that are not unit length.
    return glm::conjugate(q) / sqrLength;
}

glm::quat normalize(glm::quat q) {
    const float length = std::sqrt(glm::dot(q, q));
    // As in normalizedOrZero, the negated test catches NaN, but the answer is the identity, so
    // callers get a usable rotation.
    if (!(length >= NormalizeEpsilon) || !std::isfinite(length)) {
        return identity();
    }
    return q / length;
}

} // namespace eng::math
