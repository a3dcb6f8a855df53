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
class FlagPoleGraphics;
class Player;

// The 3D object of one board square. The logical tile keeps a pointer to it
// and no rule reads it. Besides the tile's own model it keeps the symbols
// drawn over the square on the board's shared marker canvas: per player the
// home, next-checkpoint and unvisited-workshop markers (laid out side by side
// when several players mark one square), the path highlight, the robot trail,
// the boost marker and the belt, gear or antenna symbol.
//
// The symbols are kept as records of what is shown where, in which colour and
// at which scale; the marker artwork that will draw them is not made yet.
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

    // Template names of the symbols.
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

    // One symbol on the canvas.
    struct Marker {
        // The template it is a copy of.
        std::string name;
        uint32_t color = 0xFFFFFFFFu;
        bool outline = false;
        bool shown = true;
        // World position and rotation, and uniform scale.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
        // The owner's name shown in a boost symbol.
        std::string pawnName;
    };
    // A player's marker on the tile.
    struct MarkerData {
        Marker marker;
        MarkerType type = MarkerType::CHECKPOINT;
    };

    // The board's shared marker canvas: set by the board binding and by the board builder.
    static Handle<SceneObject> markerCanvas;

    // The antenna standing on this tile, or none.
    Handle<AntennaGraphics> antenna;
    // The checkpoint flag pole standing on this tile, or none.
    Handle<FlagPoleGraphics> flagPole;

    // Moves the tile from where its template stands by the cell's point and turns
    // it further by the heading of tileDirection (a zero vector gives no turn).
    void InitLocation(Vector position, Vector tileDirection);
    // Turns the tile further by three Euler angles in degrees.
    void Rotate(const glm::vec3& rotation);
    // Prepares the hidden path and trail symbols once the board is bound (only
    // the first call counts); needs the canvas.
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

    // The symbols as they stand.
    const std::optional<Marker>& SingleMarker() const { return singleMarker; }
    const std::optional<Marker>& NavigationMarkerState() const { return navigationMarker; }
    const std::optional<Marker>& PawnTrailMarkerState() const { return pawnTrailMarker; }
    float PawnTrailAlpha() const { return pawnTrailAlpha; }
    const std::optional<Marker>& BoostMarkerState() const { return boostMarker; }

private:
    bool HasMarkerOfType(MarkerType type) const;
    // The canvas position of a symbol at world point `at`.
    static glm::vec3 OnCanvas(const glm::vec3& at);
    // Replaces `current` by a symbol of template `name` unless it already is one; then colours it.
    static void SetMarker(std::optional<Marker>& current, const char* name, std::optional<uint32_t> color,
                          const glm::vec3& offset, const glm::quat& orientation);
    void SetPlayerMarker(const Player& player, MarkerType type, const char* name, uint32_t fallbackColor,
                         bool useFallbackColor);
    void BeltMarker(const char* name, const glm::vec3& offset, const glm::quat& orientation);
    // Lays the players' markers out side by side for one to six of them.
    void ArrangeMarkers();

    std::vector<std::pair<std::string, MarkerData>> playerMarkers;
    // Where the most recently removed record stood, taken by the next one added.
    std::optional<size_t> freedSlot;
    std::optional<Marker> singleMarker;
    std::optional<Marker> navigationMarker;
    std::optional<Marker> pawnTrailMarker;
    float pawnTrailAlpha = 1.0f;
    std::optional<Marker> boostMarker;
};

}  // namespace gs
