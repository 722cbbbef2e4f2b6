#pragma once

#include "platform/core/Component.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class Rigidbody;

// Walks its object over the navigation mesh. A destination is planned at once (there is no pending state);
// the agent moves after the every-frame pass by the scaled frame time, along the path's corners, and stops
// `stoppingDistance` short of the end with the path kept. It stands on the mesh point nearest its object,
// found again when the mesh is rebuilt or something else moves the object. Agents keep apart: walkers go
// around others and are pushed off them, and a walker that touches an agent already resting at the same end,
// or standing on it, nearer to it, stops there (a group sent to one point gathers around it). While enabled
// it drives the object's dynamic rigid body as kinematic and gives it back as it was, at rest, when disabled.
class NavAgent : public Component {
    ENG_CLASS(NavAgent, Component)
public:
    void writeState(StateWriter& out) const override; // in NavAgentState.cpp
    float speed = 3.5f;                               // m/s
    float acceleration = 8.f;                         // m/s^2
    float angularSpeed = 120.f;                       // degrees/s
    float stoppingDistance = 0.f;
    bool updateRotation = true; // turn the object toward its velocity

    // Plans a path there (to the nearest reachable point when the end cannot be reached).
    bool setDestination(glm::vec3 target);
    // The end of the current path on the mesh (the last destination asked for when it has none).
    glm::vec3 destination() const { return hasPath_ ? corners_.back() : requested_; }
    // Along the path's corners; 0 with no path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    // Complete when the path ends at the destination, Partial when it ends at the nearest reachable point,
    // Invalid with no path.
    NavPathStatus pathStatus() const { return hasPath_ ? status_ : NavPathStatus::Invalid; }
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    glm::vec3 velocity() const { return velocity_; }
    // Sets the current velocity; the agent speeds up again from its length.
    void setVelocity(glm::vec3 v);
    glm::vec3 desiredVelocity() const { return desired_; }
    const std::vector<glm::vec3>& pathCorners() const { return corners_; }
    // Moves to the mesh point nearest `position`, dropping the path.
    bool warp(glm::vec3 position);
    void resetPath();
    bool isOnNavMesh();

    // Driven by the mesh after the every-frame pass: the velocity wanted goes to the crowd, which moves the
    // walkers; then each takes its new place.
    void beginStep(NavMesh& mesh, float dt);
    void endStep(NavMesh& mesh, float dt);
    // Halted at the end of its path (at the stopping distance, or where the end is taken by others).
    bool restsAtEnd() const { return hasPath_ && atEnd_; }
    // Not walking: no path, stopped or resting at the end.
    bool standsStill() const { return !hasPath_ || stopped_ || atEnd_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool ensurePlaced(NavMesh& mesh);
    bool place(NavMesh& mesh);
    bool plan(NavMesh& mesh, glm::vec3 target);
    void adoptPath(glm::vec3 target);
    bool movedByOthers() const;
    void takeBody();
    void releaseBody();
    glm::vec3 advance(float travel);
    void arrive(const NavMesh::Placement& moved, float dt);
    void writeTransform();
    void turn(float dt);
    void halt();

    // Where the agent stands on the mesh.
    NavMesh::Placement at_;
    std::uint32_t placedGeneration_ = 0;
    bool needsPlace_ = true;
    bool offMeshWarned_ = false;
    glm::vec3 written_{0.f}; // the object's position as the agent last left it

    // The path: corners from the start, the one headed for, and the length left after each corner.
    std::vector<glm::vec3> corners_;
    std::vector<float> tail_;
    NavPath planned_; // swapped with corners_, so neither allocates once grown
    std::size_t next_ = 0;
    float heldBack_ = 0.f; // seconds the walk has been held to a fraction of its step
    glm::vec3 requested_{0.f};
    bool hasPath_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
    bool targetWarned_ = false;

    NavMesh::CrowdSlot crowd_;
    bool atEnd_ = false;
    bool walking_ = false;  // this frame, between beginStep and endStep
    glm::vec3 from_{0.f};   // where this frame's walk started
    glm::vec3 walkTo_{0.f}; // and where it would end without others in the way

    Ref<Rigidbody> body_; // driven as kinematic while the agent is enabled
    bool bodyWasKinematic_ = false;
    bool bodyLooked_ = false; // looked for once per enable, again at the first step (added after the agent)

    bool stopped_ = false;
    float currentSpeed_ = 0.f;
    glm::vec3 velocity_{0.f};
    glm::vec3 desired_{0.f};
};

} // namespace eng
