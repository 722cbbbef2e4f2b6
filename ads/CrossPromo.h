#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

// The cross-promotion icon: cycles through other apps' icons every 2.5 s, keeps the index in the store so
// the cycle resumes after a restart, and opens the shown icon's link.
class CrossPromo : public eng::Component {
    ENG_CLASS(CrossPromo, eng::Component)

    static constexpr float kIconSeconds = 2.5f;

    std::vector<std::string> Icons;    // sprites, in cycle order
    std::vector<std::string> IconURLs; // the link of each icon, same order
    int TotalIcons = 0;
    std::string LinkToOpen;

    void start() override;
    void ChangeIcon();
    void OpenCrossPromoLink();

    static void bindMethods(eng::MethodTable<CrossPromo>& t);

private:
    void show(int index);
};
