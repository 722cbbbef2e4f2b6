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

// Adds the manager's click to the button once.
template <class T>
void addClickOnce(eng::Button& button, bool& added, const eng::Ref<T>& manager, void (T::*play)()) {
    if (added || !alive(manager)) {
        return;
    }
    button.onClick.addListener([manager, play] {
        if (manager) {
            (manager.get()->*play)();
        }
    });
    added = true;
}

} // namespace

void ButtonSound::onEnable() {
    auto* button = getComponent<eng::Button>();
    ENG_FAIL_IF(!button, "ButtonSound on '{}' needs a button on the same object", name());
    addClickOnce(*button, levelClickAdded_, GameStat::instance, &GameStat::PlayBtnClickSFX);
    addClickOnce(*button, menuClickAdded_, MainMenuFlow::instance, &MainMenuFlow::PlayClickSound);
}
