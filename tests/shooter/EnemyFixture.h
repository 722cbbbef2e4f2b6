#pragma once

#include "flow/GameStat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "scenes/EnemyTemplates.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyCounter.h"
#include "shooter/LocationDamage.h"
#include "shooter/NPCAttack.h"
#include "tests/support/TestWorld.h"

#include <glm/glm.hpp>

// Shooter enemies as the scenes build them, with no player: their brains are switched off, so each test
// drives the damage and the gunfire itself. "Scripts" holds the kill counter and the enemy manager; the level
// flow manager sits on a hidden object, published by hand, so it runs none of its level start.
class EnemyTest : public testing_support::WorldTest {
protected:
    EnemyTest() {
        scripts = &world.createObject("Scripts");
        counter = &scripts->addComponent<EnemyCounter>();
        manager = &scripts->addComponent<AIManager>();
        eng::GameObject& hiddenFlow = world.createObject("Level Flow");
        hiddenFlow.setActive(false);
        level = &hiddenFlow.addComponent<GameStat>();
        GameStat::instance = level;
        level->setTotalEnemies(5);
        level->OnEnemyDie.add([this] { ++enemyDeaths; });
    }

    // Its brain's own parts are set by hand: a switched-off brain never looks for them before a first frame.
    CharacterDamage& enemy(glm::vec3 at = {}, float hitPoints = 100.f) {
        scenes::EnemyLook look{"Raider", hitPoints, 4.f, 20.f, 2.f};
        eng::GameObject& obj = scenes::buildShooterEnemy(world, look, nullptr, at);
        AI& brain = *obj.getComponent<AI>();
        brain.setEnabled(false);
        brain.CharacterDamageComponent = obj.getComponent<CharacterDamage>();
        brain.NPCAttackComponent = obj.getComponent<NPCAttack>();
        world.stepFrames(1);
        return *obj.getComponent<CharacterDamage>();
    }
    static LocationDamage& part(CharacterDamage& npc, const char* name) {
        return *npc.transform().find(name)->gameObject().getComponent<LocationDamage>();
    }
    static void playerHit(LocationDamage& p, float damage) {
        p.ApplyDamage(damage, {0.f, 0.f, 1.f}, p.transform().position() - glm::vec3(0.f, 0.f, 5.f),
                      &p.transform(), true, false);
    }

    eng::GameObject* scripts = nullptr;
    EnemyCounter* counter = nullptr;
    AIManager* manager = nullptr;
    GameStat* level = nullptr;
    int enemyDeaths = 0;
};
