/*
 * Tests the connection a single time; an object hidden here stays hidden if the network returns
 * later.
 */
#include "ads/CheckInternet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"

void CheckInternet::start() {
    if (!world().system<eng::Device>().online()) {
        gameObject().setActive(false);
    }
}
