/*
 * Exposes the bar's click handlers for binding; all of them funnel into one restart through
 * StatScr.
 */
#include "ui/UpperBarHandler.h"

#include "flow/GameStat.h"
#include "platform/log/Log.h"

void UpperBarHandler::bindMethods(eng::MethodTable<UpperBarHandler>& t) {
    ENG_BIND(t, RankingClick);
    ENG_BIND(t, Home);
    ENG_BIND(t, SettingsClick);
    ENG_BIND(t, ShopClick);
    ENG_BIND(t, WeaponClick);
    ENG_BIND(t, TalentClick);
}

void UpperBarHandler::toMenu() {
    // Must stay ahead of the call below, which dereferences StatScr.
    ENG_FAIL_IF(!StatScr, "UpperBarHandler on '{}': no level manager to restart", name());
    StatScr->Restart();
}
