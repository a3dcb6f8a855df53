/*
 * Checks which markers a play manager puts on board tiles for its players, and when it passes the
 * current player's name to the screen. MarkerScene builds a course with workshops in a scene bound
 * to a model board, so the tests change robots in the model and read the result from the tiles'
 * graphics. Changes to a robot show up after the next ActivatePlayerMarkers call, which the tests
 * repeat after each step. The scene's constructor can stop early and leave the board null, so the
 * marker tests assert the board before they use it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "tests/support/LogCapture.h"
#include "ui/HeadlessScreens.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

class PuzzleLookPlayManager : public PlayManager {
public:
    // This answer is the sole difference from the plain manager, so a changed checkpoint look in
    // the puzzle case comes from it.
    bool UsesPuzzleCheckpointMarkers() const override { return true; }
};

// Stops at the first workshop found and returns false for a layout without tiles. The scene uses
// it to pick a course, because the tests index the first workshop directly.
bool HasWorkshop(const BoardConfig& layout) {
    for (int x = 0; x < layout.GetTileSizeX(); ++x)
        for (int z = 0; z < layout.GetTileSizeZ(); ++z)
            if (layout.IsShop(Vector(x, z))) return true;
    return false;
}

// A course with workshops built in the scene from the board templates and
// bound to its board, with the robots of two players on their start tiles.
struct MarkerScene {
    // Member order matters: the scoped clock refers to the clock and the binding holds the
    // runtime's address, so each is built after, and destroyed before, what it uses.
    ManualClock clock{1.0f / 16.0f};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneBoardBinding binding{&runtime};
    std::unique_ptr<BoardConfig> layout;
    PlayManager* playManager = nullptr;
    Board* board = nullptr;
    // Non-owning, in the order of the uids "uid0" and "uid1"; the play manager's map owns the
    // players. Stays empty if the board could not be built.
    std::vector<Player*> people;

    // The first player is a local human in every scene; the arguments choose the manager class and
    // the second player's type.
    MarkerScene(bool puzzleLook, Player::Type secondPlayer) {
        // A start life that is not positive becomes 9 before robots are spawned; a positive value
        // already set is kept.
        if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
        SceneObject& manager = runtime.CreateObject("PlayManager");
        playManager = puzzleLook ? &manager.AddComponent<PuzzleLookPlayManager>()
                                 : &manager.AddComponent<PlayManager>();
        BoardScenes::BuildSharedBoard(runtime);
        runtime.Step();
        // The first named course with a workshop is taken. CreateLayout may give null for a name,
        // hence the test before HasWorkshop looks at it.
        for (const std::string& name : CourseLayoutNames()) {
            layout = CreateLayout(name);
            if (layout && HasWorkshop(*layout)) break;
        }
        if (!layout || !BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false)) return;
        // Fixed seeds make draws from the shared generators repeat from run to run.
        Utility::SeedSharedGenerators(3, 5);
        BoardConstruction construction(&binding);
        playManager->mainBoard = construction.ConfigureBoard(*layout);
        board = playManager->mainBoard.get();
        if (!board) return;
        const Player::Type types[] = {Player::Type::MAIN, secondPlayer};
        const uint32_t colors[] = {0xFF2040C0u, 0xFF10E030u};
        for (int i = 0; i < 2; ++i) {
            const std::string uid = "uid" + std::to_string(i);
            auto player =
                std::make_unique<Player>("P" + std::to_string(i), uid, 0, 0, colors[i], nullptr, types[i]);
            // The raw pointers are stored before the map takes ownership; after the move `player`
            // is empty.
            if (types[i] == Player::Type::MAIN) playManager->mainPlayers.push_back(player.get());
            people.push_back(player.get());
            playManager->players.try_emplace(uid, std::move(player));
            construction.SpawnPawn(*board, "Robot " + std::to_string(i), uid, 0, colors[i]);
        }
    }
    // Rebuilds the uid that the constructor gave robot i, so i must be 0 or 1 and the board must
    // exist.
    Pawn& Robot(int i) const { return *board->GetPawn(std::string_view("uid" + std::to_string(i))); }
};

// The player's marker on the tile, or null.
const TileGraphics::MarkerData* MarkerOf(const Tile& tile, const std::string& uid) {
    // The first entry of this owner is returned, so callers treat a tile as having at most one
    // marker per player.
    for (const auto& [owner, data] : tile.graphics->PlayerMarkers())
        if (owner == uid) return &data;
    return nullptr;
}

// The tiles of a list on which the player has a marker of that kind.
template <class TileKind>
std::vector<Vector> Marked(const std::vector<const TileKind*>& tiles, const std::string& uid,
                           TileGraphics::MarkerType type) {
    // Positions keep the order of the tile list, so comparing with a one-element vector checks
    // both the place and that there is no second marker. A marker of another type does not count:
    // a home on a checkpoint is missing from the CHECKPOINT result.
    std::vector<Vector> marked;
    for (const TileKind* tile : tiles)
        if (const TileGraphics::MarkerData* data = MarkerOf(*tile, uid); data && data->type == type)
            marked.push_back(tile->position);
    return marked;
}

// Offline, local humans get markers; online, the computer player does too. When a single player is
// marked, its flag uses the dark fallback colour without an outline, while two marked players keep
// their own colours with outlines so they can be told apart.
TEST(PlayerMarkers, HomeNextCheckpointAndUnvisitedWorkshopsOfEveryConsideredPlayer) {
    struct Case {
        const char* what;
        bool online;
        bool puzzleLook;
        Player::Type secondPlayer;
        // Whose markers are set, and whether in the fallback colours.
        bool secondMarked;
        bool fallback;
    };
    const Case cases[] = {
        {"a lone local human: fallback colours", false, false, Player::Type::AI, false, true},
        {"two local humans: each in its colour", false, false, Player::Type::MAIN, true, false},
        {"online: every player, computer players too", true, false, Player::Type::AI, true, false},
        {"puzzle mode: the puzzle look of the checkpoint", false, true, Player::Type::AI, false, true},
    };
    Settings& settings = GameSettings::Get();
    const bool cloudBased = settings.cloudBased;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // Set before the scene is built, so that construction and marker activation both see the
        // same mode.
        settings.cloudBased = c.online;
        MarkerScene scene(c.puzzleLook, c.secondPlayer);
        ASSERT_NE(scene.board, nullptr);
        Board& board = *scene.board;
        // Robot 0 is about to have the first checkpoint behind it, so a second one must exist to
        // carry its next marker.
        ASSERT_GE(board.checkPoints().size(), 2u);
        // Robot 0 has reached the first checkpoint (its home stays its start tile)
        // and visited the first workshop.
        Pawn& robot = scene.Robot(0);
        robot.SetCptVisited(0);
        robot.SetShopVisited(board.shopTiles()[0]->index);
        scene.playManager->ActivatePlayerMarkers(board);

        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("player " + std::to_string(i));
            const bool marked = i == 0 || c.secondMarked;
            const Pawn& pawn = scene.Robot(i);
            const std::string& uid = pawn.uid;
            using Type = TileGraphics::MarkerType;
            EXPECT_EQ(Marked(board.startPositions(), uid, Type::HOME),
                      marked ? std::vector<Vector>{pawn.homePosition} : std::vector<Vector>{});
            EXPECT_EQ(Marked(board.startPositions(), uid, Type::CHECKPOINT).size(), 0u);
            const Vector next = board.checkPoints()[static_cast<size_t>(pawn.NextCptIndex())]->position;
            EXPECT_EQ(Marked(board.checkPoints(), uid, Type::CHECKPOINT),
                      marked ? std::vector<Vector>{next} : std::vector<Vector>{});
            // Robot 0 has visited one workshop and expects one marker fewer; robot 1 has visited
            // none and, if marked, expects all. The subtraction cannot wrap below zero, because
            // the first workshop was already used above.
            size_t workshops = board.shopTiles().size();
            if (i == 0) --workshops;
            EXPECT_EQ(Marked(board.shopTiles(), uid, Type::SHOP).size(), marked ? workshops : 0u);
            // An unmarked player has no marker on the checkpoint, and the lookup below would
            // dereference null.
            if (!marked) continue;

            const Tile& checkpoint = *board.Item(next);
            const TileGraphics::MarkerState flag =
                *TileGraphics::StateOf(MarkerOf(checkpoint, uid)->marker.Get());
            EXPECT_EQ(flag.name, c.puzzleLook ? TileGraphics::CHECKPOINT_MARKER_PUZZLE
                                              : TileGraphics::CHECKPOINT_MARKER);
            EXPECT_EQ(flag.outline, !c.fallback);
            const uint32_t rgb =
                c.fallback ? GeneralColors::darkMarker : scene.people[static_cast<size_t>(i)]->color;
            // The mask drops the top byte, so alpha is not compared: 0xFF10E030 is checked as
            // 0x10E030.
            EXPECT_EQ(flag.color & 0xFFFFFFu, rgb & 0xFFFFFFu);
        }
    }
    settings.cloudBased = cloudBased;
}

// Follows one robot through three activations: at its start tile, with its home moved to the first
// checkpoint, and out of the game. Old markers have to disappear as new ones are set, so each
// stage also checks the tiles the robot has left.
TEST(PlayerMarkers, MarkersFollowTheRobotHomeAndLeaveWithItButItsWorkshops) {
    test::LogCapture log;
    MarkerScene scene(false, Player::Type::AI);
    ASSERT_NE(scene.board, nullptr);
    Board& board = *scene.board;
    Pawn& robot = scene.Robot(0);
    const std::string& uid = robot.uid;
    using Type = TileGraphics::MarkerType;
    scene.playManager->ActivatePlayerMarkers(board);
    ASSERT_EQ(Marked(board.startPositions(), uid, Type::HOME).size(), 1u);

    // The first checkpoint reached becomes the robot's home.
    const Vector first = board.checkPoints()[0]->position;
    // Visiting the checkpoint and moving the home are separate calls: the first advances the next
    // checkpoint to the second tile, the second takes the home marker off the start tile.
    robot.SetCptVisited(0);
    robot.SetHomePosition(first);
    scene.playManager->ActivatePlayerMarkers(board);
    EXPECT_EQ(Marked(board.startPositions(), uid, Type::HOME), std::vector<Vector>{});
    EXPECT_EQ(Marked(board.checkPoints(), uid, Type::HOME), std::vector<Vector>{first});
    EXPECT_EQ(Marked(board.checkPoints(), uid, Type::CHECKPOINT),
              std::vector<Vector>{board.checkPoints()[1]->position});

    // Out of the game: its home and checkpoint markers go, its workshop markers stay.
    const size_t workshops = Marked(board.shopTiles(), uid, Type::SHOP).size();
    // Without at least one workshop marker here, the final comparison would hold as 0 == 0 and
    // prove nothing.
    ASSERT_GT(workshops, 0u);
    robot.RemoveFromGame();
    scene.playManager->ActivatePlayerMarkers(board);
    // Null means no marker of any type for this player, which is stricter than looking for HOME
    // and CHECKPOINT separately.
    for (const CheckpointTile* tile : board.checkPoints()) EXPECT_EQ(MarkerOf(*tile, uid), nullptr);
    for (const StartTile* tile : board.startPositions()) EXPECT_EQ(MarkerOf(*tile, uid), nullptr);
    EXPECT_EQ(Marked(board.shopTiles(), uid, Type::SHOP).size(), workshops);
}

// Switching on without a colour uses the navigation colour, a third argument replaces it, and
// switching off hides the marker while its state remains readable. The state is fetched again
// after each call because each call changes it.
TEST(PlayerMarkers, HighlightSwitchesTheTilesNavigationMarker) {
    test::LogCapture log;
    MarkerScene scene(false, Player::Type::AI);
    ASSERT_NE(scene.board, nullptr);
    const Vector position(1, 1);
    const TileGraphics& tile = *scene.board->Item(position)->graphics;
    scene.playManager->HighlightBoardTile(position, true);
    ASSERT_TRUE(tile.NavigationMarkerState());
    EXPECT_TRUE(tile.NavigationMarkerState()->shown);
    EXPECT_EQ(tile.NavigationMarkerState()->color & 0xFFFFFFu, GeneralColors::navigation & 0xFFFFFFu);
    scene.playManager->HighlightBoardTile(position, true, GeneralColors::red);
    EXPECT_EQ(tile.NavigationMarkerState()->color & 0xFFFFFFu, GeneralColors::red & 0xFFFFFFu);
    scene.playManager->HighlightBoardTile(position, false);
    EXPECT_FALSE(tile.NavigationMarkerState()->shown);
    // A position off the board is refused with a log line.
    scene.playManager->HighlightBoardTile(Vector(-1, 0), true);
    EXPECT_TRUE(log.Contains("no tile at"));
}

// The name is passed on when the mode asks for it and both humans still play. Otherwise the screen
// is not called at all, not even by the null call that would clear the name.
TEST(CurrentPlayerName, ShownOnlyWhenTheModeAsksAndMoreThanOneLocalHumanStillPlays) {
    struct NameScreen : HeadlessScreens {
        // Null is noted as "-", so a call that clears the name differs from no call: {"P0", "-"}
        // means shown and then cleared, {} means untouched.
        void SetMainPlayerName(const Player* player) override {
            names.push_back(player ? player->name : "-");
        }
        std::vector<std::string> names;
    };
    struct Case {
        const char* what;
        bool showMainPlayerName;
        bool secondFinished;
        std::vector<std::string> names;
    };
    const Case cases[] = {{"two humans playing", true, false, {"P0", "-"}},
                          {"the mode shows no name", false, false, {}},
                          {"only one human left", true, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // Declared before the scene so that it outlives the play manager, which is given its
        // screens.
        NameScreen screen;
        MarkerScene scene(false, Player::Type::MAIN);
        scene.playManager->SetScreens(screen.Screens());
        scene.playManager->showMainPlayerName = c.showMainPlayerName;
        // Both people are local humans, so listing the second as finished leaves one still
        // playing.
        if (c.secondFinished) scene.playManager->finishedPlayers.push_back(scene.people[1]);
        scene.playManager->ShowMainPlayerName(scene.people[0]);
        scene.playManager->ShowMainPlayerName(nullptr);
        EXPECT_EQ(screen.names, c.names);
    }
}

}  // namespace
}  // namespace gs
