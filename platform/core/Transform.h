#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace eng {

class GameObject;

// Tells translate and rotate which axes their argument is given in.
enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. Left-handed, +Y up, +Z forward;
// Euler angles in degrees, applied Z, then X, then Y.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    // Product of the scales up the chain, axis by axis; rotations between the levels are not taken
    // into account.
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    void setEulerAngles(glm::vec3 degrees);
    void setPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(glm::vec3 p) const;
    glm::vec3 inverseTransformPoint(glm::vec3 p) const;
    glm::vec3 transformDirection(glm::vec3 d) const; // rotation only

    void translate(glm::vec3 delta, Space space = Space::Self);
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.f, 1.f, 0.f});

    Transform* parent() const;
    // With worldPositionStays false the local values are kept, so the object takes up the same
    // offset under its new parent. A null parent makes it a root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    // Null when i is past the last child.
    Transform* child(std::size_t i) const;
    // Descendant by path of names ("Body/Head"); includes inactive objects.
    Transform* find(std::string_view path) const;
    // Also true for the transform itself, as the climb starts at its own owner.
    bool isChildOf(const Transform& other) const;

private:
    friend class World;
    void changed();
    // The world pose is kept from the last read; a change marks this and everything below it stale (a stale
    // object's subtree is stale already, so the marking stops there).
    void markStale();
    void refresh() const;

    GameObject* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 inverse_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
};

} // namespace eng
