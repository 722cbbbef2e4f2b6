/*
 * Builds the HUD's upper bar, a row of menu buttons whose clicks all go by method name to one
 * handler that holds the level's GameStat, and a separate panel timer outside the HUD.
 */
#include "flow/GameStat.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonSound.h"
#include "ui/PanelTimer.h"
#include "ui/UpperBarHandler.h"

#include <string>
#include <string_view>

namespace scenes {

void buildTopBar(eng::World& w, GameStat& gs, eng::GameObject& hud) {
    eng::GameObject& bar = place(w, &hud, "Upper Bar");
    auto& handler = bar.addComponent<UpperBarHandler>();
    handler.StatScr = &gs;
    // Each string does three jobs: "Home" names the object "Home Button", is passed to its icon
    // and is the handler method bound to the click, so renaming one changes all three.
    for (const char* method :
         {"RankingClick", "Home", "SettingsClick", "ShopClick", "WeaponClick", "TalentClick"}) {
        eng::Button& b = button(w, bar, std::string(method) + " Button");
        image(w, b.gameObject(), "Icon", method);
        b.gameObject().addComponent<ButtonSound>();
        b.onClick.bind(handler, method);
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        if (std::string_view(method) == "TalentClick") {
            handler.TalentsButton.emplace_back(&b.gameObject());
        }
    }
    // Interstitial requests while the level runs; the remote configuration's delays replace these.
    auto& timer = place(w, nullptr, "Panel Timer").addComponent<PanelTimer>();
    timer.panel1Delay = 80.f;
    timer.panel2Delay = 120.f;
}

} // namespace scenes
