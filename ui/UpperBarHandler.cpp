/*
 * Registers the bar's click handlers under string names and funnels each click into one Restart
 * call on the level's GameStat.
 */
#include "ui/UpperBarHandler.h"

#include "flow/GameStat.h"
#include "platform/log/Log.h"

void UpperBarHandler::bindMethods(eng::MethodTable<UpperBarHandler>& t) {
    t.bind("RankingClick", &UpperBarHandler::RankingClick);
    t.bind("Home", &UpperBarHandler::Home);
    t.bind("SettingsClick", &UpperBarHandler::SettingsClick);
    t.bind("ShopClick", &UpperBarHandler::ShopClick);
    t.bind("WeaponClick", &UpperBarHandler::WeaponClick);
    t.bind("TalentClick", &UpperBarHandler::TalentClick);
}

void UpperBarHandler::toMenu() {
    // StatScr must be assigned before the first click, because the restart goes through it.
    ENG_FAIL_IF(!StatScr, "UpperBarHandler on '{}': no level manager to restart", name());
    StatScr->Restart();
}
