#include "ui/ButtonSound.h"

#include "flow/GameStat.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "ui/MainMenuFlow.h"

namespace {

// A manager whose scene has gone reads empty; one being destroyed this frame is gone as well.
template <class T> bool alive(const eng::Ref<T>& manager) {
    return manager && !manager->gameObject().destroying();
}

} // namespace

void ButtonSound::onEnable() {
    auto* button = getComponent<eng::Button>();
    ENG_FAIL_IF(!button, "ButtonSound on '{}' needs a button on the same object", name());
    if (!levelClickAdded_ && alive(GameStat::instance)) {
        eng::Ref<GameStat> level = GameStat::instance;
        button->onClick.addListener([level] {
            if (level) {
                level->PlayBtnClickSFX();
            }
        });
        levelClickAdded_ = true;
    }
    if (!menuClickAdded_ && alive(MainMenuFlow::instance)) {
        eng::Ref<MainMenuFlow> menu = MainMenuFlow::instance;
        button->onClick.addListener([menu] {
            if (menu) {
                menu->PlayClickSound();
            }
        });
        menuClickAdded_ = true;
    }
}
