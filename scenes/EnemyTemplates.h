#pragma once

// The shooter enemies' object templates and the enemy manager's pools and points.

#include "platform/core/World.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class AIManager;

namespace scenes {

// How one kind of shooter enemy differs from the others.
struct EnemyLook {
    std::string name;
    float hitPoints = 100.f;
    float damage = 4.f; // per shot: damage to twice that
    float shootRange = 20.f;
    float burstPause = 2.f;
};

// The pools by role: the monster-looking enemies a Human faces, the human ones a Monster faces.
const std::vector<EnemyLook>& monsterEnemyLooks();
const std::vector<EnemyLook>& humanEnemyLooks();

// A shooter enemy: brain, gun, hit points and three body parts (head, chest, legs) on layer 13, each with
// its own kinematic body so the death can go ragdoll.
eng::GameObject& buildShooterEnemy(eng::World& w, const EnemyLook& look, eng::GameObject* parent = nullptr,
                                   glm::vec3 local = {});
eng::Template enemyTemplate(const EnemyLook& look);
// Renderers on the enemy's head, chest and legs with a random skin of five, a health bar above its head and,
// as its dead object, the soul that rises from it (scenes/EnemyLooks.cpp).
void addEnemyLooks(eng::World& w, eng::GameObject& enemy);

// Fills the pools and, under "Enemy Points", four inactive spawn points per environment in its yard.
void fillEnemyManager(eng::World& w, AIManager& ai);

} // namespace scenes
