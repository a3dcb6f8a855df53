/*
 * Checks how the settings of an online match become a game on this device, and that settings which
 * do not fit their course are refused. ChessSettings builds a baseline from the real layout, and
 * OnlineMatchStart::FromSettings turns it into a launch record and board data. The first test
 * shows that the baseline is accepted. The second relies on this: it changes one thing at a time,
 * so a refusal comes from that change.
 */
#include <gtest/gtest.h>

#include "app/OnlineMatchStart.h"
#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// Settings for three players on Chess as a server writes them.
FirebaseManager::StartMatchData ChessSettings() {
    // The layouts must be registered before one can be created by name. This runs on every call,
    // so once for the first test and once for each of the six refused cases.
    RegisterLayouts();
    const std::unique_ptr<BoardConfig> chess = CreateLayout("Chess");
    FirebaseManager::StartMatchData settings;
    settings.serverId = "ann";
    settings.boardConfig = "Chess";
    // Cells are passed as x and z only. They come from the layout's own start positions, so they
    // are start tiles of the course.
    for (Vector v : BoardConstruction::GetStartPositions(*chess))
        settings.startPositions.push_back({v.x, v.z});
    std::vector<CheckpointTile::Data> candidates = BoardConstruction::GetPossibleCheckpointPositions(*chess);
    const std::optional<std::vector<Vector>> checkpoints =
        BoardConstruction::GetCheckpointPositions(candidates);
    for (Vector v : *checkpoints) settings.checkpointPositions.push_back({v.x, v.z});
    const Vector antenna =
        *BoardConstruction::GetAntennaPosition(BoardConstruction::GetPossibleAntennaPositions(*chess));
    settings.antennaPosition = {antenna.x, antenna.z};
    // The leading numbers 3, 0 and 5 are out of order, yet the record must list ann, ben, cid and
    // give cid index 2. Cid's last number, 9, lies above the bound of 2 that the first test sets
    // for his pawnResourceIndex.
    settings.players = {{3, {"Ann", "ann", 1}}, {0, {"Ben", "ben", 0}}, {5, {"Cid", "cid", 9}}};
    return settings;
}

TEST(OnlineMatchStart, TheSettingsSeatEveryPlayerAsTheMenuDoesAndThisDevicesPlayerIsThePerson) {
    test::LogCapture log;
    const FirebaseManager::StartMatchData settings = ChessSettings();
    for (const bool testMode : {false, true}) {
        SCOPED_TRACE(testMode ? "the test mode with computer players" : "a match of devices");
        // The 2 must come back as aiLevel, the 20 as the instruction time and the 8 as the action
        // time. "ben" names this device's player, who stays MAIN in both modes, while testMode
        // decides whether ann is AI or CLOUD.
        const auto start = OnlineMatchStart::FromSettings(settings, "ben", testMode, 2, {20, 8, 4});
        ASSERT_TRUE(start);
        const ClassicGameData record = start->launch.NewClassicRecord();
        ASSERT_TRUE(record.playerDataDict);
        ASSERT_EQ(record.playerDataDict->keys(), (std::vector<std::string>{"ann", "ben", "cid"}));
        const Player::Type other = testMode ? Player::Type::AI : Player::Type::CLOUD;
        EXPECT_EQ(record.playerDataDict->get("ann")->type, other);
        EXPECT_EQ(record.playerDataDict->get("ben")->type, Player::Type::MAIN);
        EXPECT_EQ(record.playerDataDict->get("cid")->pawnSelfieIndex, 2);
        EXPECT_LT(record.playerDataDict->get("cid")->pawnResourceIndex, 2) << "a model the game has";
        EXPECT_EQ(record.playerDataDict->get("ann")->equipment.size(), 1u) << "one standard laser";
        EXPECT_EQ(record.commonGameData.boardConfigName, "Chess");
        EXPECT_EQ(record.commonGameData.numOfPlayers, 3);
        EXPECT_TRUE(record.commonGameData.usePlayerTimer);
        EXPECT_EQ(record.commonGameData.playerInstructionTime, 20);
        EXPECT_EQ(record.commonGameData.playerActionTime, 8);
        EXPECT_EQ(record.aiLevel, 2);
        // One start cell per player, in the order of the settings: the third seat, index 2, keeps
        // the third cell. The size is asserted first because the next check indexes into the list.
        ASSERT_EQ(start->boardData.startPositions.size(), 3u);
        EXPECT_EQ(start->boardData.startPositions[2],
                  Vector(settings.startPositions[2].x, settings.startPositions[2].z));
        EXPECT_EQ(start->boardData.checkpointPositions.size(), settings.checkpointPositions.size());
    }
    EXPECT_TRUE(log.Contains("Creating player data, uid = ben, name = Ben, type = MAIN"));
}

TEST(OnlineMatchStart, SettingsWhoseCellsAreNotTheirCoursesStartNoGame) {
    // Each case is a label for the failure message and one change to the settings. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*change)(FirebaseManager::StartMatchData&);
    } cases[] = {
        {"no such course", [](FirebaseManager::StartMatchData& s) { s.boardConfig = "Moon"; }},
        {"a start cell that is no start tile",
         [](FirebaseManager::StartMatchData& s) {
             // Only the second start cell moves; the others still fit the course.
             s.startPositions[1] = {0, 7};
         }},
        {"two players on one start tile",
         [](FirebaseManager::StartMatchData& s) { s.startPositions[1] = s.startPositions[0]; }},
        {"a checkpoint off its candidates",
         [](FirebaseManager::StartMatchData& s) {
             s.checkpointPositions[0] = {-4, 2};
         }},
        {"a checkpoint missing",
         [](FirebaseManager::StartMatchData& s) { s.checkpointPositions.pop_back(); }},
        {"the antenna elsewhere",
         [](FirebaseManager::StartMatchData& s) {
             // This case depends on the course's own antenna standing on another cell than 0, 0.
             s.antennaPosition = {0, 0};
         }},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the message logged for an earlier one cannot satisfy the
        // check below. The settings are built afresh too, so changes do not add up.
        test::LogCapture log;
        FirebaseManager::StartMatchData settings = ChessSettings();
        c.change(settings);
        EXPECT_FALSE(OnlineMatchStart::FromSettings(settings, "ben", false, 0, {})) << c.what;
        EXPECT_TRUE(log.Contains("the match settings do not fit")) << c.what;
    }
}

}  // namespace
}  // namespace gs
