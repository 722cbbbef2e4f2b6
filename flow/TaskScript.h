#pragma once

#include "platform/core/Component.h"

// Marks a task object in the scene.
class TaskScript : public eng::Component {
    ENG_CLASS(TaskScript, eng::Component)
};
