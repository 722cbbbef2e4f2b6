#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class World;

// A view into the scene. Headless: its settings are state; its enabled flag is the component's.
class Camera : public Component {
    ENG_CLASS(Camera, Component)

public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int pixelWidth = 1920;
    int pixelHeight = 1080;

    // The first enabled camera, in creation order, on an active object tagged "MainCamera"; null when none.
    static Camera* main(World& world);
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras(World& world);
};

} // namespace eng
