/*
 * Declares the engine's scalar, vector and rotation helpers as free functions that share no state.
 * The constants, direction vectors and component-wise lerp templates are defined here; the rest
 * are declarations. Many names are overloaded by argument type, so the types passed decide which
 * one runs. Code that moves over time passes a per-call step, such as a rate times the frame time,
 * and keeps the current value itself.
 */
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

// Engine math on top of GLM. Left-handed, +Y up, +Z forward, +X right; angles in degrees at the API.
// Euler angles apply Z, then X, then Y (rotation = Ry * Rx * Rz).
namespace eng::math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;
// The smallest positive (denormal) float, as the engine defines it; not FLT_EPSILON nor FLT_MIN.
constexpr float Epsilon = 1.401298e-45f;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Directions.
constexpr glm::vec3 forward() {
    return {0.0f, 0.0f, 1.0f};
}
constexpr glm::vec3 back() {
    return {0.0f, 0.0f, -1.0f};
}
constexpr glm::vec3 up() {
    return {0.0f, 1.0f, 0.0f};
}
constexpr glm::vec3 down() {
    return {0.0f, -1.0f, 0.0f};
}
constexpr glm::vec3 right() {
    return {1.0f, 0.0f, 0.0f};
}
constexpr glm::vec3 left() {
    return {-1.0f, 0.0f, 0.0f};
}

// Scalars.
float clamp(float v, float min, float max);
// Chosen when all three arguments are int; mixing int and float arguments makes the call
// ambiguous.
int clamp(int v, int min, int max);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
// maxDelta is the limit for one call, not a rate: NavAgent::beginStep passes acceleration * dt.
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
float repeat(float t, float length);
float pingPong(float t, float length);
float sign(float v);
bool approximately(float a, float b);
float smoothStep(float from, float to, float t);
// currentVelocity is a non-const reference, so the caller owns that state and needs a separate
// variable for each value being smoothed.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The fifth argument is deltaTime here but maxSpeed in the longer overload; both are floats, so
// dropping one argument still compiles.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);
float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);
float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);

// Rounding: round and roundToInt go half to even.
float round(float v);
int roundToInt(float v);
int floorToInt(float v);
int ceilToInt(float v);

// Vectors.
float magnitude(glm::vec2 v);
float magnitude(glm::vec3 v);
float sqrMagnitude(glm::vec2 v);
float sqrMagnitude(glm::vec3 v);
float distance(glm::vec3 a, glm::vec3 b);
glm::vec2 safeNormalize(glm::vec2 v);
glm::vec3 safeNormalize(glm::vec3 v);
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
glm::vec2 moveTowards(glm::vec2 current, glm::vec2 target, float maxDelta);
float angleBetween(glm::vec3 from, glm::vec3 to);
glm::vec3 project(glm::vec3 v, glm::vec3 onNormal);
glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 planeNormal);
glm::vec3 clampMagnitude(glm::vec3 v, float maxLength);
glm::vec2 clampMagnitude(glm::vec2 v, float maxLength);
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity, float smoothTime,
                     float deltaTime);

// Component-wise lerp with t clamped to 0..1 (vec2, vec3, vec4 colours).
template <class V> V lerp(const V& a, const V& b, float t) {
    // Past the ends the result stays put: t = 1.5 acts as 1. With a = (0, 0), b = (8, 4) and t =
    // 0.25 the result is (2, 1).
    const float c = clamp01(t);
    return a + (b - a) * c;
}
template <class V> V lerpUnclamped(const V& a, const V& b, float t) {
    // Extrapolates outside 0..1: components going from 0 to 10 give 15 at t = 1.5 and -5 at t =
    // -0.5.
    return a + (b - a) * t;
}

// Rotations.
glm::quat identity();
glm::quat fromEuler(glm::vec3 degrees);
glm::vec3 toEuler(glm::quat q);
glm::quat angleAxis(float degrees, glm::vec3 axis);
glm::quat lookRotation(glm::vec3 forwardDir, glm::vec3 upDir = up());
float angle(glm::quat a, glm::quat b);
// maxDegrees also bounds a single call; NavAgent::turn passes angularSpeed * dt.
glm::quat rotateTowards(glm::quat from, glm::quat to, float maxDegrees);
glm::quat slerp(glm::quat a, glm::quat b, float t);
glm::quat slerpUnclamped(glm::quat a, glm::quat b, float t);
glm::quat lerp(glm::quat a, glm::quat b, float t);
glm::quat inverse(glm::quat q);
glm::quat normalize(glm::quat q);

} // namespace eng::math
