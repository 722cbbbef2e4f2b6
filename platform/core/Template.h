#pragma once

#include <functional>

namespace eng {

class GameObject;
class World;

// Builds a template's objects in a world and returns their root: what a scene field holding a prefab keeps.
using Template = std::function<GameObject&(World&)>;

} // namespace eng
