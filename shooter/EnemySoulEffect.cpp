#include "shooter/EnemySoulEffect.h"

#include "flow/GameStat.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/time/TweenSystem.h"
#include "shooter/CharacterDamage.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kBaseColor = "_BaseColor";

const char* alphaProperty(const eng::Material& m) {
    return m.hasColor(kBaseColor) ? kBaseColor : eng::Material::kMainColor;
}

} // namespace

void EnemySoulEffect::bindMethods(eng::MethodTable<EnemySoulEffect>& t) {
    ENG_BIND(t, OnDeath);
    ENG_BIND(t, OnDieEditor);
    ENG_BIND(t, MakeObjectDisable);
}

void EnemySoulEffect::awake() {
    if (skinnedRenderer) {
        skinnedRenderer->setEnabled(false);
    }
}

// Enabling is what plays the soul; on an enemy that still stands it would rise out of the living body, so
// the soul left switched on in a living enemy waits for another enable.
void EnemySoulEffect::onEnable() {
    if (onLivingEnemy()) {
        eng::logWarningF("EnemySoulEffect on '{}': enabled on a living enemy, not played", name());
        return;
    }
    OnDeath();
}

bool EnemySoulEffect::onLivingEnemy() const {
    const CharacterDamage* enemy = gameObject().getComponentInParent<CharacterDamage>();
    return enemy && enemy->alive();
}

void EnemySoulEffect::OnDeath() {
    if (!skinnedRenderer) {
        eng::logWarning("EnemySoulEffect: skinnedRenderer not assigned on " + name());
        return;
    }
    if (detachOnDeath) {
        transform().setParent(nullptr, true);
    }
    showGhost();
    startRise();
    playSound();
    cancelInvoke(&EnemySoulEffect::MakeObjectDisable);
    invoke(&EnemySoulEffect::MakeObjectDisable, effectTime());
    ++played_;
}

void EnemySoulEffect::showGhost() {
    skinnedRenderer->setEnabled(true);
    ghostMaterials = skinnedRenderer->materials();
    for (const eng::MaterialPtr& m : ghostMaterials) {
        if (!m) {
            continue;
        }
        const char* property = alphaProperty(*m);
        glm::vec4 c = m->hasColor(property) ? m->getColor(property) : glm::vec4(1.f);
        c.a = 1.f;
        m->setColor(property, c);
    }
}

// The fade and both rises join the leading interval, so they all start at once.
void EnemySoulEffect::startRise() {
    eng::Transform& ghost = skinnedRenderer->transform();
    ghostStartPosition = ghost.position();
    const float y0 = transform().position().y;
    auto& tweens = world().system<eng::TweenSystem>();
    eng::Sequence seq = tweens.sequence();
    seq.appendInterval(delayBeforeFade);
    for (const eng::MaterialPtr& m : ghostMaterials) {
        if (!m) {
            continue;
        }
        const std::string property = alphaProperty(*m);
        seq.join(tweens
                     .fade([m, property] { return m->getColor(property); },
                           [m, property](glm::vec4 c) { m->setColor(property, c); }, 0.f, fadeDuration)
                     .setEase(fadeEase));
    }
    // The object before the ghost: a ghost under it then ends where its own move puts it.
    seq.join(tweens.moveY(transform(), y0 + floatHeight, fadeDuration).setEase(fadeEase));
    seq.join(tweens.moveY(ghost, ghostStartPosition.y + floatHeight, fadeDuration).setEase(fadeEase));
    eng::Ref<eng::SkinnedMeshRenderer> body = skinnedRenderer;
    seq.onComplete([body] {
        if (body) {
            body->setEnabled(false);
        }
    });
    seq.setOwner(eng::Ref<eng::Object>(this));
}

void EnemySoulEffect::playSound() {
    if (!voice_) {
        voice_ = &gameObject().addComponent<eng::AudioSource>();
    }
    const GameStat* level = GameStat::instance.get();
    if (!level) {
        return;
    }
    voice_->setLoop(false);
    voice_->setVolume(1.f);
    voice_->setClip(level->soulSFX);
    voice_->play();
}

// The object goes when the effect is over: at its set lifetime, or when a longer fade has ended.
float EnemySoulEffect::effectTime() const {
    return std::max({kLifetime, delayBeforeFade, fadeDuration});
}

void EnemySoulEffect::MakeObjectDisable() {
    gameObject().setActive(false);
}
