#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace eng {
class AudioSource;
class Button;
} // namespace eng

// The menu scene's flow: main, mode and level panels, the shop's panels, the first-run coins, the return to
// the mode panel after a level, the level choice that opens the gameplay loading screen, links and clicks.
class MainMenuFlow : public eng::Component {
    ENG_CLASS(MainMenuFlow, eng::Component)

    static constexpr int kFirstRunCoins = 100;

    static inline eng::Ref<MainMenuFlow> instance;

    eng::Ref<eng::GameObject> mainMenuPanel;
    eng::Ref<eng::GameObject> modePanel;
    eng::Ref<eng::GameObject> levelPanel;
    eng::Ref<eng::GameObject> exitGamePanel;
    eng::Ref<eng::GameObject> shop3dView;
    eng::Ref<eng::GameObject> shopPanel;
    eng::Ref<eng::Button> shopBackBtn;
    std::string moreGamesLink;
    eng::Ref<eng::GameObject> GameplayloadingPanel;
    eng::AudioClip clickSound;
    eng::AudioClip click2ndSound;
    eng::Ref<eng::AudioSource> clickAudioSource;
    bool isfirstTime = false;

    void awake() override;
    void start() override;

    void OnClickPlay();
    void OnSelectHide();
    void OnSelectSeek();
    void OnSelectLevel(int levelIndex);
    void BeginGame();
    void LoadingPanelShow();
    void OpenShop();
    void CloseShop();
    void GoBackToMainMenuFromShop();
    void IfNotFirstTime();
    void LoadingPanelShowWithAfterDellayOff();
    void ExitGame();
    void RateUs();
    void MoreGames();
    void PlayClickSound();
    void Play2ndClickSound();

    static void bindMethods(eng::MethodTable<MainMenuFlow>& t);

private:
    void grantFirstRunCoins();
    void selectRole(int role);
    void playClick(const eng::AudioClip& clip);
};
