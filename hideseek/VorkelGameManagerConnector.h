#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class AudioSource;
}

// The chase scene's connector: knows the player and owns the danger overlay, the chase music, the player's
// dead body and the fail panel that the ape monster's chase and strike drive.
class VorkelGameManagerConnector : public eng::Component {
    ENG_CLASS(VorkelGameManagerConnector, eng::Component)

    static void bindMethods(eng::MethodTable<VorkelGameManagerConnector>& t);

    static inline eng::Ref<VorkelGameManagerConnector> Instance;

    eng::Ref<eng::GameObject> playerRoot;
    eng::Ref<eng::GameObject> bloodImage;
    eng::Ref<eng::AudioSource> chaseMusic;
    eng::Ref<eng::GameObject> playerDeathMesh;
    eng::Ref<eng::GameObject> levelFailedPanel;
    bool playerDead = false;

    // The player's object (its transform is the player's place), or an empty handle.
    const eng::Ref<eng::GameObject>& GetPlayerTransform() const { return playerRoot; }
    void PlayerInDanger(bool state);
    void PlayerKilled(eng::GameObject* player);
    void ShowFailPanel();

    void writeState(eng::StateWriter& out) const override;

protected:
    void awake() override;
};
