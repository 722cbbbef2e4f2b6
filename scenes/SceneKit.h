#pragma once

#include "platform/physics/NavArea.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class BoxCollider;
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class Text;
class World;
} // namespace eng

// Small pieces the scene builders share: named objects placed in their parent, boxes for physics and the
// navigation mesh, cameras and UI parts.
namespace scenes {

// A named object under `parent` (a root without one), at `local` in its parent's space.
eng::GameObject& place(eng::World& w, eng::GameObject* parent, const std::string& name, glm::vec3 local = {});
// The same, hidden until the game shows it.
eng::GameObject& placeHidden(eng::World& w, eng::GameObject* parent, const std::string& name,
                             glm::vec3 local = {});

// A solid box of full size `size` centred at `local`, feeding the navigation mesh as `area`.
eng::BoxCollider& solidBox(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 local,
                           glm::vec3 size, eng::NavArea area);
// A trigger zone of full size `size` centred at `local`, tagged `tag`.
eng::BoxCollider& triggerBox(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 local,
                             glm::vec3 size, const std::string& tag);

eng::Camera& camera(eng::World& w, eng::GameObject* parent, const std::string& name, glm::vec3 local = {});

eng::Canvas& canvas(eng::World& w, const std::string& name, int sortOrder);
eng::Text& label(eng::World& w, eng::GameObject& parent, const std::string& name,
                 const std::string& text = "");
eng::Image& image(eng::World& w, eng::GameObject& parent, const std::string& name,
                  const std::string& sprite = "");
eng::Button& button(eng::World& w, eng::GameObject& parent, const std::string& name);

} // namespace scenes
