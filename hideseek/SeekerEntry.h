#pragma once

#include "platform/core/Template.h"

#include <string>

// One seeker of the spawn manager's list: a name and the seeker's template.
struct SeekerEntry {
    std::string name;
    eng::Template seekerPrefab;
};
