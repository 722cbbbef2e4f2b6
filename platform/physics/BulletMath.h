/*
 * Converts vectors, quaternions and poses between glm and Bullet. The component order matters:
 * Bullet's quaternion constructor takes w last, while glm's takes it first.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::bt {

inline btVector3 vec(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion quat(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat quat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform pose(glm::vec3 p, glm::quat q) {
    return btTransform(quat(q), vec(p));
}

} // namespace eng::bt
