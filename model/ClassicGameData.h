#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "model/BinaryFile.h"
#include "model/BoostAddOn.h"
#include "model/CommonGameData.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/SavedSchemas.h"
#include "model/Vector.h"
#include "platform/core/OrderedMap.h"

namespace gs {

class Board;
class BoardConfig;
class Instruction;
class InstructionDeck;
class SceneObject;
class Settings;

// The classic game: what the main menu hands to the classic play manager, and
// the saved game "data00" that the play manager writes after every round and
// step so that an interrupted race can be resumed. It holds the players (their
// equipment and card ids), copies of the robots, the round state, the poses of
// the scenery, the board's chosen positions and boosts, and the consumables
// lying on the board.
class ClassicGameData : public BinaryFile<ClassicGameData> {
public:
    static constexpr const char* kFileName = "data00";
    static constexpr int32_t kFileVersion = 1;

    // One player as saved: who it is, its colour, equipment and the ids of the
    // cards in its hand, registers, locked registers and cache.
    struct PlayerData {
        // A blank entry for reading.
        PlayerData() = default;
        // A player entry; the colour is one packed RGBA value.
        PlayerData(std::string name, std::string uid, int pawnResourceIndex, int pawnSelfieIndex,
                   Player::Type type, uint32_t color);

        // The colour as one packed value: red in the lowest byte, alpha in the highest.
        uint32_t Color() const;
        // Splits a packed colour into the four channels.
        void SetColor(uint32_t packed);
        // The entry for the log.
        std::string ToString() const;

        // The cards for saved ids, in list order: the empty move (-2) gives a new
        // Dummy card kept in `madeCards`; every other id is resolved by the deck.
        static std::vector<Instruction*> CardsFromIds(InstructionDeck& deck, const std::vector<int64_t>& ids,
                                                      std::vector<std::unique_ptr<Instruction>>& madeCards);

        std::string name;
        std::string uid;
        int pawnResourceIndex = 0;
        Player::Type type = Player::Type::MAIN;
        // Red, green, blue, alpha, each 0 to 255.
        std::array<int32_t, 4> color{};
        std::vector<std::shared_ptr<Equipment>> equipment;
        std::vector<int64_t> lockedCardIds;
        std::vector<int64_t> cardsInRegister;
        std::vector<int64_t> cardsInCacheIds;
        std::vector<int64_t> cardsInHandIds;
        // Places of the earlier finished games of this record.
        std::vector<int> placementHistory;
        // 1-based place once finished, -1 while racing.
        int placement = -1;
        // Files of earlier versions lack it; it then reads as 0.
        int pawnSelfieIndex = 0;

        // The stored members, in file order.
        static const serial::ClassSchema<PlayerData>& Schema();
    };

    // The pose of one scenery object (debris the robots knock about).
    struct DebrisData {
        // A blank entry for reading.
        DebrisData() = default;
        // The name, own active flag and world pose of a scene object.
        explicit DebrisData(const SceneObject& object);

        // The stored world position.
        glm::vec3 GetPosition() const { return {pos_x, pos_y, pos_z}; }
        // The stored world rotation.
        glm::quat GetRotation() const { return glm::quat(rot_w, rot_x, rot_y, rot_z); }

        std::string name;
        bool isActive = false;
        float pos_x = 0, pos_y = 0, pos_z = 0;
        float rot_x = 0, rot_y = 0, rot_z = 0, rot_w = 0;

        // The stored members, in file order.
        static const serial::ClassSchema<DebrisData>& Schema();
    };

    // What a saved or online game knows of its board, so that the same board
    // is built again without drawing (see BoardConstruction).
    struct BoardData {
        // The antenna's cell.
        std::optional<Vector> antennaPosition;
        // The start cell of each player, in player order (online games).
        std::vector<Vector> startPositions;
        // The checkpoint cells, first checkpoint first.
        std::vector<Vector> checkpointPositions;
        // The start boosts lying on the board.
        std::vector<BoostAddOn> boosters;

        // The stored members, in file order.
        static const serial::ClassSchema<BoardData>& Schema();
    };

    // A fresh record bound to its file.
    ClassicGameData();
    // A blank record for reading.
    explicit ClassicGameData(serial::Blank blank) : BinaryFile(blank) {}

    // The first field whose value no game on `layout` produces, with that value
    // ("pawns[a1].life -3 is outside 0 to 9"); empty when every value is within
    // bounds. Hands, registers and holsters are judged by the start life,
    // register count and holster size of `settings`; counters, the round and
    // destruction stamps by kMaxCount; names and item texts by the limits
    // below; positions by the board with a margin of kBoardMargin tiles; the
    // trail by Pawn::kMaxTrail. A player's lists hold each card once, and a
    // register card is also in the list it came from. A file holding other
    // values may be well formed, but it is no saved game.
    std::string OutOfBounds(const BoardConfig& layout, const Settings& settings) const;

    // Replaces the stored consumables by those lying on `board`, in scan order.
    void CaptureConsumables(const Board& board);
    // Lays the stored consumables on `board`; gives how many were laid. An
    // unknown kind, a tile off the board or an occupied tile is logged and skipped.
    int RestoreConsumables(Board& board) const;

    CommonGameData commonGameData;
    int difficulty = 1;
    int aiLevel = 0;
    // The players by uid, in the game's player order.
    std::optional<OrderedMap<std::string, PlayerData>> playerDataDict;
    // Copies of the robots by uid; none in a new game and after a finished one.
    std::optional<OrderedMap<std::string, Pawn>> pawns;
    // The kinds of the consumables lying on the board (see kConsumableKinds),
    // and their tiles, entry by entry.
    std::optional<std::vector<int>> boardConsumables;
    std::optional<std::vector<Vector>> boardConsumablePositions;
    int round = 1;
    // The register being executed at the save, -1 outside execution.
    int phase = -1;
    bool playerTimerIsRunning = false;
    // The human whose turn it was, among the main players; -1 between turns.
    int playerIndex = -1;
    // Scenery poses by object name.
    std::optional<OrderedMap<std::string, DebrisData>> debrisData;
    std::optional<BoardData> boardData;

    // The consumable kinds by their stored code (the index).
    static constexpr std::array<const char*, 3> kConsumableKinds = {"Mine", "Cogs", "Toolkit"};

    // Bounds of a saved game. Counters (damage, tiles, kills, deaths, seconds),
    // the round and destruction stamps stay within 0 and kMaxCount: far beyond
    // any race and far from where the game's sums could overflow.
    static constexpr int kMaxCount = 100'000'000;
    // Characters of a player's or robot's name: more than a name tag shows.
    static constexpr int kMaxNameCharacters = 64;
    // Bytes of a uid (a local player's uid may be its name), and of an item's
    // name and card text.
    static constexpr size_t kMaxUidBytes = 4 * kMaxNameCharacters;
    static constexpr size_t kMaxTextBytes = 512;
    // Tiles beyond the board's edge where a robot that fell off may stand.
    static constexpr int kBoardMargin = 16;

    // The stored members, in file order.
    static const serial::ClassSchema<ClassicGameData>& Schema();
};

}  // namespace gs
