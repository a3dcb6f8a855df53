#pragma once

#include <string>

#include "platform/scene/Handle.h"
#include "view/Marker.h"

namespace gs {

class GeneralRichText;

// The marker of a start boost lying on a tile: chevrons showing its speed and
// direction, and the name of the robot it drives.
class BoostMarker : public CopyableComponent<BoostMarker, Marker> {
public:
    // The label showing the owner's name.
    Handle<GeneralRichText> pawnName;

    // Shows the owner's name.
    void SetName(const std::string& name);
    // The name shown, empty without a label.
    std::string Name() const;

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace gs
