/*
 * Passes the name straight through to the label and keeps no copy of its own, so a name set
 * without a label is lost.
 */
#include "view/BoostMarker.h"

#include "platform/scene/CloneMap.h"
#include "widgets/GeneralRichText.h"

namespace gs {

void BoostMarker::SetName(const std::string& name) {
    if (pawnName) pawnName->SetText(name);
}

std::string BoostMarker::Name() const {
    return pawnName ? pawnName->GetText() : std::string();
}

void BoostMarker::RemapReferences(const CloneMap& map) {
    Marker::RemapReferences(map);
    map.Remap(pawnName);
}

}  // namespace gs
