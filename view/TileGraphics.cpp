/*
 * Places and turns the tile's object, and creates, recolours, arranges and removes the symbols
 * drawn over it. New symbols are made on the static markerCanvas, so it has to be set before they
 * are requested. SetMarker is the common path for the player, boost, belt, gear and antenna
 * symbols: it keeps one already made from the requested template and replaces any other. Player
 * markers also pass through a record per uid and a layout step that runs after each request or
 * removal.
 */
#include "view/TileGraphics.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "model/Player.h"
#include "model/Tiles.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AntennaGraphics.h"
#include "view/BoostMarker.h"
#include "view/FlagPoleGraphics.h"
#include "view/Marker.h"
#include "view/PrefabManager.h"
#include "widgets/UiObjectSpinner.h"
#include "widgets/UiObjectTransparency.h"

namespace gs {

Handle<SceneObject> TileGraphics::markerCanvas;

namespace {

// The glm constructor takes w first, so this is the unit quaternion, no turn at all.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
// What callers pass for "the template's own turn".
const glm::quat NO_ROTATION(0.0f, 0.0f, 0.0f, 0.0f);

// Swaps the top byte and keeps the other three: 0x64FFFFFF with alpha 150 (0x96) becomes
// 0x96FFFFFF.
uint32_t WithAlpha(uint32_t color, uint32_t alpha) {
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

// The registry's marker templates, or the default names without a registry.
const PrefabManager::Markers& Templates() {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no registry.
    static const PrefabManager::Markers defaults;
    const PrefabManager* registry = PrefabManager::Instance();
    return registry ? registry->markers : defaults;
}

// The object is made inactive before it goes to Destroy, so it no longer counts as active whenever
// the destruction itself takes place.
void Remove(Marker& marker) {
    SceneObject& object = marker.Object();
    object.SetActive(false);
    object.Runtime().Destroy(object);
}

}  // namespace

// Both steps build on the current transform, so a second call would move and turn the tile again.
// The heading is multiplied on the left, which applies it after the rotation the tile already has.
void TileGraphics::InitLocation(Vector position, Vector tileDirection) {
    SceneObject& tile = Object();
    tile.SetLocalPosition(tile.LocalPosition() + position.AsVector3());
    if (!(tileDirection == Vector(0, 0)))
        tile.SetLocalRotation(tileDirection.AsRotationY() * tile.LocalRotation());
}

void TileGraphics::Rotate(const glm::vec3& rotation) {
    Object().Rotate(rotation);
}

void TileGraphics::InitObjects() {
    // A negative x scale marks a mirrored tile; there a spinner with 3 steps gets -3.
    const int sense = Object().LocalScale().x < 0.0f ? -1 : 1;
    for (UiObjectSpinner* spinner : Object().GetComponentsInChildren<UiObjectSpinner>(true))
        spinner->steps *= sense;
    // The path symbol doubles as the sign that the symbols exist. If it could not be made, a later
    // call tries again.
    if (navigationMarker) return;
    if (!markerCanvas) {
        Log::Warning("TileGraphics: no marker canvas for tile " + Object().Name());
        return;
    }
    const PrefabManager::Markers& templates = Templates();
    const glm::vec3 at = Object().Position();
    if (Marker* marker =
            PrefabManager::InstantiateMarker(templates.navigationMarkerPrefab, *markerCanvas, at, IDENTITY)) {
        marker->SetColor(NAVIGATION);
        // The path symbol is hidden with Enable, the trail below with SetActive. NavigationMarker
        // and PawnTrailMarker use the same switch for each, so the pairs must stay matched.
        marker->Enable(false);
        navigationMarker = marker;
    }
    if (Marker* marker =
            PrefabManager::InstantiateMarker(templates.pawnTrailMarkerPrefab, *markerCanvas, at, IDENTITY)) {
        pawnTrailTransparency = marker->Object().GetComponentInChildren<UiObjectTransparency>(true);
        // Only the lower bound is fixed here; PawnTrailMarker supplies the upper one with each
        // call.
        if (pawnTrailTransparency) pawnTrailTransparency->minAlpha = 0.0f;
        marker->SetColor(NAVIGATION);
        marker->Object().SetActive(false);
        pawnTrailMarker = marker;
    }
}

// A symbol that is kept only gets the new colour: offset and orientation count solely when one is
// created. Callers that need a new pose must remove the old symbol first, as BoostMarker does, or
// place it afterwards, as ArrangeMarkers does.
template <class Kind>
void TileGraphics::SetMarker(Handle<Kind>& current, const std::string& name, std::optional<uint32_t> color,
                             const glm::vec3& offset, const glm::quat& orientation) {
    // The object's name tells which template it came from, so a different or empty name removes
    // the current symbol.
    if (current && current->Object().Name() != name) {
        Remove(*current);
        current.Reset();
    }
    if (!current) {
        if (!markerCanvas || name.empty()) return;
        Marker* marker = PrefabManager::InstantiateMarker(name, *markerCanvas, offset, orientation);
        // The cast yields null both when nothing was instantiated and when the template carries
        // another kind of marker. In the second case the fresh object is removed, so it does not
        // stay on the canvas without a handle.
        Kind* kind = dynamic_cast<Kind*>(marker);
        if (!kind) {
            if (marker) Remove(*marker);
            return;
        }
        // The name comparison above relies on this; without it a later request for the same
        // template could not recognise the symbol.
        kind->Object().SetName(name);
        current = kind;
    }
    if (color) current->SetColor(*color);
}

// A player has at most one record here, so asking for a home marker replaces that player's
// checkpoint marker instead of adding a second one.
void TileGraphics::SetPlayerMarker(const Player& player, MarkerType type, const std::string& name,
                                   uint32_t fallbackColor, bool useFallbackColor) {
    auto record = std::find_if(playerMarkers.begin(), playerMarkers.end(),
                               [&](const auto& entry) { return entry.first == player.uid; });
    if (record == playerMarkers.end()) {
        // A new player takes the place last vacated: after B leaves A, B, C, slot 1 is free and D
        // gives A, D, C. With no freed slot the record goes to the end. The slot is used once,
        // then forgotten.
        size_t slot = freedSlot && *freedSlot <= playerMarkers.size() ? *freedSlot : playerMarkers.size();
        freedSlot.reset();
        record = playerMarkers.insert(playerMarkers.begin() + slot, {player.uid, MarkerData()});
    }
    MarkerData& data = record->second;
    data.type = type;
    const uint32_t color = useFallbackColor ? fallbackColor : player.color;
    // The alpha is overridden for both colour sources, so the palette's own alpha does not reach a
    // player's marker.
    SetMarker(data.marker, name, WithAlpha(color, PLAYER_ALPHA), Object().Position(), IDENTITY);
    if (data.marker) data.marker->EnableOutline(!useFallbackColor);
    ArrangeMarkers();
}

void TileGraphics::CheckpointMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::CHECKPOINT, Templates().checkpointMarkerPrefab, DARK_MARKER,
                    useFallbackColor);
}

void TileGraphics::CheckpointMarkerPuzzle(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::CHECKPOINT, Templates().checkpointMarkerPuzzlePrefab, DARK_MARKER,
                    useFallbackColor);
}

void TileGraphics::HomeMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::HOME, Templates().homeMarkerPrefab, DARK_MARKER, useFallbackColor);
}

void TileGraphics::ShopMarker(const Player& player, bool useFallbackColor) {
    SetPlayerMarker(player, MarkerType::SHOP, Templates().shopMarkerPrefab, LIGHT_MARKER, useFallbackColor);
}

void TileGraphics::ClearMarker(const Player& player) {
    auto record = std::find_if(playerMarkers.begin(), playerMarkers.end(),
                               [&](const auto& entry) { return entry.first == player.uid; });
    if (record == playerMarkers.end()) return;
    if (Marker* marker = record->second.marker.Get()) Remove(*marker);
    // The index has to be taken before erase, which invalidates the iterator.
    freedSlot = static_cast<size_t>(record - playerMarkers.begin());
    playerMarkers.erase(record);
    ArrangeMarkers();
}

bool TileGraphics::HasMarkerOfType(MarkerType type) const {
    return std::any_of(playerMarkers.begin(), playerMarkers.end(),
                       [type](const auto& entry) { return entry.second.type == type; });
}

// Spots are x and z offsets from the tile's centre, and the row is chosen by the number of
// records. Two markers stand at x -0.22 and 0.22 with scale 0.6; a single one sits in the centre
// at full size.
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
    // The tables have six rows, so an index of count - 1 is valid only for 1 to 6. With more
    // records the markers keep the place and size they had.
    if (count == 0 || count > 6) return;
    const glm::vec3 tile = Object().Position();
    for (size_t i = 0; i < count; ++i) {
        Marker* marker = playerMarkers[i].second.marker.Get();
        // A record without a live marker still counts and keeps its spot, which stays empty.
        if (!marker) continue;
        const Spot& spot = layouts[count - 1][i];
        marker->Place(glm::vec3(tile.x + spot.x, tile.y, tile.z + spot.z), marker->Heading());
        marker->SetSizeCustom(scales[count - 1]);
    }
}

void TileGraphics::NavigationMarker(bool status, uint32_t color) {
    if (!navigationMarker) return;
    navigationMarker->Enable(status);
    navigationMarker->SwitchColorKeepAlpha(color);
}

void TileGraphics::NavigationMarker(bool status) {
    NavigationMarker(status, NAVIGATION);
}

void TileGraphics::PawnTrailMarker(bool status, float alpha) {
    if (!pawnTrailMarker) return;
    pawnTrailMarker->Object().SetActive(status);
    if (pawnTrailTransparency) pawnTrailTransparency->maxAlpha = alpha;
}

float TileGraphics::PawnTrailAlpha() const {
    return pawnTrailTransparency ? pawnTrailTransparency->maxAlpha : 0.0f;
}

void TileGraphics::BoostMarker(bool status, const std::string& name, Vector direction, int speed) {
    // The old symbol goes first even if the speed is unchanged, because SetMarker would otherwise
    // keep it with its former direction. An invalid speed therefore also leaves the tile without a
    // boost symbol.
    if (boostMarker) Remove(*boostMarker);
    boostMarker.Reset();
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
    const PrefabManager::Markers& templates = Templates();
    const std::string& boost = speed == 3   ? templates.boost3Prefab
                               : speed == 2 ? templates.boost2Prefab
                                            : templates.boost1Prefab;
    SetMarker(boostMarker, boost, std::nullopt, Object().Position(), direction.TurnRight().AsRotationY());
    if (boostMarker) boostMarker->SetName(name);
}

void TileGraphics::BeltMarker(const std::string& name, const glm::vec3& offset,
                              const glm::quat& orientation) {
    // The offset is turned by the tile's world rotation before it is added, so a belt symbol set
    // off to one side follows the tile when the tile is turned.
    const glm::quat turn = Object().Rotation();
    SetMarker(singleMarker, name, std::nullopt, Object().Position() + turn * offset, turn * orientation);
}

void TileGraphics::Belt1Marker(bool, const glm::vec3& offset, const glm::quat& orientation) {
    BeltMarker(Templates().beltMarker1Prefab, offset, orientation);
}

void TileGraphics::Belt2Marker(bool, const glm::vec3& offset, const glm::quat& orientation) {
    BeltMarker(Templates().beltMarker2Prefab, offset, orientation);
}

// The flag is ignored. Gears, belts and the antenna share singleMarker, so a request for one
// replaces another.
void TileGraphics::GearLeftMarker(bool) {
    SetMarker(singleMarker, Templates().gearLeftPrefab, LIGHT_MARKER, Object().Position(), NO_ROTATION);
}

void TileGraphics::GearRightMarker(bool) {
    SetMarker(singleMarker, Templates().gearRightPrefab, LIGHT_MARKER, Object().Position(), NO_ROTATION);
}

void TileGraphics::AntennaMarker(bool) {
    SetMarker(singleMarker, Templates().antennaMarkerPrefab, DARK_MARKER, Object().Position(), IDENTITY);
}

// Returns a snapshot, so later changes to the marker do not show in it. Scale is read from x
// alone, which suffices for uniformly scaled symbols.
std::optional<TileGraphics::MarkerState> TileGraphics::StateOf(const gs::Marker* marker) {
    if (!marker) return std::nullopt;
    MarkerState state;
    state.name = marker->Object().Name();
    state.color = marker->Color();
    state.outline = marker->Outlined();
    state.shown = marker->Shown();
    state.position = marker->WorldPosition();
    state.rotation = marker->Heading();
    state.scale = marker->Object().LocalScale().x;
    // The gs:: prefix is needed because the member function BoostMarker hides the class name in
    // this scope.
    if (const auto* boost = dynamic_cast<const gs::BoostMarker*>(marker)) state.pawnName = boost->Name();
    return state;
}

// Defined here since converting the handle's pointer to a Marker pointer needs the full
// BoostMarker class, which the header only declares.
std::optional<TileGraphics::MarkerState> TileGraphics::BoostMarkerState() const {
    return StateOf(boostMarker.Get());
}

// Null entries and tiles without graphics are skipped, so a route may contain tiles that have no
// 3D object.
void TileGraphics::LightRoute(const std::vector<const Tile*>& tiles, bool on, std::optional<uint32_t> color) {
    for (const Tile* tile : tiles)
        if (tile && tile->graphics) {
            if (color)
                tile->graphics->NavigationMarker(on, *color);
            else
                tile->graphics->NavigationMarker(on);
        }
}

}  // namespace gs
