#pragma once

// The hide-mode actors: the room NPC templates with the spawner's set-up, and the AI seeker's templates
// with the seeker the environments hold and their spawn manager.

#include "platform/core/World.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class GameObject;
}

class FleeAISpawner;
class SeekerSpawnManager;

namespace scenes {

inline constexpr int kRoomNpcSlots = 5; // HUD slots: the larger of the two roles' counts

// One template per kind of room worker, each a complete NPC: agent, brain, damage entry, ragdoll with its
// hip, hit colliders on the NPC layer, animator and sound sources.
std::vector<eng::Template> roomNpcTemplates();
// The spawner's templates and the HUD slots of its NPCs on `hud`.
void setUpFleeSpawner(eng::World& w, FleeAISpawner& spawner, eng::GameObject& hud);

// The seeker of a chapter (0, 1, 2: later chapters keep the last).
eng::Template seekerTemplate(int chapter);
inline constexpr int kSeekerChapters = 3;
// The seeker an environment holds, built from the first chapter's template at `at`.
eng::GameObject& placeSeeker(eng::World& w, glm::vec3 at);
void setUpSeekerSpawnManager(SeekerSpawnManager& manager, eng::GameObject* spawnPoint);

} // namespace scenes
