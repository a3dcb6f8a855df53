#include "view/TileGraphics.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "model/Player.h"
#include "platform/core/Log.h"
#include "view/AntennaGraphics.h"
#include "view/FlagPoleGraphics.h"

namespace gs {

Handle<SceneObject> TileGraphics::markerCanvas;

namespace {

const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

uint32_t WithAlpha(uint32_t color, uint32_t alpha) {
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace

void TileGraphics::InitLocation(Vector position, Vector tileDirection) {
    SceneObject& tile = Object();
    tile.SetLocalPosition(tile.LocalPosition() + position.AsVector3());
    if (!(tileDirection == Vector(0, 0)))
        tile.SetLocalRotation(tileDirection.AsRotationY() * tile.LocalRotation());
}

void TileGraphics::Rotate(const glm::vec3& rotation) {
    Object().Rotate(rotation);
}

glm::vec3 TileGraphics::OnCanvas(const glm::vec3& at) {
    glm::vec3 canvas = markerCanvas ? markerCanvas->Position() : glm::vec3(0.0f);
    return canvas + at;
}

void TileGraphics::InitObjects() {
    if (navigationMarker) return;
    if (!markerCanvas) Log::Warning("TileGraphics: no marker canvas for tile " + Object().Name());
    const glm::vec3 at = OnCanvas(Object().Position());
    auto hidden = [&](const char* name) {
        Marker marker;
        marker.name = name;
        marker.color = NAVIGATION;
        marker.shown = false;
        marker.position = at;
        return marker;
    };
    navigationMarker = hidden("navigationMarkerPrefab");
    pawnTrailMarker = hidden("pawnTrailMarkerPrefab");
}

void TileGraphics::SetMarker(std::optional<Marker>& current, const char* name, std::optional<uint32_t> color,
                             const glm::vec3& offset, const glm::quat& orientation) {
    if (current && current->name != name) current.reset();
    if (!current) {
        current = Marker();
        current->name = name;
        current->position = OnCanvas(offset);
        current->rotation = orientation;
    }
    if (color) current->color = *color;
}

void TileGraphics::SetPlayerMarker(const Player& player, MarkerType type, const char* name,
                                   uint32_t fallbackColor, bool useFallbackColor) {
    auto record = std::find_if(playerMarkers.begin(), playerMarkers.end(),
                               [&](const auto& entry) { return entry.first == player.uid; });
    if (record == playerMarkers.end()) {
        size_t slot = freedSlot && *freedSlot <= playerMarkers.size() ? *freedSlot : playerMarkers.size();
        freedSlot.reset();
        record = playerMarkers.insert(playerMarkers.begin() + slot, {player.uid, MarkerData()});
    }
    MarkerData& data = record->second;
    data.type = type;
    std::optional<Marker> marker;
    if (!data.marker.name.empty()) marker = data.marker;
    uint32_t color = useFallbackColor ? fallbackColor : player.color;
    SetMarker(marker, name, WithAlpha(color, PLAYER_ALPHA), Object().Position(), IDENTITY);
    marker->outline = !useFallbackColor;
    data.marker = *marker;
    ArrangeMarkers();
}

void TileGraphics::CheckpointMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::CHECKPOINT, CHECKPOINT_MARKER, DARK_MARKER, useFallbackColor);
}

void TileGraphics::CheckpointMarkerPuzzle(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::CHECKPOINT, CHECKPOINT_MARKER_PUZZLE, DARK_MARKER, useFallbackColor);
}

void TileGraphics::HomeMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::HOME, HOME_MARKER, DARK_MARKER, useFallbackColor);
}

void TileGraphics::ShopMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::SHOP, SHOP_MARKER, LIGHT_MARKER, useFallbackColor);
}

void TileGraphics::ClearMarker(const Player& player) {
    auto record = std::find_if(playerMarkers.begin(), playerMarkers.end(),
                               [&](const auto& entry) { return entry.first == player.uid; });
    if (record == playerMarkers.end()) return;
    freedSlot = static_cast<size_t>(record - playerMarkers.begin());
    playerMarkers.erase(record);
    ArrangeMarkers();
}

bool TileGraphics::HasMarkerOfType(MarkerType type) const {
    return std::any_of(playerMarkers.begin(), playerMarkers.end(),
                       [type](const auto& entry) { return entry.second.type == type; });
}

void TileGraphics::ArrangeMarkers() {
    struct Spot {
        float x, z;
    };
    static const std::vector<Spot> layouts[6] = {
        {{0.0f, 0.0f}},
        {{-0.22f, 0.0f}, {0.22f, 0.0f}},
        {{-0.22f, 0.2f}, {0.22f, 0.2f}, {0.0f, -0.2f}},
        {{-0.22f, 0.2f}, {0.22f, 0.2f}, {-0.22f, -0.2f}, {0.22f, -0.2f}},
        {{-0.22f, 0.25f}, {0.22f, 0.25f}, {-0.22f, 0.0f}, {0.22f, 0.0f}, {0.0f, -0.25f}},
        {{-0.22f, 0.25f}, {0.22f, 0.25f}, {-0.22f, 0.0f}, {0.22f, 0.0f}, {-0.22f, -0.25f}, {0.22f, -0.25f}},
    };
    static const float scales[6] = {1.0f, 0.6f, 0.6f, 0.6f, 0.5f, 0.5f};
    const size_t count = playerMarkers.size();
    if (count == 0 || count > 6) return;
    const glm::vec3 tile = Object().Position();
    for (size_t i = 0; i < count; ++i) {
        Marker& marker = playerMarkers[i].second.marker;
        const Spot& spot = layouts[count - 1][i];
        marker.position = glm::vec3(tile.x + spot.x, tile.y, tile.z + spot.z);
        marker.scale = scales[count - 1];
    }
}

void TileGraphics::NavigationMarker(bool status, uint32_t color) {
    if (!navigationMarker) return;
    navigationMarker->shown = status;
    navigationMarker->color = (color & 0x00FFFFFFu) | (navigationMarker->color & 0xFF000000u);
}

void TileGraphics::NavigationMarker(bool status) {
    NavigationMarker(status, NAVIGATION);
}

void TileGraphics::PawnTrailMarker(bool status, float alpha) {
    if (!pawnTrailMarker) return;
    pawnTrailMarker->shown = status;
    pawnTrailAlpha = alpha;
}

void TileGraphics::BoostMarker(bool status, const std::string& name, Vector direction, int speed) {
    boostMarker.reset();
    if (!status) {
        glm::vec3 at = Object().Position();
        Log::Info("TileGraphics: BOOST deativation on tile (" + std::to_string(at.x) + ", " +
                  std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
        return;
    }
    if (speed < 1 || speed > 3) {
        Log::Warning("TileGraphics: no boost marker for speed " + std::to_string(speed));
        return;
    }
    boostMarker = Marker();
    boostMarker->name = BOOST_MARKER[speed - 1];
    boostMarker->position = OnCanvas(Object().Position());
    boostMarker->rotation = direction.TurnRight().AsRotationY();
    boostMarker->pawnName = name;
}

void TileGraphics::BeltMarker(const char* name, const glm::vec3& offset, const glm::quat& orientation) {
    const glm::quat turn = Object().Rotation();
    SetMarker(singleMarker, name, std::nullopt, Object().Position() + turn * offset, turn * orientation);
}

void TileGraphics::Belt1Marker(bool, const glm::vec3& offset, const glm::quat& orientation) {
    BeltMarker(BELT1_MARKER, offset, orientation);
}

void TileGraphics::Belt2Marker(bool, const glm::vec3& offset, const glm::quat& orientation) {
    BeltMarker(BELT2_MARKER, offset, orientation);
}

void TileGraphics::GearLeftMarker(bool) {
    SetMarker(singleMarker, GEAR_LEFT_MARKER, LIGHT_MARKER, Object().Position(), IDENTITY);
}

void TileGraphics::GearRightMarker(bool) {
    SetMarker(singleMarker, GEAR_RIGHT_MARKER, LIGHT_MARKER, Object().Position(), IDENTITY);
}

void TileGraphics::AntennaMarker(bool) {
    SetMarker(singleMarker, ANTENNA_MARKER, DARK_MARKER, Object().Position(), IDENTITY);
}

}  // namespace gs
