#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <functional>

namespace eng {
class Image;
}

// The hold-to-complete meter: an image whose fill grows over `fillDuration` seconds of game time while the
// player stays in a task zone, then calls back. The first meter of a level publishes itself; a second one
// removes itself.
class FillImageManager : public eng::Component {
    ENG_CLASS(FillImageManager, eng::Component)

    // Set by the meter of the loaded level; reads empty once that meter is gone.
    static inline eng::Ref<FillImageManager> instance;

    static constexpr float kFullHold = 0.1f; // game time the full meter stays before it hides

    eng::Ref<eng::Image> adIcon;
    eng::Ref<eng::Image> fillImageParent;
    eng::Ref<eng::Image> fillImage; // its fill amount is the meter
    float fillDuration = 1.5f;
    bool isFilling = false;
    std::function<void()> onCompleteCallback;

    void awake() override;

    // Starts the meter unless one runs; `onComplete` runs once when it is full.
    void StartFill(std::function<void()> onComplete, bool showAdIcon);
    // Stops and hides a running meter without calling back.
    void CancelFill();
    bool filling() const;

private:
    eng::Routine fillRoutine();
    void setFill(float amount);
    void showMeter(bool shown);
    void forget();

    eng::RoutineHandle fill_;
};
