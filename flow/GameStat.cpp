/*
 * Keeps the level flow's enemy count and pause state, answers which monster and level root are in
 * play, and handles the settings buttons. Each settings switch saves its value in the key-value
 * store first, then shows one object of a pair, or one tick of a list, to match. The bind table
 * lets methods be called by name; the level end and fail methods are added by two functions of
 * their own. Scene references are optional here and are checked before use.
 */
#include "flow/GameStat.h"

#include "flow/LevelManager.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

void GameStat::bindMethods(eng::MethodTable<GameStat>& t) {
    ENG_BIND(t, GiveWeaponOnTryWeapon);
    ENG_BIND(t, OnLevelFailed);
    ENG_BIND(t, OnLevelCompleted);
    ENG_BIND(t, SetPaused);
    ENG_BIND(t, CheckGameState);
    ENG_BIND(t, LoadRequiredLvlEnv);
    ENG_BIND(t, AdvanceEnvironment);
    ENG_BIND(t, OnSelectHumanRole);
    // The name has two signatures, so each cast picks one; a plain member pointer would be
    // ambiguous.
    t.bindOverloads("OnSelectMonsterRole", static_cast<void (GameStat::*)()>(&GameStat::OnSelectMonsterRole),
                    static_cast<void (GameStat::*)(int)>(&GameStat::OnSelectMonsterRole));
    ENG_BIND(t, NoThanksDefaultRole);
    ENG_BIND(t, PrepareRoleSelection);
    ENG_BIND(t, OnlyMeleePlayerWeapon);
    ENG_BIND(t, SetAutoShoot);
    ENG_BIND(t, SetAutoAssist);
    ENG_BIND(t, SelectBloodColor);
    ENG_BIND(t, SettingsButtonWork);
    ENG_BIND(t, BackString);
    ENG_BIND(t, PlayBtnClickSFX);
    ENG_BIND(t, SetSensitiyvity);
    ENG_BIND(t, ShowInterMsg);
    ENG_BIND(t, ShowInterstitialMsg);
    ENG_BIND(t, BannerCall);
    ENG_BIND(t, SendFailEvent);
    ENG_BIND(t, StopRepeatAd);
    ENG_BIND(t, LoadThisScene);
    ENG_BIND(t, ShowNextLoading);
    ENG_BIND(t, ShowRestartLoading);
    bindLevelEndMethods(t);
    bindFailMethods(t);
}

// ---------------------------------------------------------------- properties and game state

void GameStat::setTotalEnemies(int value) {
    // One kill too many would give -1; it is held at 0, so a test for 0 still works and the label
    // shows no negative number.
    totalEnemies = std::max(value, 0);
    if (enemyLeftToKill) {
        enemyLeftToKill->text = std::to_string(totalEnemies);
    }
}

int GameStat::CurrentMonsterIndex() const {
    if (monsterTransformManager && monsterTransformManager->currentMonster()) {
        return monsterTransformManager->currentMonsterIndex;
    }
    // This field starts at -1, so callers must be ready for an index that names no monster.
    return selectedMonsterIndex;
}

MonsterTransformManager* GameStat::roleManager() {
    GameStat* level = instance.get();
    return level ? level->monsterTransformManager.get() : nullptr;
}

LevelManager* GameStat::activeLevelManager() const {
    // Checked before the cast below, since a SelectedLevel of -1 would turn into a huge index.
    if (SelectedLevel < 0 || SelectedLevel >= static_cast<int>(Levels.size())) {
        return nullptr;
    }
    const eng::Ref<eng::GameObject>& root = Levels[static_cast<std::size_t>(SelectedLevel)];
    return root ? root->getComponent<LevelManager>() : nullptr;
}

void GameStat::SetPaused(bool paused) {
    // Unpausing writes Playing whatever the state was before, so an earlier Failed or
    // LevelCompleted does not come back.
    State = paused ? GameState::Paused : GameState::Playing;
    world().time().setTimeScale(paused ? 0.f : 1.f);
}

void GameStat::setCanvasEnabled(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (!obj) {
        return;
    }
    // Only the canvas component is switched; the object itself stays active.
    if (auto* canvas = obj->getComponent<eng::Canvas>()) {
        canvas->setEnabled(on);
    }
}

// ---------------------------------------------------------------- settings switches

void GameStat::SetAutoShoot(bool status) {
    // "AutoShoot" 1 makes the player fire on its own; status true switches that off.
    world().store().setInt(keys::AutoShoot, status ? 0 : 1);
    setActiveIfSet(AutoOff, status);
    setActiveIfSet(AutoOn, !status);
}

void GameStat::SetAutoAssist(int value) {
    eng::KeyValueStore& store = world().store();
    store.setInt(keys::AutoAssist, value);
    // With 1 saved, AutoAssistOff is shown and AutoAssistOn hidden; 0 swaps them.
    const bool on = store.getInt(keys::AutoAssist) != 0;
    setActiveIfSet(AutoAssistOn, !on);
    setActiveIfSet(AutoAssistOff, on);
}

void GameStat::SelectBloodColor(int index) {
    // A saved index that names no colour would read past the table; it falls back to the first colour.
    const bool known = index >= 0 && (ColorNames.empty() || index < static_cast<int>(ColorNames.size()));
    // With 4 colours, index 4 or -1 becomes 0. With an empty table any index from 0 up is kept, as
    // nothing is read from it.
    if (!known) {
        eng::logWarningF("GameStat: blood colour {} is out of range ({} colours); using colour 0", index,
                         ColorNames.size());
        index = 0;
    }
    world().store().setInt(keys::BloodColor, index);
    if (!ColorNames.empty() && BloodParticle) {
        if (auto* particles = BloodParticle->getComponent<eng::ParticleSystem>()) {
            particles->main.startColor = ColorNames[static_cast<std::size_t>(index)];
        }
    }
    for (std::size_t i = 0; i < Ticks.size(); ++i) {
        setActiveIfSet(Ticks[i], static_cast<int>(i) == index);
    }
}

void GameStat::SettingsButtonWork(std::string text) {
    eng::KeyValueStore& store = world().store();
    if (text == keys::MusicOn || text == keys::MusicOff) {
        const bool on = text == keys::MusicOn;
        store.setString(keys::Music, text);
        setActiveIfSet(MusicOffButton, !on);
        setActiveIfSet(MusicOnButton, on);
        // Music plays from the source on this object, at half volume when on; the sound switch
        // below only saves its choice and swaps its buttons.
        if (auto* music = getComponent<eng::AudioSource>()) {
            music->setVolume(on ? 0.5f : 0.f);
        }
    } else if (text == keys::SoundOn || text == keys::SoundOff) {
        const bool on = text == keys::SoundOn;
        store.setString(keys::Sfx, text);
        setActiveIfSet(SoundOffButton, !on);
        setActiveIfSet(SoundOnButton, on);
    }
}

void GameStat::PlayBtnClickSFX() {
    PlayClickSound(MenuClick);
}

void GameStat::PlayClickSound(const eng::AudioClip& clip) {
    if (!SFX || !clip) {
        return;
    }
    // The click plays at full loudness whatever the source's volume; a silent source has nothing to make up.
    const float volume = SFX->volume();
    // The source scales the clip by its own volume, so 0.25 needs a factor of 4 to come out at 1.
    SFX->playOneShot(clip, volume > 0.f ? 1.f / volume : 1.f);
}
