/*
 * Shows one icon at a time and moves to the next on a delayed call that schedules itself again.
 * The index lives in the key-value store, so start() and ChangeIcon() both read it from there and
 * pass it to show(), which sets the sprite and the link together. OpenCrossPromoLink() opens
 * whatever link show() left.
 */
#include "ads/CrossPromo.h"

#include "flow/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

void CrossPromo::bindMethods(eng::MethodTable<CrossPromo>& t) {
    ENG_BIND(t, ChangeIcon);
    ENG_BIND(t, OpenCrossPromoLink);
}

void CrossPromo::start() {
    if (!world().system<eng::Device>().online()) {
        gameObject().setActive(false); // the cycle still runs: delayed calls outlive the hide
    }
    TotalIcons = static_cast<int>(Icons.size());
    ENG_FAIL_IF(TotalIcons == 0, "CrossPromo on '{}': no icons to show", name());
    if (IconURLs.size() < Icons.size()) {
        eng::logWarningF("CrossPromo on '{}': {} icons but {} links; icons without a link open nothing",
                         name(), Icons.size(), IconURLs.size());
    }
    eng::KeyValueStore& store = world().store();
    const int saved = store.getInt(keys::IconNum, 0);
    if (saved < 0 || saved >= TotalIcons) {
        // The scene's lists got shorter since the index was saved: start the cycle again.
        eng::logWarningF("CrossPromo on '{}': saved icon {} is out of range 0..{}; showing icon 0", name(),
                         saved, TotalIcons - 1);
        store.setInt(keys::IconNum, 0);
    }
    show(store.getInt(keys::IconNum, 0));
    invoke(&CrossPromo::ChangeIcon, kIconSeconds);
}

void CrossPromo::ChangeIcon() {
    if (TotalIcons == 0) {
        return;
    }
    eng::KeyValueStore& store = world().store();
    const int current = store.getInt(keys::IconNum, 0);
    // Steps forward and wraps after the last icon: with 3 icons, 0 gives 1, 1 gives 2 and 2 gives
    // 0. A stored index outside the range also gives 0.
    const int next = current >= 0 && current < TotalIcons - 1 ? current + 1 : 0;
    store.setInt(keys::IconNum, next);
    show(next);
    invoke(&CrossPromo::ChangeIcon, kIconSeconds);
}

// The index must be in 0..TotalIcons-1, since Icons is read unchecked; both callers see to that. A
// missing link empties LinkToOpen, so a click cannot open the previous icon's link.
void CrossPromo::show(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (auto* image = getComponent<eng::Image>()) {
        image->sprite = Icons[i];
    }
    LinkToOpen = i < IconURLs.size() ? IconURLs[i] : std::string();
}

void CrossPromo::OpenCrossPromoLink() {
    eng::Device& device = world().system<eng::Device>();
    if (!device.online()) {
        return;
    }
    ENG_FAIL_IF(LinkToOpen.empty(), "CrossPromo on '{}': the shown icon has no link", name());
    device.openURL(LinkToOpen);
}
