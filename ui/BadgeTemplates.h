#pragma once

#include <glm/vec2.hpp>

namespace gs {

class SceneRuntime;

// The templates of the robots' badges, made in code: the badge (name, rows of
// hearts, shields and checkpoint flags, places for device and weapon symbols,
// the click interceptor over all) on the badges' layer, and the portrait image
// the information drawer shows a robot's picture in. Registered under the
// names of the registry's interface group.
class BadgeTemplates {
public:
    static constexpr const char* PAWN_INFO = "pawnInfoPrefab";
    static constexpr const char* PAWN_ACTION_DISPLAY = "pawnActionDisplay";
    // The places of the badge: life points, shield points, checkpoints.
    static constexpr int healthPlaces = 9;
    static constexpr int shieldPlaces = 9;
    static constexpr int checkpointPlaces = 8;
    // The badge's size at scale 1, in canvas units.
    static constexpr glm::vec2 referenceSize{200.0f, 250.0f};

    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
