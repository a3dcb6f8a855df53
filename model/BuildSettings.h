#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// A scene setting of the build: whether fake spots are created. It publishes
// itself when it wakes; nothing in the game reads it yet.
class BuildSettings : public CopyableComponent<BuildSettings> {
public:
    // Set in the scene.
    bool createFakeSpots = false;

    // The settings published by the last one to wake.
    static Handle<BuildSettings> instance;

    // `createFakeSpots` of the published settings, or of the first found in the
    // loaded scenes when none is published yet; false when there are none.
    static bool CreateFakeSpots();

protected:
    void Awake() override;
};

}  // namespace gs
