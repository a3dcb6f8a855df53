/*
 * Spoils a sound board or deck in one known way and looks for the matching fault text, then plays
 * a whole seeded race through the runner. The first three tests draw the same two-robot board; in
 * the case tables a null fault means the state must pass. The race test needs StartUp before Play
 * and ShutDown at the end, and plays one race twice to compare the outcomes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/GameSettings.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/WeightedDeck.h"
#include "platform/device/DataFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "tools/race/RaceChecks.h"
#include "tools/race/RaceRunner.h"

namespace gs {
namespace {

// Walled all round. The top row is z = 1, so A stands at {0, 1} with the plain tile {1, 1} to its
// right, and B at {0, 0}; the board cases rely on these coordinates.
test::BoardPicture TwoRobots() {
    return test::BoardPicture({
        "+----+----+----+",
        "|s1A^ .    c1  |",
        "+    +    +    +",
        "|s2B^ .    .   |",
        "+----+----+----+",
    });
}

TEST(RaceChecks, BoardFaultsAreFoundInTheRobotMap) {
    struct Case {
        const char* name;
        std::function<void(test::BoardPicture&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"sound", [](test::BoardPicture&) {}, nullptr},
        {"destroyed robot left in the map", [](test::BoardPicture& p) { p.Robot('A').Die(0); },
         "which is destroyed"},
        {"robot missing from its tile",
         [](test::BoardPicture& p) { p.board.SetPawn(p.Robot('B').position, nullptr); },
         "is not on its tile"},
        {"robot on two tiles",
         [](test::BoardPicture& p) {
             p.board.SetPawn({1, 1}, &p.Robot('A'));
         },
         "which does not play there"},
        {"living robot off the board",
         [](test::BoardPicture& p) {
             // The tile is emptied while position still names it. With the two steps swapped, A
             // would stay on its old tile, which could add a second fault and break the count of
             // one below.
             p.board.SetPawn(p.Robot('A').position, nullptr);
             p.Robot('A').position = {-1, 1};
         },
         "is off the board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        test::BoardPicture picture = TwoRobots();
        c.spoil(picture);
        const std::vector<std::string> faults = RaceChecks::CheckBoard(picture.board);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        // Guards front() and shows that one kind of damage yields one fault. A wrong count leaves
        // the whole test, so the remaining cases do not run.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
}

TEST(RaceChecks, DeckFaultsAreCardsHeldTwiceLostOrStillInThePile) {
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    test::BoardPicture picture = TwoRobots();
    struct Case {
        const char* name;
        std::function<void(Player&)> spoil;
        const char* fault;
    };
    // Registers filled from a hand that keeps its cards must pass: a card in both places is not
    // held twice. That case copies the first five cards, so the hand needs at least five.
    const Case cases[] = {
        {"dealt and programmed",
         [](Player& p) { p.cardsInRegister.assign(p.cards.begin(), p.cards.begin() + 5); }, nullptr},
        {"card dropped from the hand", [](Player& p) { p.cards.pop_back(); }, "held by nobody"},
        {"card dealt twice", [](Player& p) { p.cards.push_back(p.cards.front()); }, "hand holds card"},
        {"card in the hand and the pile", [](Player& p) { p.cards.back()->ReturnToDeck(); },
         "still in the deck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player("A", "A", 0, 0, 0xFFFFFFFFu, std::make_unique<WeightedDeck>(), Player::Type::AI);
        // Counted before dealing and kept as a plain number, so nothing done to the cards later
        // can shift it.
        const int deckSize = static_cast<int>(player.deck->all().size());
        player.DrawCards(picture.Robot('A'));
        ASSERT_FALSE(player.cards.empty());
        c.spoil(player);
        const std::vector<std::string> faults = RaceChecks::CheckDeck(player, deckSize);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
        // Checked for the sound case too, where the one card too many in the expected size is all
        // that is wrong.
        EXPECT_FALSE(RaceChecks::CheckDeck(player, deckSize + 1).empty()) << "a deck of another size";
    }
}

TEST(RaceChecks, APlacingIsFullOnlyOnceEveryRobotHasFinished) {
    test::BoardPicture picture = TwoRobots();
    picture.board.FinishPawn(picture.Robot('B'));
    const std::vector<std::string> partial = RaceChecks::CheckPlacing(picture.board);
    ASSERT_FALSE(partial.empty());
    EXPECT_NE(partial.front().find("A has no place"), std::string::npos) << partial.front();
    picture.board.FinishPawn(picture.Robot('A'));
    EXPECT_TRUE(RaceChecks::CheckPlacing(picture.board).empty());
}

TEST(RaceRunner, ASeededRaceLaunchedAsFromTheMenuPlaysToAFullPlacingAndReplaysTheSame) {
    ASSERT_TRUE(RaceRunner::StartUp());
    ASSERT_EQ(DataFolder::Path(), RaceRunner::DataPath()) << "races save in a folder of their own";
    test::LogCapture log;
    RaceRunner::Race race;
    race.course = CourseLayoutNames().front();
    race.seed = 11;
    race.players = 3;
    int reports = 0;
    const RaceRunner::Result result = RaceRunner::Play(race, [&](const RaceRunner::Result&) { ++reports; });

    EXPECT_TRUE(result.finished);
    for (const std::string& fault : result.faults) ADD_FAILURE() << fault;
    ASSERT_EQ(result.standings.size(), 3u);
    for (size_t i = 0; i < result.standings.size(); ++i)
        EXPECT_EQ(result.standings[i].place, static_cast<int>(i) + 1);
    EXPECT_EQ(result.standings.front().checkpoints, result.checkpoints)
        << "the winner reached every checkpoint";
    // A race of eight rounds, say, must give seven reports: the round that ends it brings none.
    EXPECT_EQ(reports, result.rounds - 1) << "one report per round played before the last";

    // Same course, seed and players but no report callback, so a match also shows that reporting
    // does not influence the race.
    const RaceRunner::Result again = RaceRunner::Play(race);
    EXPECT_EQ(again.rounds, result.rounds);
    ASSERT_EQ(again.standings.size(), result.standings.size());
    for (size_t i = 0; i < again.standings.size(); ++i)
        EXPECT_EQ(again.standings[i].name, result.standings[i].name);
    RaceRunner::ShutDown();
}

}  // namespace
}  // namespace gs
