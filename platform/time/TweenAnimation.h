#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/time/Tween.h"

#include <glm/glm.hpp>

namespace eng {

// A tween set up on an object in the scene (a door that closes, a panel that slides in) and played from code
// or by name from scene wiring. It moves, turns or scales its own object and dies with it.
class TweenAnimation : public Component {
    ENG_CLASS(TweenAnimation, Component)

    enum class Kind : std::uint8_t { Move, MoveLocal, Rotate, RotateLocal, Scale, PunchScale };

    Kind kind = Kind::Move;
    glm::vec3 endValue{0.f}; // position, Euler angles (degrees), scale, or the punch
    bool relative = false;   // endValue is added to where the object is when it plays
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad; // punches keep their own linear swing
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool autoPlay = true;   // plays before the first frame
    int vibrato = 10;       // punches only
    float elasticity = 1.f; // punches only
    SceneEvent<> onComplete;

    // Plays from where it stands; a paused one goes on.
    void Play();
    // From the start again (a finished one plays once more from where the object is now).
    void Restart();
    void Pause();
    void Complete();
    void Kill();
    bool isPlaying() const { return tween_.isPlaying(); }
    const Tween& tween() const { return tween_; }

    static void bindMethods(MethodTable<TweenAnimation>& t);

protected:
    void start() override;

private:
    Tween make();

    Tween tween_;
};

} // namespace eng
