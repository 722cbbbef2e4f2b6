/*
 * Shows an enemy's remaining hit points on a fill image. InitializeHealthBar captures the maximum,
 * called from start or from the first damage report if that comes sooner; update then refreshes
 * the bar each frame. Both the refresh and the damage report end in showHitPoints, which sets
 * fill, colour and visibility.
 */
#include "shooter/EnemyHealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "shooter/CharacterDamage.h"

void EnemyHealthBar::bindMethods(eng::MethodTable<EnemyHealthBar>& t) {
    ENG_BIND(t, InitializeHealthBar);
    ENG_BIND(t, UpdateHealthBar);
    ENG_BIND(t, OnDamageTaken);
}

void EnemyHealthBar::start() {
    InitializeHealthBar();
}

void EnemyHealthBar::update() {
    if (hasInitialized) {
        UpdateHealthBar();
    }
}

void EnemyHealthBar::InitializeHealthBar() {
    if (!characterDamage) {
        eng::logWarning("CharacterDamage reference not set in HealthBar script!");
        return;
    }
    // Whatever the enemy has at this moment counts as full, so hit points lost earlier do not
    // show, and calling this again rescales the bar.
    maxHitPoints = characterDamage->hitPoints;
    UpdateHealthBar();
    hasInitialized = true;
}

void EnemyHealthBar::UpdateHealthBar() {
    if (characterDamage) {
        showHitPoints(characterDamage->hitPoints);
    }
}

void EnemyHealthBar::OnDamageTaken(float currentHitPoints) {
    if (!hasInitialized) {
        InitializeHealthBar();
    }
    // Shows the reported value; once initialized, the next update replaces it with the one
    // CharacterDamage holds.
    showHitPoints(currentHitPoints);
}

// An enemy that started with no hit points has nothing to show a share of: its bar reads empty.
float EnemyHealthBar::shareOf(float hitPoints) {
    if (maxHitPoints > 0.f) {
        return hitPoints / maxHitPoints;
    }
    if (!warnedNoMaximum_) {
        warnedNoMaximum_ = true;
        eng::logWarningF("EnemyHealthBar on '{}': the enemy started with {} hit points; the bar is empty",
                         name(), maxHitPoints);
    }
    return 0.f;
}

void EnemyHealthBar::showHitPoints(float hitPoints) {
    eng::Image* fill = healthFill.get();
    if (!fill) {
        return;
    }
    const float share = shareOf(hitPoints);
    fill->setFillAmount(share);
    if (fill->type == eng::ImageType::Filled && fill->fillMethod == eng::FillMethod::Horizontal) {
        // At the default threshold of 0.3 a share of 0.15 gives 0.5, halfway from lowHealthColor
        // to fullHealthColor.
        fill->color = eng::math::lerp(lowHealthColor, fullHealthColor, colourShare(share));
    }
    eng::GameObject* bar = fill->gameObject().parent();
    if (fill->fillAmount() <= 0.f && bar && bar->activeSelf()) {
        // Nothing in this class activates the bar again, so hit points restored later leave it
        // hidden.
        bar->setActive(false);
    }
}

// Full colour from the threshold up; a threshold of 0 or less leaves only an empty bar red.
float EnemyHealthBar::colourShare(float share) const {
    if (colorChangeThreshold <= 0.f) {
        return share > 0.f ? 1.f : 0.f;
    }
    return eng::math::clamp01(share / colorChangeThreshold);
}
