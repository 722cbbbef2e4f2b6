#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <vector>

// The body a win view shows: the role manager's current index when it has one (0 or more), else the saved
// one; an index no body has falls back to the first.
int winBodyIndex(int currentIndex, int savedIndex, std::size_t bodyCount);
// Shows the body at `index` when the list has one there.
void showWinBody(const std::vector<eng::Ref<eng::GameObject>>& bodies, int index);
void hideAll(const std::vector<eng::Ref<eng::GameObject>>& objects);

// The win cutscene of a level: in the Human role it shows the selected human's body and the human win
// camera.
class PlayerWin : public eng::Component {
    ENG_CLASS(PlayerWin, eng::Component)

    std::vector<eng::Ref<eng::GameObject>> humanBodys; // by human character index
    eng::Ref<eng::GameObject> humanWinCam;

    void onEnable() override;
    // The same view chosen from the saved role.
    void DeterminWinerOnPlayerRole();

    static void bindMethods(eng::MethodTable<PlayerWin>& t);

private:
    int humanIndex() const;
};
