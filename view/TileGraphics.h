#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "model/Vector.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "view/Graphics.h"

namespace gs {

class AntennaGraphics;
class BoostMarker;
class FlagPoleGraphics;
class Marker;
class Player;
class Tile;
class UiObjectTransparency;

// The 3D object of one board square. The logical tile keeps a pointer to it
// and no rule reads it. Besides the tile's own model it owns the symbols
// drawn over the square on the board's shared marker canvas: per player the
// home, next-checkpoint and unvisited-workshop markers (laid out side by side
// when several players mark one square), the path highlight, the robot trail,
// the boost marker with its owner's name and the belt, gear or antenna symbol.
// Each symbol is a Marker copied from the registry's markers group.
class TileGraphics : public CopyableComponent<TileGraphics, Graphics> {
public:
    // Kinds of a player's marker on a tile.
    enum class MarkerType { CHECKPOINT = 0, HOME = 1, SHOP = 2 };

    // Packed RGBA colours of the symbols, red in the first byte.
    static constexpr uint32_t DARK_MARKER = 0x64000000u;
    static constexpr uint32_t LIGHT_MARKER = 0x64FFFFFFu;
    static constexpr uint32_t NAVIGATION = 0x6400FF00u;
    // Alpha of a player's marker.
    static constexpr uint32_t PLAYER_ALPHA = 150;

    // The default template names of the symbols (the registry's markers group may name others).
    static constexpr const char* HOME_MARKER = "homeMarkerPrefab";
    static constexpr const char* CHECKPOINT_MARKER = "checkpointMarkerPrefab";
    static constexpr const char* CHECKPOINT_MARKER_PUZZLE = "checkpointMarkerPuzzlePrefab";
    static constexpr const char* SHOP_MARKER = "shopMarkerPrefab";
    static constexpr const char* ANTENNA_MARKER = "antennaMarkerPrefab";
    static constexpr const char* GEAR_LEFT_MARKER = "gearLeftPrefab";
    static constexpr const char* GEAR_RIGHT_MARKER = "gearRightPrefab";
    static constexpr const char* BELT1_MARKER = "beltMarker1Prefab";
    static constexpr const char* BELT2_MARKER = "beltMarker2Prefab";
    static constexpr const char* BOOST_MARKER[3] = {"boost1Prefab", "boost2Prefab", "boost3Prefab"};

    // How a symbol stands, read from its marker.
    struct MarkerState {
        // The template it is a copy of.
        std::string name;
        uint32_t color = 0xFFFFFFFFu;
        bool outline = false;
        bool shown = true;
        // Where it shows in the world, its heading and its uniform scale.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
        // The owner's name shown in a boost symbol.
        std::string pawnName;
    };
    // A player's marker on the tile.
    struct MarkerData {
        Handle<gs::Marker> marker;
        MarkerType type = MarkerType::CHECKPOINT;
    };

    // The board's shared marker canvas: set by the board binding and by the board builder.
    static Handle<SceneObject> markerCanvas;

    // The antenna standing on this tile, or none.
    Handle<AntennaGraphics> antenna;
    // The checkpoint flag pole standing on this tile, or none.
    Handle<FlagPoleGraphics> flagPole;

    // The symbols (empty while there is none): the antenna, gear or belt
    // symbol, the path highlight, the trail, the boost, and the trail's pulser.
    Handle<gs::Marker> singleMarker;
    Handle<gs::Marker> navigationMarker;
    Handle<gs::Marker> pawnTrailMarker;
    Handle<gs::BoostMarker> boostMarker;
    Handle<UiObjectTransparency> pawnTrailTransparency;

    // Moves the tile from where its template stands by the cell's point and turns
    // it further by the heading of tileDirection (a zero vector gives no turn).
    void InitLocation(Vector position, Vector tileDirection);
    // Turns the tile further by three Euler angles in degrees.
    void Rotate(const glm::vec3& rotation);
    // Prepares the tile once the board is bound: a mirrored tile's spinners
    // turn the other way, and the hidden path and trail symbols are made on
    // the canvas (only the first call makes them; logged without a canvas).
    void InitObjects();

    // A player's next-checkpoint, puzzle checkpoint, home or workshop marker, in
    // the player's colour with an outline or, with the fallback, in the palette's.
    void CheckpointMarker(const Player& player, bool useFallbackColor);
    void CheckpointMarkerPuzzle(const Player& player, bool useFallbackColor);
    void HomeMarker(const Player& player, bool useFallbackColor);
    void ShopMarker(const Player& player, bool useFallbackColor);
    // Removes a player's marker, if any, and lays out the others again.
    void ClearMarker(const Player& player);
    // Whether any player's marker of that kind is on the tile.
    bool activeCheckpoint() const { return HasMarkerOfType(MarkerType::CHECKPOINT); }
    bool activeHomeMarker() const { return HasMarkerOfType(MarkerType::HOME); }
    bool activeShopMarker() const { return HasMarkerOfType(MarkerType::SHOP); }
    // The players' markers by uid, in their table order.
    const std::vector<std::pair<std::string, MarkerData>>& PlayerMarkers() const { return playerMarkers; }

    // Shows or hides the path highlight, recoloured keeping its own alpha.
    void NavigationMarker(bool status, uint32_t color);
    void NavigationMarker(bool status);
    // Shows or hides the robot trail with its largest transparency value.
    void PawnTrailMarker(bool status, float alpha);
    // Replaces the boost symbol: none when status is off, else one for speed
    // 1-3 turned to direction turned right, showing the owner's name.
    void BoostMarker(bool status, const std::string& name, Vector direction, int speed);
    // The belt symbol of speed 1 or 2 at the tile plus offset turned with the tile.
    void Belt1Marker(bool status, const glm::vec3& offset, const glm::quat& orientation);
    void Belt2Marker(bool status, const glm::vec3& offset, const glm::quat& orientation);
    // The gear or antenna symbol as the tile's single marker.
    void GearLeftMarker(bool status);
    void GearRightMarker(bool status);
    void AntennaMarker(bool status);

    // The symbols as they stand (none while there is no such symbol).
    static std::optional<MarkerState> StateOf(const gs::Marker* marker);
    std::optional<MarkerState> SingleMarker() const { return StateOf(singleMarker.Get()); }
    std::optional<MarkerState> NavigationMarkerState() const { return StateOf(navigationMarker.Get()); }
    std::optional<MarkerState> PawnTrailMarkerState() const { return StateOf(pawnTrailMarker.Get()); }
    std::optional<MarkerState> BoostMarkerState() const;
    // The trail's largest transparency value.
    float PawnTrailAlpha() const;

    // Lights each tile of a route with its tile's path highlight (in `color`,
    // or the navigation colour without one), or puts the lights out: what the
    // Cheap Navigator's route display calls.
    static void LightRoute(const std::vector<const Tile*>& tiles, bool on, std::optional<uint32_t> color);

private:
    bool HasMarkerOfType(MarkerType type) const;
    // Replaces `current` by a copy of template `name` unless it already is one,
    // placed at the canvas's position + offset; then colours it.
    template <class Kind>
    static void SetMarker(Handle<Kind>& current, const std::string& name, std::optional<uint32_t> color,
                          const glm::vec3& offset, const glm::quat& orientation);
    void SetPlayerMarker(const Player& player, MarkerType type, const std::string& name,
                         uint32_t fallbackColor, bool useFallbackColor);
    void BeltMarker(const std::string& name, const glm::vec3& offset, const glm::quat& orientation);
    // Lays the players' markers out side by side for one to six of them.
    void ArrangeMarkers();

    std::vector<std::pair<std::string, MarkerData>> playerMarkers;
    // Where the most recently removed record stood, taken by the next one added.
    std::optional<size_t> freedSlot;
};

}  // namespace gs
