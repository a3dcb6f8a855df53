/*
 * Runs one board element at a time on small drawn boards and checks where the robots end up and
 * what the step reports back. Pushers, gears and boosts are set up through the picture or the
 * board and then activated by a single board call. Consumables go through two stages, first laid
 * by a robot or set on a tile, then activated for a robot standing there. Two small consumable
 * kinds defined here leave their mark on the robot, so the tests can tell that an activation took
 * place. Positions count from the bottom left, so the lowest drawn row is y = 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Consumables.h"
#include "model/Equipment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

TEST(Pushers, ActOnTheRegistersOfTheirParity) {
    // An odd pusher at A, an even one at B, an odd one on an empty tile (the walls drawn are theirs).
    const std::vector<std::string_view> before = {
        "+    +    +    +", "|. B^ .    .   |", "+    +    +    +", "|. A^ .    .", "+    +    +    +",
    };
    const std::vector<std::string_view> oddPushed = {
        "+    +    +    +", "|. B^ .    .   |", "+    +    +    +", "|.    . A^ .", "+    +    +    +",
    };
    const std::vector<std::string_view> evenPushed = {
        "+    +    +    +", "|.    . B^ .   |", "+    +    +    +", "|. A^ .    .", "+    +    +    +",
    };
    // A push changes the board, so every register starts from a newly drawn one.
    for (int registerIndex = 0; registerIndex < 5; ++registerIndex) {
        BoardPicture picture(before);
        Wall* odd = picture.AddPusher({0, 0}, Vector::right(), false, true);
        Wall* even = picture.AddPusher({0, 1}, Vector::right(), true, false);
        Wall* idle = picture.AddPusher({2, 1}, Vector::left(), false, true);
        const Board::ActivePushers& result = picture.board.ActivatePushers(registerIndex);
        // Indexes count from 0 while registers count from 1: index 0 is register 1, so indexes 0,
        // 2 and 4 are the odd registers.
        const bool oddRegister = registerIndex % 2 == 0;
        EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text(oddRegister ? oddPushed : evenPushed))
            << "register index " << registerIndex;
        EXPECT_EQ(result.pawnPush, std::vector<Wall*>{oddRegister ? odd : even}) << registerIndex;
        // Only the odd pusher at (2, 1) faces an empty tile. In even registers it rests, and the
        // even pusher has B on its tile, so the list is empty.
        EXPECT_EQ(result.emptyPush, oddRegister ? std::vector<Wall*>{idle} : std::vector<Wall*>{})
            << registerIndex;
    }
}

TEST(Pushers, BlockedPushesChainsAndEmptiedTiles) {
    // Against a wall: nothing moves and the pusher is in neither list.
    BoardPicture walled({"+    +    +", " . A^|.", "+    +    +"});
    // The wall stands between (0, 0) and (1, 0), right in the path of this push.
    walled.AddPusher({0, 0}, Vector::right(), false, true);
    const Board::ActivePushers& blocked = walled.board.ActivatePushers(0);
    EXPECT_TRUE(blocked.pawnPush.empty());
    EXPECT_TRUE(blocked.emptyPush.empty());
    EXPECT_EQ(walled.Robot('A').position, Vector(0, 0));

    // A pushed robot pushes the line ahead; the front one goes over the edge.
    BoardPicture chain({"+    +    +", " . A^ . B^", "+    +    +"});
    // The board is two tiles wide: A moves from x = 0 to 1 and B from 1 to 2, which is off the
    // board.
    Wall* pusher = chain.AddPusher({0, 0}, Vector::right(), true, false);
    // Index 3 is register 4, so the even pusher acts.
    EXPECT_EQ(chain.board.ActivatePushers(3).pawnPush, std::vector<Wall*>{pusher});
    EXPECT_EQ(chain.Robot('A').position, Vector(1, 0));
    EXPECT_FALSE(chain.Robot('B').IsAlive());

    // Two pushers of one register on one tile: the first pushes the robot away, the
    // second finds its tile empty and pushes nothing.
    BoardPicture twice({
        "+    +    +",
        " .    .",
        "+    +    +",
        " . A^ .",
        "+    +    +",
    });
    // The order of adding matters here, as the pusher added first is expected to act first. The
    // other way round, A would go up to (0, 1) and the two lists would swap.
    Wall* first = twice.AddPusher({0, 0}, Vector::right(), false, true);
    Wall* second = twice.AddPusher({0, 0}, Vector::forward(), false, true);
    // Index 4 is register 5, an odd one, so both pushers are due.
    const Board::ActivePushers& result = twice.board.ActivatePushers(4);
    EXPECT_EQ(result.pawnPush, std::vector<Wall*>{first});
    EXPECT_EQ(result.emptyPush, std::vector<Wall*>{second});
    EXPECT_EQ(twice.Robot('A').position, Vector(1, 0));
}

TEST(Gears, TurnTheRobotsOnThem) {
    // A stands on a left gear and turns from up to left, B on a right gear turns from right to
    // down, and C on a plain tile keeps its direction.
    BoardPicture picture({"+    +    +    +", " glA^ grB> . C^", "+    +    +    +"});
    picture.board.TurnPawnOnGears();
    EXPECT_EQ(BoardPicture::Draw(picture.board),
              BoardPicture::Text({"+    +    +    +", " glA< grBv . C^", "+    +    +    +"}));
}

TEST(Boosts, DriveOnlyTheirOwner) {
    // The used flag is kept apart from endsAt because a boost can count as used without moving its
    // robot, as in the case against a wall. The last number of a boost is how many tiles it drives
    // at most: 2 takes A from x = 0 to x = 2, while 3 still ends in the pit at x = 2.
    struct Case {
        const char* what;
        std::string_view row;
        BoostAddOn boost;
        bool active;
        bool used;
        Vector endsAt;
        bool alive;
    } cases[] = {
        {"two tiles ahead",
         " s1A> .    .    .",
         {"A", "A", {0, 0}, Vector::right(), 2},
         true,
         true,
         {2, 0},
         true},
        {"into a pit and no further",
         " s1A> .    o    .",
         {"A", "A", {0, 0}, Vector::right(), 3},
         true,
         true,
         {2, 0},
         false},
        {"against a wall: used, going nowhere",
         " s1A>|.",
         {"A", "A", {0, 0}, Vector::right(), 2},
         true,
         true,
         {0, 0},
         true},
        {"another player's boost",
         " s1A> .    .",
         {"B", "B", {0, 0}, Vector::right(), 2},
         true,
         false,
         {0, 0},
         true},
        {"a boost elsewhere",
         " s1A> .    .",
         {"A", "A", {1, 0}, Vector::right(), 1},
         true,
         false,
         {0, 0},
         true},
        {"a boost of absurd speed stops at the wall",
         " s1A> .   |.",
         {"A", "A", {0, 0}, Vector::right(), 2000000000},
         true,
         true,
         {1, 0},
         true},
        {"an inactive boost",
         " s1A> .    .",
         {"A", "A", {0, 0}, Vector::right(), 2},
         false,
         false,
         {0, 0},
         true},
    };
    for (const auto& c : cases) {
        BoardPicture picture({"+    +    +    +    +", c.row, "+    +    +    +    +"});
        BoostAddOn boost = c.boost;
        // The braced boosts in the table do not set this flag, so each case sets it here, before
        // the boost goes onto the board.
        boost.active = c.active;
        picture.board.AddBoostToTile(boost);
        const std::vector<const BoostAddOn*> used = picture.board.MovePawnOnBoost();
        // A boost that is inactive, belongs to another player or lies on another tile must be
        // missing from the list, not merely leave the robot in place.
        EXPECT_EQ(used.size(), c.used ? 1u : 0u) << c.what;
        EXPECT_EQ(picture.Robot('A').position, c.endsAt) << c.what;
        EXPECT_EQ(picture.Robot('A').IsAlive(), c.alive) << c.what;
    }
}

// A consumable kind of the tests' own that counts the robots ending a register on it.
class Counter : public Consumable {
public:
    Counter() : Consumable("Counter", "counts robots") {}
    // Copying as Counter keeps the concrete type, so a copy made through the base class still
    // counts.
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Counter>(*this); }
    std::string_view GetCardSymbol() const override { return "DummyPrefab"; }
    bool Play(Board&, Pawn&) override { return false; }
    // Activate is const and the item may be shared, so the count is kept on the robot. This
    // borrows the kills field, which starts at 0 in these tests.
    void Activate(Board&, Pawn& pawn) const override { ++pawn.kills; }
};

// One that takes itself off the board when it acts, as a mine does.
class SelfRemoving : public Consumable {
public:
    SelfRemoving() : Consumable("SelfRemoving", "goes off once") {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<SelfRemoving>(*this); }
    std::string_view GetCardSymbol() const override { return "DummyPrefab"; }
    bool Play(Board&, Pawn&) override { return false; }
    void Activate(Board& board, Pawn& pawn) const override {
        // The board may let go of this object here, so the code after it uses only the pawn and no
        // member of its own.
        board.RemoveConsumable(pawn.position);
        ++pawn.deaths;
    }
};

// The tile behind the robot comes first. If a wall or the edge cuts it off, the robot's own tile
// is used, provided it is plain. If the tile behind can be reached but cannot take the item,
// nothing is laid.
TEST(Consumables, LaidBehindTheRobot) {
    struct Case {
        const char* what;
        std::string_view row;
        // Empty when the item is laid nowhere.
        std::optional<Vector> laidAt;
    } cases[] = {
        {"on the open tile behind", " .    . A>", Vector(0, 0)},
        {"a robot behind does not prevent it", " . B^ . A>", Vector(0, 0)},
        {"a wall behind: on its own plain tile", " .   |. A>", Vector(1, 0)},
        {"the edge behind: on its own plain tile", " . A> .", Vector(0, 0)},
        {"a belt behind: nowhere", " b>   . A>", std::nullopt},
        {"a wall behind and a start tile: nowhere", " .   |s1A>", std::nullopt},
        {"a consumable behind already: nowhere", " .    . A>", std::nullopt},
    };
    for (const auto& c : cases) {
        BoardPicture picture({"+    +    +", c.row, "+    +    +"});
        Board& board = picture.board;
        // The last case has the same row as the first and differs only by this item, which is
        // chosen by the word "already" in its text. Without that word the item would be laid at
        // (0, 0) and the case would fail.
        if (std::string_view(c.what).find("already") != std::string_view::npos)
            board.SetConsumable({0, 0}, std::make_shared<const Counter>());
        const size_t lyingBefore = board.GetConsumable({0, 0}) ? 1 : 0;
        auto item = std::make_shared<const Counter>();
        // Passing a shared pointer puts this very object on the board, which the address check
        // below relies on.
        EXPECT_EQ(board.PlaceConsumable(picture.Robot('A'), item), c.laidAt) << c.what;
        if (c.laidAt) {
            EXPECT_EQ(board.GetConsumable(*c.laidAt), item.get()) << c.what;
        }
        size_t lying = 0;
        // Counting the whole row also catches an item laid on a second tile, or one laid although
        // nothing was reported. One loop is enough because these boards are one row high.
        for (int x = 0; x < board.GetTileSizeX(); ++x) lying += board.GetConsumable({x, 0}) ? 1 : 0;
        EXPECT_EQ(lying, lyingBefore + (c.laidAt ? 1 : 0)) << c.what;
    }

    // Laying an item the robot holds lays a copy of it.
    BoardPicture picture({"+    +    +", " .    . A>", "+    +    +"});
    // This overload takes the item by reference. The held one lives on the stack, so the board
    // needs an object of its own.
    const Counter held;
    ASSERT_EQ(picture.board.PlaceConsumable(picture.Robot('A'), held), Vector(0, 0));
    const Consumable* laid = picture.board.GetConsumable({0, 0});
    ASSERT_NE(laid, nullptr);
    EXPECT_NE(laid, &held);
    EXPECT_EQ(laid->name, "Counter");
}

TEST(Consumables, ActUnderLivingRobots) {
    // Captures the log so that the end of the test can check that none of these calls, even the
    // one for a robot off the board, logged an error.
    test::LogCapture log;
    BoardPicture picture({"+    +    +    +", " . A^ . B^ . C>", "+    +    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    Pawn& c = picture.Robot('C');
    auto counter = std::make_shared<const Counter>();
    board.SetConsumable({0, 0}, counter);
    board.SetConsumable({1, 0}, std::make_shared<const SelfRemoving>());

    EXPECT_EQ(board.ActivateConsumable(a), counter);
    EXPECT_EQ(a.kills, 1);
    // Acting does not use an item up by itself; this one stays because its Activate does not
    // remove it.
    EXPECT_EQ(board.GetConsumable({0, 0}), counter.get());

    // An item that takes itself off the board is still handed back whole.
    Board copy = board.Copy();
    // The robot is looked up on the copy, because b belongs to the original board. The checks
    // below show that the original keeps both its item and its robot's count.
    std::shared_ptr<const Consumable> gone = copy.ActivateConsumable(*copy.GetPlayingPawn("B"));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->name, "SelfRemoving");
    EXPECT_EQ(copy.GetConsumable({1, 0}), nullptr);
    EXPECT_NE(board.GetConsumable({1, 0}), nullptr);
    EXPECT_EQ(b.deaths, 0);

    // Nothing for a robot on a bare tile, a destroyed robot on an item, or one off the board.
    EXPECT_EQ(board.ActivateConsumable(c), nullptr);
    // B dies on the tile whose item is still there, so the null result comes from B being
    // destroyed and not from an empty tile.
    board.KillPawn(b);
    EXPECT_EQ(board.ActivateConsumable(b), nullptr);
    EXPECT_EQ(board.GetConsumable({1, 0})->name, "SelfRemoving");
    // C steps from x = 2 to x = 3, one past the last column, and the assertion makes sure it
    // really left the board.
    board.Move(c, Vector::right());
    ASSERT_EQ(c.position, Vector(3, 0));
    EXPECT_EQ(board.ActivateConsumable(c), nullptr);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

TEST(Consumables, MinesGoOffOnceAndCogsStay) {
    BoardPicture picture(
        {"+    +    +    +", " .    . A>|.", "+    +    +    +", " .    . C< .", "+    +    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& c = picture.Robot('C');
    Consumable_Mine mine;
    Consumable_Cogs cogs;
    // Both items land behind their robots: A at (1, 1) faces right, so the mine goes to (0, 1); C
    // at (1, 0) faces left, so the cogs go to (2, 0).
    ASSERT_TRUE(mine.Play(board, a));
    ASSERT_TRUE(cogs.Play(board, c));
    ASSERT_NE(board.GetConsumable({0, 1}), nullptr);
    ASSERT_NE(board.GetConsumable({2, 0}), nullptr);

    // A robot ending a register on the mine takes it off the board, unharmed; what
    // the step hands back for the view is the mine itself, still whole.
    board.PawnMove_Custom(a, {0, 1}, std::nullopt);
    const int life = a.life;
    std::shared_ptr<const Consumable> used = board.ActivateConsumable(a);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->name, "Mine");
    EXPECT_EQ(board.GetConsumable({0, 1}), nullptr);
    EXPECT_EQ(a.life, life);
    EXPECT_EQ(board.ActivateConsumable(a), nullptr);

    board.PawnMove_Custom(c, {2, 0}, std::nullopt);
    // Two rounds show that the cogs still act after their first use. Which way they turn is drawn
    // at random, so either quarter turn passes.
    for (int round = 0; round < 2; ++round) {
        const Vector before = c.orientation;
        ASSERT_NE(board.ActivateConsumable(c), nullptr);
        EXPECT_TRUE(c.orientation == before.TurnLeft() || c.orientation == before.TurnRight());
    }
    EXPECT_EQ(board.GetConsumable({2, 0})->name, "Cogs");
}

// Two devices of an online game build their boards from the same match
// settings, so their cogs must turn robots alike; an AI's simulation on a
// copy must not change what the board draws next.
TEST(Consumables, CogsTurnAlikeOnBoardsSeededAlikeAndCopiesDrawOnTheirOwn) {
    // Returns the turns of 16 activations as a string of L and R, so that whole sequences can be
    // compared.
    auto turns = [](uint64_t seed, bool simulateFirst) {
        BoardPicture picture({"+    +    +", " . C> .    ", "+    +    +"});
        Board& board = picture.board;
        board.SeedRandom(seed);
        Pawn& c = picture.Robot('C');
        Consumable_Cogs cogs;
        // The ASSERT macros return without a value, which does not compile in a lambda that
        // returns a string, so EXPECT is used here.
        EXPECT_TRUE(cogs.Play(board, c));
        EXPECT_NE(board.GetConsumable({0, 0}), nullptr);
        board.PawnMove_Custom(c, {0, 0}, std::nullopt);
        if (simulateFirst) {
            Board copy = board.Copy();
            // Five draws on the copy. If the copy shared its random state with the board, the
            // board would go on from the sixth draw and its string would differ from the one
            // without a simulation.
            for (int i = 0; i < 5; ++i) copy.ActivateConsumable(*copy.GetPlayingPawn("C"));
        }
        std::string seen;
        for (int i = 0; i < 16; ++i) {
            const Vector before = c.orientation;
            board.ActivateConsumable(c);
            seen += c.orientation == before.TurnLeft() ? 'L' : 'R';
        }
        return seen;
    };
    const std::string first = turns(77, false);
    EXPECT_EQ(turns(77, true), first);
    // Both letters must occur, since cogs that turned just one way would pass the comparison above
    // without any random draw.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('R'), std::string::npos);
    EXPECT_NE(turns(78, false), first);
}

}  // namespace
}  // namespace gs
