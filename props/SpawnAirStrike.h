#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

// The air strike: ready at once with two free uses a tick apart; a use drops the air-strike object here and
// two seconds later every shooter enemy takes 200 damage. Without a free use the press opens the offer
// panel, which stops time; each reward gives one more strike.
class SpawnAirStrike : public eng::Component {
    ENG_CLASS(SpawnAirStrike, eng::Component)
public:
    void writeState(eng::StateWriter& out) const override; // in SpawnAirStrikeState.cpp

    // A live air strike of the loaded scenes: the first one created, replaced once it is gone.
    static inline eng::Ref<SpawnAirStrike> instance;

    static constexpr int kFreeUses = 2;
    static constexpr float kTickStep = 0.025f;
    static constexpr int kOfferCountdown = 40;
    static constexpr float kStrikeDelay = 2.f;
    static constexpr float kStrikeDamage = 200.f;

    eng::Template AirStrikePrefab;
    int timer = 0;
    float val = 0.f;
    int freeUsesLeft = 0;
    int maxFreeUses = kFreeUses; // not read
    eng::Ref<eng::Text> freeUsesLeft_Text;
    eng::Ref<eng::Text> RemainingTime;
    eng::Ref<eng::Image> Filler;
    eng::Ref<eng::GameObject> AirStrikeButton;
    eng::Ref<eng::GameObject> AirStrikePanelOpenBtn; // carries the button used while counting down
    eng::Ref<eng::GameObject> AirStrikeBuyPanel;
    eng::Template NoInternetConnectionPrefab;

    void StartAirStrike() { TryUseAirStrike(); }
    void TryUseAirStrike();
    void HandleShowResult();
    void ShowRewardedAd();
    void DecreaseCounter();
    void KillAllEnemies();

    void awake() override;
    void start() override;
    void update() override;

    static void bindMethods(eng::MethodTable<SpawnAirStrike>& t);

private:
    void scheduleTick();
    void spawn();
    void refreshFreeUseLabel();
    void setCountdownButton(bool on);
};
