/*
 * Builds a tween from the component's settings and passes the playback calls on to it. The tween
 * is made on demand: Play and Restart reuse the handle while it is active and otherwise call make,
 * which reads the settings and the transform afresh. A changed setting therefore takes effect with
 * the next tween made.
 */
#include "platform/time/TweenAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/time/TweenSystem.h"

namespace eng {

void TweenAnimation::bindMethods(MethodTable<TweenAnimation>& t) {
    ENG_BIND(t, Play);
    ENG_BIND(t, Restart);
    ENG_BIND(t, Pause);
    ENG_BIND(t, Complete);
    ENG_BIND(t, Kill);
}

void TweenAnimation::start() {
    if (autoPlay) {
        Play();
    }
}

// The end is fixed here, while the start is read once the delay is over: relative by 5 from x = 2
// aims at 7 even if the object moves meanwhile.
Tween TweenAnimation::make() {
    TweenSystem& tw = world().system<TweenSystem>();
    Transform& t = transform();
    Tween made;
    switch (kind) {
    case Kind::Move:
        made = tw.move(t, relative ? t.position() + endValue : endValue, duration);
        break;
    case Kind::MoveLocal:
        made = tw.moveLocal(t, relative ? t.localPosition() + endValue : endValue, duration);
        break;
    case Kind::Rotate:
        made = tw.rotate(t, relative ? t.eulerAngles() + endValue : endValue, duration);
        break;
    case Kind::RotateLocal:
        made = tw.rotateLocal(t, relative ? t.localEulerAngles() + endValue : endValue, duration);
        break;
    case Kind::Scale:
        made = tw.scale(t, relative ? t.localScale() + endValue : endValue, duration);
        break;
    case Kind::PunchScale:
        made = tw.punchScale(t, endValue, duration, vibrato, elasticity);
        break;
    }
    // animatePunch has already set a linear ease; another one would bend the swings.
    if (kind != Kind::PunchScale) {
        made.setEase(ease);
    }
    Ref<TweenAnimation> self(this);
    made.setDelay(delay).setLoops(loops, loopType).setUpdate(realTime).setOwner(self).onComplete([self] {
        if (self) {
            self->onComplete.invoke();
        }
    });
    return made;
}

void TweenAnimation::Play() {
    if (tween_.isActive()) {
        tween_.play();
        return;
    }
    tween_ = make();
}

void TweenAnimation::Restart() {
    // Restarting keeps the start and end already taken.
    if (tween_.isActive()) {
        tween_.restart();
        return;
    }
    tween_ = make();
}

void TweenAnimation::Pause() {
    tween_.pause();
}

void TweenAnimation::Complete() {
    tween_.complete();
}

void TweenAnimation::Kill() {
    tween_.kill();
}

} // namespace eng
