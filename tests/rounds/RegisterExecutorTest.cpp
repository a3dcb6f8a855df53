/*
 * Runs registers and whole rounds through a RoundFixture and compares the robots afterwards with
 * what the rules demand. Small boards are drawn as text lines, turned into a BoardPicture and run
 * with a program of (robot uid, card) pairs per register; the larger rounds use a real course with
 * four robots. The frame count that comes back must not be negative before a test trusts the
 * board. GameManager switches, GameSettings and the shared generators are global, so the tests set
 * them explicitly where the outcome depends on them, and CheckpointRule puts the switches back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// A card that notes, when played, its label and the robot that played it.
class RecordingCard : public Instruction {
public:
    // The label becomes the instruction's name, which Play reads back.
    RecordingCard(std::string label, std::vector<std::string>* played)
        : Instruction(std::move(label), outsideDeckId, nullptr), played(played) {}
    // Adds an entry such as "a:A" for label a and robot A. It leaves the board and the pawn alone,
    // so the distances drawn in the picture hold for the whole register.
    bool Play(Board&, Pawn& pawn) override {
        played->push_back(name + ":" + pawn.uid);
        return true;
    }
    std::string_view GetCardSymbol() const override { return "DummyPrefab"; }

private:
    // Not owned: the test's vector must outlive the last Play of the card.
    std::vector<std::string>* played;
};

// The rules switch of the checkpoints, set for one test.
class CheckpointRule {
public:
    // The switches are saved before they are changed, and only checkpointTouch differs in the copy
    // that is set, so the other rules stay as they were.
    explicit CheckpointRule(GameManager::CheckpointTouch touch) : saved(GameManager::switches()) {
        GameManager::Switches switches = saved;
        switches.checkpointTouch = touch;
        GameManager::SetSwitches(switches);
    }
    // Runs also when a failed ASSERT leaves the test early, so the rule does not leak into the
    // next test.
    ~CheckpointRule() { GameManager::SetSwitches(saved); }

private:
    GameManager::Switches saved;
};

// One tile line of a picture: each cell is a tile code and a robot ("b>A^"), no walls between.
std::string Row(const std::vector<std::string>& cells) {
    // Cells must be four characters wide. With the space in front they make the five characters of
    // a "+----" column, and the last space stands under the closing "+": two cells give 11
    // characters, as many as Walls(2).
    std::string line;
    for (const std::string& cell : cells) line += " " + cell;
    return line + " ";
}
// A wall line along every column, and one without walls.
std::string Walls(int columns) {
    // Walls(2) gives "+----+----+".
    std::string line;
    for (int i = 0; i < columns; ++i) line += "+----";
    return line + "+";
}
// Open(2) gives "+    +    +", as wide as Walls(2), so both can be mixed in one picture.
std::string Open(int columns) {
    std::string line;
    for (int i = 0; i < columns; ++i) line += "+    ";
    return line + "+";
}
// A board from picture lines that the test builds.
std::unique_ptr<BoardPicture> Picture(const std::vector<std::string>& lines) {
    // The views borrow their characters from the strings in lines, which callers often pass as
    // temporaries, so they hold only while the picture is being built.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return std::make_unique<BoardPicture>(views);
}

// Each robot's card is listed in one order and expected in another. In the first case the antenna
// is at x = 0 with C, A and B at 1, 2 and 3, so the program order A, B, C is played as C, A, B. In
// the second, A is one tile from the antenna, while B is two across and one up.
TEST(RegisterExecutor, CardsPlayInAntennaPriorityOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        // (robot uid, card label) in program order.
        std::vector<std::pair<std::string, std::string>> program;
        // Expected entries in the form that RecordingCard writes, "label:uid".
        std::vector<std::string> played;
    };
    const std::vector<Case> cases = {
        {"nearest to the antenna first, whatever the program order",
         {Walls(4), Row({"a   ", ". C^", ". A^", ". B^"}), Walls(4)},
         {{"A", "a"}, {"B", "b"}, {"C", "c"}},
         {"c:C", "a:A", "b:B"}},
        {"distance counts both axes",
         {Walls(3), Row({".   ", ".   ", ". B^"}), Open(3), Row({"a   ", ".   ", ".   "}), Open(3),
          Row({". A^", ".   ", ".   "}), Walls(3)},
         {{"B", "b"}, {"A", "a"}},
         {"a:A", "b:B"}},
        {"only a robot's first card of the register plays; robots not on the board never play",
         {Walls(3), Row({"a   ", ". A^", ". B^"}), Walls(3)},
         {{"B", "b1"}, {"Z", "z"}, {"A", "a"}, {"B", "b2"}},
         {"a:A", "b1:B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        auto picture = Picture(c.picture);
        // The cards write into this vector through a pointer, so it is new for each case and
        // declared ahead of them.
        std::vector<std::string> played;
        // Owns the cards. The program below holds plain pointers to them, so they must live until
        // the round is over.
        std::vector<std::unique_ptr<RecordingCard>> cards;
        PlayManager::Program program(1);
        for (const auto& [uid, label] : c.program) {
            cards.push_back(std::make_unique<RecordingCard>(label, &played));
            program[0].emplace_back(uid, cards.back().get());
        }
        ASSERT_GE(fixture.RunRound(program, picture->board, 1), 0);
        EXPECT_EQ(played, c.played);
    }
}

TEST(RegisterExecutor, PoweredDownRobotTakesNoPart) {
    RoundFixture fixture;
    auto picture = Picture({Walls(3), Row({"a   ", ". A^", ".   "}), Walls(3)});
    picture->Robot('A').PowerDown();
    ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Repair"}}}), picture->board, 1), 0);
    EXPECT_EQ(picture->Robot('A').position, Vector(1, 0));
    // Powered-down robots power up after the round.
    EXPECT_FALSE(picture->Robot('A').isPoweredDown);
}

// A at (1, 0) is nearer to the antenna than B at (2, 0), so its Forward runs first and pushes B
// into the pit at (3, 0). B's card is then dropped, although it comes first in the program.
TEST(RegisterExecutor, RobotPushedIntoAPitEarlierInTheRegisterIsSkippedAndTheKillCredited) {
    {
        RoundFixture fixture;
        auto picture = Picture({Walls(4), Row({"a   ", ". A>", ". B^", "o   "}), Walls(4)});
        std::vector<std::string> played;
        RecordingCard late("late", &played);
        PlayManager::Program program(1);
        program[0].emplace_back("B", &late);
        program[0].emplace_back("A", fixture.Card("Forward"));
        ASSERT_GE(fixture.RunRound(program, picture->board, 1), 0);
        EXPECT_TRUE(played.empty());
        EXPECT_EQ(picture->Robot('B').deaths, 1);
        EXPECT_EQ(picture->Robot('A').kills, 1);
    }
    // A robot that drives itself into a pit earns nothing.
    RoundFixture fixture;
    // Without B in between, Forward takes A from (1, 0) straight into the pit at (2, 0). The death
    // counts, but there is no one to credit.
    auto alone = Picture({Walls(3), Row({"a   ", ". A>", "o   "}), Walls(3)});
    ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Forward"}}}), alone->board, 1), 0);
    EXPECT_EQ(alone->Robot('A').deaths, 1);
    EXPECT_EQ(alone->Robot('A').kills, 0);
}

TEST(RegisterExecutor, DestroyedRobotsRespawnAfterTheRoundInTheOrderOfDestruction) {
    RoundFixture fixture;
    auto picture = Picture({Walls(4), Row({". A>", "o   ", ". B<", ".   "}), Walls(4)});
    // These references stay good through destruction and respawn, because the round brings back
    // the same Pawn objects.
    Pawn& a = picture->Robot('A');
    Pawn& b = picture->Robot('B');
    // Both call the same tile home: the first destroyed takes it, the second the nearest free one.
    a.SetHomePosition(Vector(3, 0));
    b.SetHomePosition(Vector(3, 0));
    // The models must exist before the round, since the checks at the end read their active state
    // and position.
    fixture.AddModels(picture->board);
    ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Forward"}, {"B", "Forward"}}}), picture->board, 1),
              0);
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_EQ(a.position, Vector(3, 0));
    // On a one-row board, (2, 0) is the only neighbour of (3, 0). It was B's own start and is
    // empty once B has fallen into the pit at (1, 0).
    EXPECT_EQ(b.position, Vector(2, 0));
    for (const Pawn* pawn : {&a, &b}) {
        EXPECT_TRUE(pawn->graphics->Object().ActiveSelf());
        EXPECT_EQ(Vector(pawn->graphics->Object().Position()), pawn->position);
    }
}

// Each board is laid out so that a wrong order of two elements would end in another pose, life or
// checkpoint count. The Dummy card keeps the robot in place, so that only the board moves it.
TEST(RegisterExecutor, BoardElementsActInTheirPlaceOfTheSequence) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        // Card of robot A for the one register.
        const char* card;
        // Adds the pushers and wall lasers, which these cases do not draw in their picture lines.
        std::function<void(BoardPicture&)> setup;
        Vector position;
        Vector heading;
        int lifeLost;
        // Value of NextCptIndex after the round: 1 means that checkpoint 1 was touched and 2 is
        // next.
        int checkpoints;
    };
    // The loop calls setup for every case, and calling an empty std::function would throw, so
    // cases without extras pass this one.
    const auto none = [](BoardPicture&) {};
    // Traces: in the first case Forward puts A on (1, 0), and the two belt passes carry it to 2
    // and then 3; belts before the card would leave it at 1. In the second, one pass takes A from
    // 0 to 1, where a further pass would carry it on to 2. In the third, the belt brings A onto
    // the gear, which turns it from forward to right; a gear acting first would find it empty. The
    // bottom row is y = 0, so a pusher facing back takes A from (1, 1) to (1, 0).
    const std::vector<Case> cases = {
        {"the card before the belts; express belts move in both passes",
         {Walls(5), Row({". A>", "B>  ", "B>  ", ".   ", ".   "}), Walls(5)},
         "Forward",
         none,
         Vector(3, 0),
         Vector::right(),
         0,
         0},
        {"normal belts move in the second pass only",
         {Walls(3), Row({"b>A^", "b>  ", ".   "}), Walls(3)},
         "Dummy",
         none,
         Vector(1, 0),
         Vector::forward(),
         0,
         0},
        {"belts before gears",
         {Walls(3), Row({"B>A^", "gr  ", ".   "}), Walls(3)},
         "Dummy",
         none,
         Vector(1, 0),
         Vector::right(),
         0,
         0},
        {"belts before pushers",
         {Walls(3), Row({"b>A^", ".   ", ".   "}), Open(3), Row({".   ", ".   ", ".   "}), Walls(3)},
         "Dummy",
         [](BoardPicture& p) { p.AddPusher(Vector(1, 1), Vector::back(), false, true); },
         Vector(1, 0),
         Vector::forward(),
         0,
         0},
        {"pushers before gears",
         {Walls(3), Row({".   ", ". A^", ".   "}), Open(3), Row({".   ", "gr  ", ".   "}), Walls(3)},
         "Dummy",
         [](BoardPicture& p) { p.AddPusher(Vector(1, 1), Vector::back(), false, true); },
         Vector(1, 0),
         Vector::right(),
         0,
         0},
        {"wall lasers after the belts",
         {Walls(3), Row({"b>A^", ".   ", ".   "}), Open(3), Row({".   ", ".   ", ".   "}), Walls(3)},
         "Dummy",
         [](BoardPicture& p) { p.AddWallLaser(Vector(1, 1), Vector::back(), 1); },
         Vector(1, 1),
         Vector::forward(),
         1,
         0},
        {"checkpoints after the board has moved the robot",
         {Walls(3), Row({"b>A^", "c1  ", "c2  "}), Walls(3)},
         "Dummy",
         none,
         Vector(1, 0),
         Vector::forward(),
         0,
         1},
    };
    // Set around the whole loop, so the checkpoint case does not depend on what the switches held
    // before.
    CheckpointRule rule(GameManager::CheckpointTouch::REGISTER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundFixture fixture;
        auto picture = Picture(c.picture);
        c.setup(*picture);
        // Read before the round, so lifeLost is a difference and does not depend on the life a
        // robot starts with.
        const int startLife = picture->Robot('A').life;
        ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", c.card}}}), picture->board, 1), 0);
        const Pawn& robot = picture->Robot('A');
        EXPECT_EQ(robot.position, c.position);
        EXPECT_EQ(robot.orientation, c.heading);
        EXPECT_EQ(startLife - robot.life, c.lifeLost);
        EXPECT_EQ(robot.NextCptIndex(), c.checkpoints);
    }
}

// The index counts from zero and the pushers count from one: index 0 is register 1, an odd one. So
// the odd pusher acts at indices 0, 2 and 4, and the even one at 1 and 3.
TEST(RegisterExecutor, OddPushersActAtEvenIndicesAndEvenPushersAtOddOnes) {
    struct Case {
        int registerIndex;
        bool oddPusherActs;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registerIndex);
        RoundFixture fixture;
        // Each robot has a column and a pusher to itself; a push takes it from y = 1 to y = 0.
        auto picture = Picture({Walls(2), Row({". A^", ". B^"}), Open(2), Row({".   ", ".   "}), Walls(2)});
        // The last two arguments are the even and the odd flag, so this pusher acts in odd
        // registers only and the next one in even registers only.
        picture->AddPusher(Vector(0, 1), Vector::back(), false, true);
        picture->AddPusher(Vector(1, 1), Vector::back(), true, false);
        // Starting at this phase with a limit of index + 1 runs exactly one register. The program
        // can be empty, because the board acts without cards.
        fixture.playManager->phase = c.registerIndex;
        ASSERT_GE(fixture.RunRound({}, picture->board, c.registerIndex + 1), 0);
        EXPECT_EQ(picture->Robot('A').position, Vector(0, c.oddPusherActs ? 0 : 1));
        EXPECT_EQ(picture->Robot('B').position, Vector(1, c.oddPusherActs ? 1 : 0));
    }
}

// A goes from (0, 0) over checkpoint 1 at (1, 0) to the plain tile (2, 0). REGISTER counts the
// stop at the end of the first register, while TURN looks only at where the robot ends up, so the
// index stays 0.
TEST(RegisterExecutor, CheckpointRuleSwitchDecidesWhenCheckpointsAreTouched) {
    struct Case {
        GameManager::CheckpointTouch touch;
        int checkpoints;
    };
    // A drives over checkpoint 1 in the first register and off it in the second.
    const Case cases[] = {{GameManager::CheckpointTouch::REGISTER, 1},
                          {GameManager::CheckpointTouch::TURN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.touch));
        // Lives for one pass of the loop, so the old switches are back before the next pass saves
        // them.
        CheckpointRule rule(c.touch);
        RoundFixture fixture;
        auto picture = Picture({Walls(4), Row({". A>", "c1  ", ".   ", "c2  "}), Walls(4)});
        ASSERT_GE(
            fixture.RunRound(fixture.Program({{{"A", "Forward"}}, {{"A", "Forward"}}}), picture->board, 2),
            0);
        EXPECT_EQ(picture->Robot('A').position, Vector(2, 0));
        EXPECT_EQ(picture->Robot('A').NextCptIndex(), c.checkpoints);
    }
}

// A course with four robots and a fixed program, run headless.
struct CourseRound {
    // Declared ahead of board and therefore destroyed after it. It also stays alive here when a
    // test moves board out.
    std::unique_ptr<BoardConfig> layout;
    std::unique_ptr<Board> board;
    PlayManager::Program program;

    // Builds the course, puts uid0 to uid3 on it and deals the cards. The fixture supplies the
    // cards, so it must exist first.
    explicit CourseRound(RoundFixture& fixture) {
        layout = CreateLayout(CourseLayoutNames().front());
        BoardConstruction construction;
        board = construction.ConfigureBoard(*layout);
        for (int i = 0; i < 4; ++i)
            construction.SpawnPawn(*board, "Robot " + std::to_string(i), "uid" + std::to_string(i), 0,
                                   0xFF0000FFu);
        const char* cards[] = {"Forward", "Forward2", "RTurn", "Forward3",
                               "Back",    "LTurn",    "UTurn", "Forward"};
        program.resize(5);
        // Robot i starts 2 * i cards into the list and moves on by one per register, wrapping
        // after eight. Register 0 deals Forward, RTurn, Back and UTurn, and robot 3 gets card (4 +
        // 6) % 8 = 2, RTurn, in the last register.
        for (int r = 0; r < 5; ++r)
            for (int i = 0; i < 4; ++i)
                program[r].emplace_back("uid" + std::to_string(i), fixture.Card(cards[(r + 2 * i) % 8]));
    }
};

// Speed may change how many frames a round takes, but not where it ends: the first run's state is
// the reference for the others.
TEST(RoundEngine, CourseRoundEndsOnTheSameBoardAtEverySpeed) {
    struct Run {
        const char* what;
        Settings::AnimationSpeed speed;
        bool fastForward;
    };
    const Run runs[] = {
        {"normal", Settings::AnimationSpeed::NORMAL, false},
        {"fast", Settings::AnimationSpeed::FAST, false},
        {"off", Settings::AnimationSpeed::OFF, false},
        {"fast-forward pressed in the first register", Settings::AnimationSpeed::NORMAL, true}};
    std::string reference;
    // Frame counts in the order of runs; the comparisons after the loop rely on that order.
    std::vector<int> frames;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        // Created before the fixture, so it also catches what is logged while the fixture and the
        // course are set up.
        test::LogCapture log;
        RoundFixture fixture;
        GameSettings::Get().animationSpeed = run.speed;
        // Seeded anew before the course is built, so that construction and round draw the same
        // random numbers in every run.
        Utility::SeedSharedGenerators(7, 11);
        CourseRound course(fixture);
        ASSERT_TRUE(course.board);
        ASSERT_EQ(course.board->playingPawns().size(), 4u);
        fixture.AddModels(*course.board);
        // Only the ownership moves: the Board stays at its address with its models, but
        // course.board is now null, so the reference below is taken from the manager.
        fixture.playManager->mainBoard = std::move(course.board);
        Board& board = *fixture.playManager->mainBoard;

        RoutineHandle round = fixture.StartRound(course.program, board);
        if (run.fastForward) {
            // A few frames in, the first register is still running when the button is pressed.
            fixture.runtime.Run(3);
            fixture.playManager->ManualControl_FastForward();
        }
        const int taken = fixture.RunUntilDone(round);
        ASSERT_GE(taken, 0);
        frames.push_back(taken);

        const std::string states = test::RobotStates(board);
        if (reference.empty()) reference = states;
        EXPECT_EQ(states, reference);
        // Every move ended on its robot's pose: the register checks found nothing out of line.
        EXPECT_FALSE(log.Contains("does not align with graphics"));
        EXPECT_FALSE(log.Contains("pawns but"));
        for (const Pawn* pawn : board.playingPawns())
            if (pawn->IsAlive()) {
                EXPECT_EQ(Vector(pawn->graphics->Object().Position()), pawn->position);
            }
        // The fast-forward run expects NORMAL here too: the button must not outlast its round.
        EXPECT_EQ(fixture.playManager->playSpeed(), run.speed);
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_GT(frames[0], frames[1]);  // normal takes longer than fast
    EXPECT_GT(frames[1], frames[2]);  // fast takes longer than off
    EXPECT_GT(frames[0], frames[3]);  // fast-forward shortens the round
    // At OFF a register costs a few frames for its waits, nothing for animation time.
    EXPECT_LT(frames[2], 5 * 60);
}

TEST(RoundEngine, StopEndsTheRoundAfterTheRegisterInProgressAndResetsTheModels) {
    test::LogCapture log;
    RoundFixture fixture;
    GameSettings::Get().animationSpeed = Settings::AnimationSpeed::NORMAL;
    CourseRound course(fixture);
    ASSERT_TRUE(course.board);
    // The same round on a copy, without graphics, for two registers only.
    Board expected = course.board->Copy();
    // Done after the copy was taken, so that only the live board has models.
    fixture.AddModels(*course.board);
    fixture.playManager->mainBoard = std::move(course.board);
    Board& board = *fixture.playManager->mainBoard;

    RoutineHandle round = fixture.StartRound(course.program, board);
    // Steps until the second register is running. The cap on the frames keeps a stuck round from
    // hanging the test.
    for (int i = 0; i < 100000 && fixture.playManager->phase < 1; ++i) fixture.runtime.Step();
    ASSERT_EQ(fixture.playManager->phase, 1);
    fixture.playManager->ManualControl_Stop();
    EXPECT_TRUE(log.Contains("Manual input: Press registered: STOP"));
    ASSERT_GE(fixture.RunUntilDone(round), 0);
    // The phase does not go on to 2, so exactly registers 0 and 1 were played; the copy below runs
    // with a limit of 2 for that reason.
    EXPECT_EQ(fixture.playManager->phase, 1);
    // The press is used up, so it cannot stop a later round.
    EXPECT_EQ(fixture.playManager->manualControlInput, PlayManager::ManualControlInput::NONE);

    for (const Pawn* pawn : board.playingPawns()) {
        EXPECT_TRUE(pawn->graphics->Object().ActiveSelf()) << pawn->uid;
        EXPECT_EQ(Vector(pawn->graphics->Object().Position()), pawn->position) << pawn->uid;
    }

    // The same two registers on the copy, with no models, agree.
    fixture.playManager->phase = 0;
    // The speed is free to differ from the live round, since it does not affect the final board.
    GameSettings::Get().animationSpeed = Settings::AnimationSpeed::OFF;
    ASSERT_GE(fixture.RunRound(course.program, expected, 2), 0);
    EXPECT_EQ(test::RobotStates(board), test::RobotStates(expected));
}

// No round runs here: the manager scrolls the belt materials in its ordinary frames.
TEST(RoundEngine, ExpressBeltsScrollTwiceAsFastAsNormalBelts) {
    RoundFixture fixture;
    auto normal = std::make_shared<Material>(Shader::Standard());
    auto express = std::make_shared<Material>(Shader::Standard());
    fixture.playManager->sharedBeltRubber1 = normal;
    fixture.playManager->sharedBeltRubber2 = express;
    fixture.runtime.Run(16);  // one second
    const glm::vec2 slow = normal->GetTextureOffset("_MainTex");
    const glm::vec2 fast = express->GetTextureOffset("_MainTex");
    // Without this check, two belts standing still would pass the next one, as twice zero is zero.
    EXPECT_NE(slow.y, 0.0f);
    EXPECT_NEAR(fast.y, 2.0f * slow.y, 1e-5f);
    EXPECT_EQ(slow.x, 0.0f);

    // Low-quality graphics keep the belts still.
    GameSettings::Get().lowQualityGraphics = true;
    fixture.runtime.Run(16);
    // Put back before the check, because the settings are one shared instance and would carry over
    // to other tests.
    GameSettings::Get().lowQualityGraphics = false;
    EXPECT_EQ(express->GetTextureOffset("_MainTex"), fast);
}

TEST(RoundEngine, FirstPlayManagerOfASceneStaysTheOnlyOne) {
    RoundFixture fixture;
    EXPECT_EQ(PlayManager::instance(), fixture.playManager);
    SceneObject& second = fixture.runtime.CreateObject("SecondPlayManager");
    second.AddComponent<PlayManager>();
    // After this step the second object is gone and the reference to it is dead, so the test looks
    // it up by name.
    fixture.runtime.Step();
    EXPECT_EQ(fixture.runtime.FindObject("SecondPlayManager"), nullptr);
    EXPECT_EQ(PlayManager::instance(), fixture.playManager);
}

TEST(RoundEngine, WaitForAnimationsTakesOneFrameForAnEmptyList) {
    RoundFixture fixture;
    BoardPicture picture({"+----+", " . A^ ", "+----+"});
    PlayManager::AnimationList animations;
    RoutineHandle wait =
        fixture.playManager->StartRoutine(fixture.playManager->WaitForAnimations(picture.board, animations));
    // Even with nothing to wait for, the routine yields once, so the count is 1 and not 0.
    EXPECT_EQ(fixture.RunUntilDone(wait), 1);
}

}  // namespace
}  // namespace gs
