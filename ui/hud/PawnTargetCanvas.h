#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class PawnTarget;
class Weapon;

// The screen-space layer of the weapons step's target markers: it makes them
// from their template, keeps them in creation order, removes them, and orders
// their drawing so that the marker lowest on the screen lies on top and every
// further marker of the same robot is drawn small. One per play scene: a
// second destroys its own object. Main thread only.
class PawnTargetCanvas : public CopyableComponent<PawnTargetCanvas> {
public:
    // The markers alive now, in creation order.
    std::vector<Handle<PawnTarget>> targetIndicators;

    // The live layer, or null.
    static PawnTargetCanvas* instance();

    // A new marker over the robot `pawn` standing at `position`, for the weapons
    // of `shooter` that reach it (see PawnTarget::Init).
    PawnTarget* CreateTargetIndicator(const std::string& pawn, const std::string& shooter, glm::vec3 position,
                                      std::vector<const Weapon*> weapons, std::uint32_t color,
                                      bool clickable);
    // Removes every marker, or one.
    void ClearTargetIndicators();
    void ClearTargetIndicator(PawnTarget& indicator);
    // Orders the markers by their height on the screen and shrinks every
    // further marker of a robot.
    void SortTargetIndicators();
    // The markers of one shooter, in creation order.
    std::vector<PawnTarget*> IndicatorsOf(const std::string& shooter) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool duplicate = false;
};

}  // namespace gs
