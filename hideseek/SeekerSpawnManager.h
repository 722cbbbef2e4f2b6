#pragma once

#include "platform/core/Component.h"

// The AI seeker's spawner. For now only its identity; the seeker comes with the hide-mode work.
class SeekerSpawnManager : public eng::Component {
    ENG_CLASS(SeekerSpawnManager, eng::Component)
};
