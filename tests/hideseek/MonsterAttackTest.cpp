/*
 * Checks how a monster player attacks, sounds and animates, with the weapon's `shooting` flag,
 * direct calls and move input as the triggers. Each test starts from makeMonster(), which wires a
 * weapon and a sound source to a hidden player, shows it and gives it the Monster role. Attack
 * sounds run through one coroutine with a single queued flag, so the tests step time around the
 * 0.8 s length of the roar and count clip starts. The animator is read on the worn monster's own
 * model.
 */
#include "tests/hideseek/PlayerBodyFixture.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"

using hideseek_test::PlayerBodyTest;

namespace {

// A monster player holding a weapon, with an attack sound source.
class MonsterAttackTest : public PlayerBodyTest {
protected:
    // The weapon is reached through `fps`, then the inventory, then its current weapon, and the
    // chain is complete before the player is shown. The role comes after a frame because the
    // manager's own start applies a role first and would otherwise replace it. Monster 0 is
    // forced, so no saved choice or level can change which rig is tested.
    MonsterTransformManager& makeMonster(int monsters = 2) {
        MonsterTransformManager& mtm = makePlayer(monsters, 1, false);
        eng::GameObject& weapons = world.createObject("Weapons", &*player);
        PlayerWeapons& inventory = weapons.addComponent<PlayerWeapons>();
        weapon = &weapons.addComponent<WeaponBehavior>();
        inventory.CurrentWeaponBehaviorComponent = weapon;
        fps->PlayerWeaponsComponent = &inventory;
        eng::AudioSource& source = player->addComponent<eng::AudioSource>();
        source.setPlayOnAwake(false);
        mtm.attackAudioSource = &source;
        mtm.defaultAttackAudioClip = roar;
        player->setActive(true);
        world.frame();
        mtm.ApplyRoleForLevel(PlayerRole::Monster, 0, 0, -1);
        return mtm;
    }
    // The search includes inactive objects, so a rig is found on a monster that is not worn. The
    // result is dereferenced at once: the monster must have a model with an animator.
    eng::Animator& rigOf(const MonsterData& m) {
        return *m.monsterModel->getComponentInChildren<eng::Animator>(eng::Include::Inactive);
    }
    std::size_t roars() { return world.system<eng::AudioSystem>().countOf("roar"); }

    // The step lengths in these tests depend on this 0.8 s; another length would shift the
    // expected counts.
    eng::AudioClip roar{"roar", 0.8f};
    eng::Ref<WeaponBehavior> weapon;
};

TEST_F(MonsterAttackTest, RisingShotEdgeTriggersTheAttackOnce) {
    MonsterTransformManager& mtm = makeMonster();
    eng::Animator& rig = rigOf(mtm.monsterList[0]);
    world.frame();
    EXPECT_EQ(rig.currentStateName(), "Idle");
    weapon->shooting = true;
    world.frame();
    EXPECT_EQ(rig.currentStateName(), "Attack");
    EXPECT_EQ(roars(), 1u);
    // Holding the trigger is not a new edge.
    world.step(0.5);
    // Half a second is shorter than the roar, so the sound's own repeat for a held trigger is not
    // due yet and the count stays at one.
    EXPECT_EQ(rig.currentStateName(), "Attack");
    EXPECT_EQ(roars(), 1u);
}

TEST_F(MonsterAttackTest, ABurstOfAttacksPlaysItsSoundsOneAfterAnother) {
    MonsterTransformManager& mtm = makeMonster();
    // Requests come at 0, 0.3 and 0.6 s, while the first roar lasts until 0.8 s. The later two
    // share one flag, so at 0.9 s there are two plays, and no third follows.
    mtm.StartAttacking();
    world.step(0.3);
    mtm.StartAttacking();
    world.step(0.3);
    mtm.StartAttacking();
    EXPECT_EQ(roars(), 1u);
    // A queued request is a flag, not a count: one repeat back to back, then silence.
    world.step(0.3);
    EXPECT_EQ(roars(), 2u);
    world.step(2.0);
    EXPECT_EQ(roars(), 2u);
}

TEST_F(MonsterAttackTest, SoundRepeatsWhileTheWeaponKeepsShooting) {
    MonsterTransformManager& mtm = makeMonster();
    weapon->shooting = true;
    world.step(2.0); // plays at 0, 0.8 and 1.6
    EXPECT_EQ(roars(), 3u);
    // Released at 2.0 s, during the roar begun at 1.6 s. That one may end, but the repeat due at
    // 2.4 s is dropped and the coroutine finishes by itself.
    weapon->shooting = false;
    world.step(2.0);
    EXPECT_EQ(roars(), 3u);
    EXPECT_FALSE(mtm.isRoutineRunning(mtm.attackAudioCoroutine));
}

TEST_F(MonsterAttackTest, MonstersOwnClipWinsAndNoSourceMeansNoSound) {
    MonsterTransformManager& mtm = makeMonster();
    mtm.monsterList[0].attackAudioClip = eng::AudioClip("growl", 0.5f);
    mtm.StartAttacking();
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("growl"), 1u);
    // A full second lets the growl end, so the next silence comes from the cleared source and not
    // from a sound still playing.
    world.step(1.0);
    mtm.attackAudioSource.reset();
    mtm.StartAttacking();
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("growl"), 1u);
}

TEST_F(MonsterAttackTest, SoundSwitchOffSilencesTheAttack) {
    MonsterTransformManager& mtm = makeMonster();
    mtm.monsterList[0].attackAudioClip = eng::AudioClip("growl", 0.5f);
    // The switch is a stored text looked up at each attack: off leaves no coroutine behind, and on
    // again works with the next attack without a restart.
    world.store().setString("Music", "MusicOff");
    mtm.StartAttacking();
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("growl"), 0u);
    EXPECT_FALSE(mtm.isRoutineRunning(mtm.attackAudioCoroutine));
    world.store().setString("Music", "MusicOn");
    mtm.StartAttacking();
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("growl"), 1u);
}

TEST_F(MonsterAttackTest, TakingTheMonsterOffStopsItsSound) {
    MonsterTransformManager& mtm = makeMonster();
    mtm.StartAttacking();
    // The second call arrives during the first roar and is queued. Unless the change of role
    // cleared the flag, a second roar would start at 0.8 s, inside the 2 s stepped below.
    mtm.StartAttacking();
    mtm.ApplyRoleForLevel(PlayerRole::Human, 0, -1, -1);
    EXPECT_FALSE(mtm.attackAudioQueued);
    EXPECT_FALSE(mtm.attackAudioSource->isPlaying());
    world.step(2.0);
    EXPECT_EQ(roars(), 1u);
    // A human never attacks.
    mtm.StartAttacking();
    EXPECT_EQ(roars(), 1u);
}

TEST_F(MonsterAttackTest, BodyAnimatorFollowsTheMoveInput) {
    MonsterTransformManager& mtm = makeMonster();
    mtm.showDebugLogs = true;
    eng::Animator& rig = rigOf(mtm.monsterList[0]);
    world.frame();
    EXPECT_FALSE(rig.getBool("IsMoving"));
    EXPECT_TRUE(rig.getBool("IsIdle"));
    auto& input = world.system<eng::Input>();
    // The axis value holds for 0.2 s: it still acts at 0.1 s and is gone at 0.4 s, which gives one
    // change each way.
    input.setAxis("Joystick Move X", 1.f, 0.2);
    world.step(0.1);
    EXPECT_TRUE(mtm.isMoving);
    EXPECT_TRUE(rig.getBool("IsMoving"));
    EXPECT_FALSE(rig.getBool("IsIdle"));
    EXPECT_TRUE(log.contains("Movement state changed: True"));
    world.step(0.3);
    EXPECT_FALSE(rig.getBool("IsMoving"));
    EXPECT_TRUE(log.contains("Movement state changed: False"));
}

TEST_F(MonsterAttackTest, OlderRigsHearOnlyOfChanges) {
    MonsterTransformManager& mtm = makeMonster();
    // With the parameters off, the manager drives `isRun` and the state `Hit` in place of
    // `IsMoving` and `Attack`. The axis is negative here, so walking backwards counts as movement
    // too.
    mtm.useAnimatorParameters = false;
    eng::Animator& rig = rigOf(mtm.monsterList[0]);
    world.system<eng::Input>().setAxis("Joystick Move Y", -1.f, 0.2);
    world.step(0.1);
    EXPECT_TRUE(rig.getBool("isRun"));
    EXPECT_FALSE(rig.getBool("IsMoving"));
    world.step(0.3);
    EXPECT_FALSE(rig.getBool("isRun"));
    mtm.StartAttacking();
    world.frame();
    EXPECT_EQ(rig.currentStateName(), "Hit");
}

TEST_F(MonsterAttackTest, MovementBelowTheThresholdIsStandingStill) {
    MonsterTransformManager& mtm = makeMonster();
    // The push is read while it still holds, so the result comes from its size and not from its
    // having ended.
    world.system<eng::Input>().setAxis("Joystick Move X", 0.15f, 0.2);
    world.step(0.1);
    EXPECT_FALSE(mtm.isMoving);
}

TEST_F(MonsterAttackTest, AttackLayerCanBeSwitchedOffByAnAnimationEvent) {
    MonsterTransformManager& mtm = makeMonster();
    eng::Animator& rig = rigOf(mtm.monsterList[0]);
    const int layer = rig.getLayerIndex("Attack hand");
    // A missing layer gives a negative index, so the test stops here before using it for a weight.
    ASSERT_GE(layer, 0);
    EXPECT_FLOAT_EQ(rig.getLayerWeight(layer), 1.f);
    // The message finds its method by name, as an animation event does, so the method's name is
    // part of the contract with the animation clips.
    player->sendMessage("disableattacklayer");
    EXPECT_FLOAT_EQ(rig.getLayerWeight(layer), 0.f);
}

TEST_F(MonsterAttackTest, AttackSourceIsFoundOrAddedOnTheMonsterModel) {
    MonsterTransformManager& mtm = makeMonster();
    // With no source assigned, one is set up on the worn model itself: fully spatial, silent on
    // awake, and returned again by the next call while that monster is worn.
    mtm.attackAudioSource.reset();
    eng::AudioSource* source = mtm.GetAttackAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->gameObject(), mtm.monsterList[0].monsterModel.get());
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.f);
    EXPECT_EQ(mtm.GetAttackAudioSource(), source);
    // Another monster: the remembered source sits on the old model and is forgotten.
    mtm.TransformToMonster(1);
    eng::AudioSource* second = mtm.GetAttackAudioSource();
    EXPECT_EQ(&second->gameObject(), mtm.monsterList[1].monsterModel.get());
}

} // namespace
