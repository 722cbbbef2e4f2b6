/*
 * Sets which level buttons can be pressed from the progress in the key-value store. Each enable
 * seeds the store on the first run, reads both roles' progress into the members, and only then
 * lets applyLockState set buttons, tints and locks from them. It also plays the scroll animation
 * for a short while. UnlockOnly2Levels is a separate rule that works from the stored level index
 * instead.
 */
#include "ui/LevelButtonLocker.h"

#include "flow/PlayerRole.h"
#include "flow/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <glm/vec4.hpp>

namespace {

constexpr glm::vec4 kOpen{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kClosed{0.5f, 0.5f, 0.5f, 1.f};

// Interactability and tint change together here; the lock object is left to the caller.
void setPlayable(const LevelItem& item, bool on) {
    if (!item.button) {
        return;
    }
    item.button->setInteractable(on);
    if (auto* img = item.button->getComponent<eng::Image>()) {
        img->color = on ? kOpen : kClosed;
    }
}

} // namespace

void LevelButtonLocker::bindMethods(eng::MethodTable<LevelButtonLocker>& t) {
    ENG_BIND(t, UnlockOnly2Levels);
    ENG_BIND(t, StopScrollAnim);
}

void LevelButtonLocker::onEnable() {
    eng::KeyValueStore& store = world().store();
    // Must run before the reads below: a missing progress key reads as 0, which would open the
    // first level as if already reached, while -1 means none.
    if (store.getInt(keys::FirstTimeGameStarted, 0) == 0) {
        store.setInt(keys::SeekLevel, -1);
        store.setInt(keys::HideLevel, -1);
        store.setInt(keys::FirstTimeGameStarted, 1);
    }
    hiderUnlockedlvls = readProgress(keys::HideLevel);
    seekerUnlockedlvls = readProgress(keys::SeekLevel);
    applyLockState();
    setScrollAnim(true);
    invoke(&LevelButtonLocker::StopScrollAnim, kScrollAnimSeconds);
}

// -1 means no level yet; anything lower is a damaged save and reads as -1.
int LevelButtonLocker::readProgress(std::string_view key) const {
    const int v = world().store().getInt(key, 0);
    if (v < -1) {
        eng::logWarningF("LevelButtonLocker: '{}' holds {}, below -1; read as -1", key, v);
        return -1;
    }
    return v;
}

void LevelButtonLocker::applyLockState() {
    // Kept as long long so that own + 1 below cannot overflow, even for a saved value at the top
    // of int.
    const long long n = static_cast<long long>(levelButtons.size());
    if (n == 0) {
        return;
    }
    const bool seeker = savedRole(world().store()) == PlayerRole::Monster;
    const long long own = seeker ? seekerUnlockedlvls : hiderUnlockedlvls;
    for (long long i = 0; i < n; ++i) {
        const LevelItem& item = levelButtons[static_cast<std::size_t>(i)];
        // Progress is the highest open index: with 2 saved, buttons 0, 1 and 2 open. With
        // useSeekerAndHiderPref a level needs both roles to have reached it.
        const bool open =
            useSeekerAndHiderPref ? (i <= hiderUnlockedlvls && i <= seekerUnlockedlvls) : i <= own;
        setPlayable(item, open);
        if (item.Lock) {
            item.Lock->setActive(!open);
        }
    }
    if (!useSeekerAndHiderPref && own == -1) {
        setPlayable(levelButtons[0], true);
    }
    // With 5 buttons, progress 2 makes button 3 playable; progress 4 wraps to button 0, which
    // keeps the index inside the list.
    setPlayable(levelButtons[static_cast<std::size_t>((own + 1) % n)], true);
}

// Touches interactability only, so tints and locks stay as they were. A stored level of 0 enables
// the first button, 1 or more the first two, and a negative one none.
void LevelButtonLocker::UnlockOnly2Levels() {
    for (const LevelItem& item : levelButtons) {
        if (item.button) {
            item.button->setInteractable(false);
        }
    }
    const int level = world().store().getInt(keys::Level, 0);
    if (level < 0 || levelButtons.empty()) {
        return;
    }
    if (levelButtons[0].button) {
        levelButtons[0].button->setInteractable(true);
    }
    if (level > 0 && levelButtons.size() > 1 && levelButtons[1].button) {
        levelButtons[1].button->setInteractable(true);
    }
}

void LevelButtonLocker::StopScrollAnim() {
    setScrollAnim(false);
}

void LevelButtonLocker::setScrollAnim(bool on) {
    if (!ScrollAnim) {
        return;
    }
    if (auto* anim = ScrollAnim->getComponent<eng::Animator>()) {
        anim->setEnabled(on);
    }
}
