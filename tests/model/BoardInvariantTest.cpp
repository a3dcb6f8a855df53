/*
 * Plays random games on small random boards and checks after each step that the robot map agrees
 * with the robots' own fields. RandomPicture draws a board as text, BoardPicture builds it,
 * RandomStep applies one randomly chosen rule call, and MapMatchesRobots compares map and robots
 * in both directions. One generator, seeded per round, feeds the drawing, the setup and the steps,
 * so the seed and step in a failure message lead back to the sequence in the same build. At
 * intervals play moves to a copy of the board, which must stay consistent itself and leave its
 * source unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// A random small board: pits, walls and up to five robots with random headings.
std::vector<std::string> RandomPicture(std::mt19937& random, int columns, int rows) {
    // The remainder runs from 0 to 99, so chance(15) holds for 0 to 14. Each call uses up one
    // draw, so adding or moving a call changes the boards of the seeds that follow the same path.
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const char arrows[] = {'^', 'v', '<', '>'};
    std::vector<std::string> lines;
    char nextRobot = 'A';
    // Each row gives a wall line and a tile line, both with five characters per tile and one
    // closing character. Column x therefore starts at character 5 * x, and three columns make
    // lines of 16 characters.
    for (int row = 0; row < rows; ++row) {
        std::string walls, tiles;
        for (int x = 0; x < columns; ++x) {
            walls += '+';
            walls += chance(15) ? "----" : "    ";
            tiles += chance(15) ? '|' : ' ';
            const bool pit = chance(12);
            if (pit) {
                tiles += "o ";
            } else if (chance(15)) {
                tiles += "bBlLrR"[random() % 6];
                tiles += arrows[random() % 4];
            } else if (chance(6)) {
                tiles += chance(50) ? "gl" : "gr";
            } else if (chance(5)) {
                tiles += 'c';
                // The digit is 1 to 3 and drawn afresh for each tile, so a board may repeat a
                // number or skip one.
                tiles += static_cast<char>('1' + random() % 3);
            } else {
                tiles += ". ";
            }
            // Letters are handed out in scan order, and once 'E' is placed the letter moves on to
            // 'F' and no further robot is drawn. A pit never gets a robot. A board may also end up
            // with no robots, which RandomStep has to cope with.
            if (!pit && nextRobot <= 'E' && chance(30)) {
                tiles += nextRobot++;
                tiles += arrows[random() % 4];
            } else {
                tiles += "  ";
            }
        }
        lines.push_back(walls + "+");
        lines.push_back(tiles + (chance(15) ? "|" : " "));
    }
    std::string last;
    // The closing wall line brings the picture to 2 * rows + 1 lines.
    for (int x = 0; x < columns; ++x) last += chance(15) ? "+----" : "+    ";
    lines.push_back(last + "+");
    return lines;
}

// The robot map holds exactly the alive playing robots, each at its position.
::testing::AssertionResult MapMatchesRobots(const Board& board) {
    int mapped = 0;
    for (int x = 0; x < board.GetTileSizeX(); ++x) {
        for (int z = 0; z < board.GetTileSizeZ(); ++z) {
            const Pawn* pawn = board.GetPawn(Vector(x, z));
            if (!pawn) continue;
            ++mapped;
            const auto& playing = board.playingPawns();
            // The comparison is by pointer, so a robot of another board with the same name does
            // not pass here.
            if (std::find(playing.begin(), playing.end(), pawn) == playing.end())
                return ::testing::AssertionFailure() << pawn->name << " is in the map but not playing";
            if (!pawn->IsAlive())
                return ::testing::AssertionFailure() << pawn->name << " is in the map but destroyed";
            // As a robot has one position, this also rules out the same robot standing in two
            // cells.
            if (pawn->position != Vector(x, z))
                return ::testing::AssertionFailure()
                       << pawn->name << " is mapped at " << Vector(x, z).ToString() << " but stands at "
                       << pawn->position.ToString();
        }
    }
    int alive = 0;
    // The opposite direction: the scan above cannot notice a robot that is absent from the map.
    for (const Pawn* pawn : board.playingPawns()) {
        if (!pawn->IsAlive()) continue;
        ++alive;
        if (!board.IsTile(pawn->position) || board.GetPawn(pawn->position) != pawn)
            return ::testing::AssertionFailure() << pawn->name << " is alive and playing but not in the map";
    }
    for (const Pawn* pawn : board.finishedPawns()) {
        const auto& playing = board.playingPawns();
        if (std::find(playing.begin(), playing.end(), pawn) != playing.end())
            return ::testing::AssertionFailure() << pawn->name << " is both playing and finished";
    }
    // Both passes accept a robot listed twice in playingPawns, but the totals do not: it counts as
    // 2 alive against 1 mapped.
    if (mapped != alive)
        return ::testing::AssertionFailure()
               << mapped << " robots in the map, " << alive << " alive and playing";
    return ::testing::AssertionSuccess();
}

// One random rule step on a random robot, whatever state it is in.
void RandomStep(std::mt19937& random, Board& board, Wall* laser) {
    // The list is held by value and covers finished robots too. It is empty if none were drawn or
    // all have been deleted, and the return then keeps the modulo below from dividing by zero.
    const std::vector<Pawn*> robots = board.allPawns();
    if (robots.empty()) return;
    Pawn& pawn = *robots[random() % robots.size()];
    // Reaches one tile past each side of the board: with a size of 3 the remainder is 0 to 4,
    // giving -1 to 3. Placements outside the board are thus tried as well.
    const Vector somewhere(static_cast<int>(random() % static_cast<unsigned>(board.GetTileSizeX() + 2)) - 1,
                           static_cast<int>(random() % static_cast<unsigned>(board.GetTileSizeZ() + 2)) - 1);
    const Vector directions[] = {Vector::forward(), Vector::back(), Vector::left(), Vector::right()};
    // Repeated labels act as weights: moving forward has 3 chances in 22, most other steps have
    // one.
    switch (random() % 22) {
        case 0:
        case 1:
        case 2:
            board.PawnMove_FORWARD(pawn);
            break;
        case 3:
            board.PawnMove_BACK(pawn);
            break;
        case 4:
            board.PawnMove_LTURN(pawn);
            break;
        case 5:
            board.PawnMove_RTURN(pawn);
            break;
        case 6:
            if (pawn.IsAlive()) board.Move(pawn, directions[random() % 4]);
            break;
        case 7:
            board.PawnMove_Custom(pawn, somewhere, directions[random() % 4]);
            break;
        case 8:
            board.KillPawn(pawn);
            break;
        case 9:
        case 10:
            // The target may be occupied or off the board, so refused respawns are part of the
            // mix.
            if (!pawn.IsAlive()) board.RespawnPawn(pawn, somewhere, std::nullopt);
            break;
        case 11: {
            Pawn& victim = *robots[random() % robots.size()];
            if (&victim != &pawn) board.DamagePawn(pawn, &victim, static_cast<int>(random() % 6));
            break;
        }
        case 12:
            if (laser) laser->GetWeapon()->Shoot(board, *laser, true);
            break;
        case 13:
            // Finishing comes up about once in 88 steps and deletion below once in 132, so robots
            // mostly stay in play for a good part of the 80 steps.
            if (random() % 4 == 0) {
                board.FinishPawn(pawn);
                if (random() % 2) board.FreezePawn(pawn);
            }
            break;
        case 14:
            // The reference pawn must not be used after this call, and nothing follows the switch
            // that does.
            if (random() % 6 == 0) board.DeletePawnCompletely(pawn);
            break;
        case 15:
            if (random() % 2) {
                pawn.holster.Add(std::make_unique<Device_Anchor>());
            } else {
                pawn.holster.Add(std::make_unique<Device_Shield>());
            }
            break;
        // The board elements and the end-of-register rules.
        case 16:
        case 17:
            // Speed 2 goes before speed 1, and at each speed the robots are moved before they are
            // turned.
            for (int speed = 2; speed >= 1; --speed) {
                board.MoveBelts(speed);
                board.TurnPawnOnBelt(speed);
            }
            break;
        case 18:
            board.ActivatePushers(static_cast<int>(random() % 5));
            board.TurnPawnOnGears();
            break;
        case 19:
            board.MovePawnOnBoost();
            break;
        case 20:
            board.CheckPointResolution();
            board.ShopResolution();
            break;
        case 21:
            board.ReSpawnKilledPawns();
            break;
    }
}

std::string RobotStates(const Board& board) {
    std::string text;
    // Walks finished and destroyed robots too. These no longer appear in the drawing, so a change
    // to them would go unnoticed if only pictures were compared.
    for (const Pawn* pawn : board.allPawns())
        text += pawn->name + pawn->position.ToString() + pawn->orientation.ToString() +
                std::to_string(pawn->life) + std::to_string(pawn->inGame) +
                std::to_string(pawn->holster.TakeShieldPoints()) + " ";
    return text;
}

TEST(BoardInvariant, RandomSequencesKeepTheRobotMapInStep) {
    test::LogCapture quiet;
    // Each seed plays 80 steps on the board and 4 * 15 on copies, 42000 steps over the 300 seeds.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        // Sizes run from 3 to 5 each way. The strings have to outlive the string_views handed to
        // the picture below.
        const std::vector<std::string> lines =
            RandomPicture(random, 3 + static_cast<int>(random() % 3), 3 + static_cast<int>(random() % 3));
        BoardPicture picture(std::vector<std::string_view>(lines.begin(), lines.end()));
        Board& board = picture.board;
        Wall* laser = picture.AddWallLaser({0, 0}, Vector::forward(), 1 + static_cast<int>(random() % 3));
        const Vector directions[] = {Vector::forward(), Vector::back(), Vector::left(), Vector::right()};
        for (int pusher = 0; pusher < 2; ++pusher) {
            const Vector at(static_cast<int>(random() % static_cast<unsigned>(board.GetTileSizeX())),
                            static_cast<int>(random() % static_cast<unsigned>(board.GetTileSizeZ())));
            // Exactly one of the two flags passed to AddPusher is set.
            const bool even = random() % 2;
            picture.AddPusher(at, directions[random() % 4], even, !even);
        }
        for (const Pawn* pawn : board.playingPawns())
            board.AddBoostToTile(BoostAddOn(pawn->name, pawn->uid, pawn->position, directions[random() % 4],
                                            1 + static_cast<int>(random() % 3)));
        // A failure here comes from the setup, before a rule has run.
        ASSERT_TRUE(MapMatchesRobots(board)) << "seed " << seed;

        for (int step = 0; step < 80; ++step) {
            // True at steps 10, 30, 50 and 70, so each copy starts from a board that has already
            // been played on.
            if (step % 20 == 10) {
                // Play on a copy for a while: the copy keeps its own map sound and the source stays as it
                // was.
                const std::string source = BoardPicture::Draw(board) + RobotStates(board);
                Board copy = board.Copy();
                ASSERT_TRUE(MapMatchesRobots(copy)) << "seed " << seed << " copy";
                for (int inner = 0; inner < 15; ++inner) {
                    // The copy's own first wall shooter is used, as laser belongs to the source
                    // board. The draws come from the shared generator, so the steps played here
                    // also decide what the source does next.
                    RandomStep(random, copy, copy.wallShooters().front());
                    ASSERT_TRUE(MapMatchesRobots(copy)) << "seed " << seed << " copy step " << inner;
                }
                ASSERT_EQ(BoardPicture::Draw(board) + RobotStates(board), source) << "seed " << seed;
            }
            RandomStep(random, board, laser);
            ASSERT_TRUE(MapMatchesRobots(board)) << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace
}  // namespace gs
