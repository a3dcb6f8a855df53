/*
 * Plays one fixed five-register round on two courses at three animation speeds and requires the
 * same robot states each time, with every robot model standing where its logical pawn stands. Each
 * run builds a new fixture and course and seeds the shared generators before the board is built
 * and again before the round, which leaves the speed as the intended difference. The board moves
 * into the play manager for the round, while the course object stays alive with the binding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/PawnGraphics.h"
#include "view/SceneBoardBinding.h"

namespace gs {
namespace {

// A course built in the scene from the board templates and bound to its
// logical board, with four robot models from the templates, as a play scene has it.
struct BoundCourse {
    std::unique_ptr<BoardConfig> layout;
    SceneBoardBinding binding;
    std::unique_ptr<Board> board;

    // The binding points at the fixture's runtime, so the fixture must outlive the course. Either
    // early return leaves `board` null, which the test has to check before use.
    BoundCourse(test::RoundFixture& fixture, const std::string& layoutName) : binding(&fixture.runtime) {
        BoardScenes::BuildSharedBoard(fixture.runtime);
        layout = CreateLayout(layoutName);
        if (!layout || !BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false)) return;
        Utility::SeedSharedGenerators(3, 5);
        BoardConstruction construction(&binding);
        board = construction.ConfigureBoard(*layout);
        if (!board) return;
        for (int i = 0; i < 4; ++i)
            construction.SpawnPawn(*board, "Robot " + std::to_string(i), "uid" + std::to_string(i), i % 2,
                                   0xFF2040C0u);
    }
};

TEST(RoundEngineScene, BoundCourseRoundEndsOnTheSameBoardAtEverySpeed) {
    const Settings::AnimationSpeed speeds[] = {Settings::AnimationSpeed::NORMAL,
                                               Settings::AnimationSpeed::FAST, Settings::AnimationSpeed::OFF};
    // Courses with pushers, gears, belts and an antenna among them.
    for (const std::string& layoutName : {CourseLayoutNames()[0], CourseLayoutNames()[5]}) {
        std::string reference;
        for (Settings::AnimationSpeed speed : speeds) {
            SCOPED_TRACE(layoutName + " at speed " + std::to_string(static_cast<int>(speed)));
            test::LogCapture log;
            test::RoundFixture fixture;
            GameSettings::Get().animationSpeed = speed;
            BoundCourse course(fixture, layoutName);
            ASSERT_TRUE(course.board);
            ASSERT_EQ(course.board->playingPawns().size(), 4u);
            for (const Pawn* pawn : course.board->playingPawns()) ASSERT_NE(pawn->graphics, nullptr);
            fixture.runtime.Step();

            const char* cards[] = {"Forward2", "RTurn", "Forward", "Forward3",
                                   "LTurn",    "Back",  "Forward", "UTurn"};
            // The card index is (3 * register + robot) % 8. Register 0 deals Forward2, RTurn,
            // Forward, Forward3 to robots 0 to 3; register 4 starts at 12 % 8 = 4 and deals LTurn,
            // Back, Forward, UTurn.
            PlayManager::Program program(5);
            for (int r = 0; r < 5; ++r)
                for (int i = 0; i < 4; ++i)
                    program[r].emplace_back("uid" + std::to_string(i), fixture.Card(cards[(3 * r + i) % 8]));
            fixture.playManager->mainBoard = std::move(course.board);
            // `course.board` is null after the move, so the rest of the test reaches the board
            // through the manager.
            Board& board = *fixture.playManager->mainBoard;
            Utility::SeedSharedGenerators(9, 9);
            ASSERT_GE(fixture.RunRound(program, board), 0);

            const std::string states = test::RobotStates(board);
            // The first speed, NORMAL, supplies the reference; the comparison tells something only
            // for the two speeds after it.
            if (reference.empty()) reference = states;
            EXPECT_EQ(states, reference);
            EXPECT_FALSE(log.Contains("does not align with graphics"));
            for (const Pawn* pawn : board.playingPawns()) {
                ASSERT_TRUE(pawn->IsAlive()) << pawn->uid;
                EXPECT_TRUE(pawn->graphics->Object().ActiveSelf()) << pawn->uid;
                EXPECT_EQ(Vector(pawn->graphics->Object().Position()), pawn->position) << pawn->uid;
                // A quaternion and its negation describe the same rotation, so a dot product of 1
                // or -1 counts as a match.
                EXPECT_NEAR(
                    std::abs(glm::dot(pawn->graphics->Object().Rotation(), pawn->orientation.AsRotationY())),
                    1.0f, 1e-5f)
                    << pawn->uid;
            }
        }
    }
}

}  // namespace
}  // namespace gs
