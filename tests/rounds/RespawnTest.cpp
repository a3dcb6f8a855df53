/*
 * Checks where and in what order destroyed robots come back after a round. ChoosingFactory
 * installs itself as the source of planners, and the round asks its spawn planner for a pose for
 * robots whose computer player has one. The factory notes each request, so the tests can check the
 * order of the calls as well as the resulting poses.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::RoundFixture;

// Respawn planners that take the last candidate, facing the heading set for
// their player, and note who asked and among how many tiles.
class ChoosingFactory : public PlannerFactory {
public:
    struct Call {
        std::string uid;
        size_t candidates;
    };

    class Planner : public SpawnPlanner {
    public:
        // Keeps a reference to the factory, which must therefore outlive its planners.
        Planner(ChoosingFactory& factory, std::string uid) : factory(factory), uid(std::move(uid)) {}
        SpawnPose SelectSpawnPoint(const Board&, const std::vector<Vector>& candidates) override {
            factory.calls.push_back({uid, candidates.size()});
            SpawnPose pose;
            // The list must not be empty, as back() has no value then; the last test checks that
            // no planner is asked in that case.
            pose.position = candidates.back();
            // A uid without an entry would get a default Vector inserted here, so a test sets the
            // headings of the players it expects to be asked.
            pose.orientation = factory.headings[uid];
            return pose;
        }
        float CalculateCost(const Board&, const Pawn&) override { return 0; }

    private:
        ChoosingFactory& factory;
        std::string uid;
    };

    // The installed factory is global. The tests create it before the fixture, so it is removed
    // only after the fixture is gone.
    ChoosingFactory() { Install(this); }
    ~ChoosingFactory() override { Install(nullptr); }

    // No planner for moves or weapons: the tests hand the round its program themselves.
    std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string&, const std::string& uid) override {
        return std::make_unique<Planner>(*this, uid);
    }

    std::map<std::string, Vector> headings;
    std::vector<Call> calls;
};

void AddComputerPlayer(PlayManager& manager, const std::string& uid) {
    auto player = std::make_unique<Player>(uid, uid, 0, 0, 0xFFFFFFFFu, nullptr, Player::Type::AI);
    // The plain pointer is stored before the move, which leaves player null. The uid must be new:
    // try_emplace would keep an existing entry, and this pointer would be left dangling.
    manager.playingPlayers.push_back(player.get());
    manager.players.try_emplace(uid, std::move(player));
}

// The pit is at (1, 0). B drives into it from (2, 0) in the first register and A from (0, 0) in
// the second, so B is asked first.
TEST(Respawn, InOrderOfDestructionOnTheTileAndHeadingTheirPlayersChose) {
    ChoosingFactory factory;
    factory.headings = {{"A", Vector::left()}, {"B", Vector::back()}};
    RoundFixture fixture;
    AddComputerPlayer(*fixture.playManager, "A");
    AddComputerPlayer(*fixture.playManager, "B");
    BoardPicture picture(
        {"+----+----+----+----+----+", " . A> o    . B< .    .    ", "+----+----+----+----+----+"});
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    a.SetHomePosition(Vector(4, 0));
    b.SetHomePosition(Vector(4, 0));
    fixture.AddModels(picture.board);
    // B falls in the first register, A in the second, though A comes first in the player order.
    ASSERT_GE(fixture.RunRound(fixture.Program({{{"B", "Forward"}, {"A", "Dummy"}}, {{"A", "Forward"}}}),
                               picture.board, 2),
              0);

    ASSERT_EQ(factory.calls.size(), 2u);
    EXPECT_EQ(factory.calls[0].uid, "B");
    EXPECT_EQ(factory.calls[1].uid, "A");
    // B takes the shared home; A the ring around it, which holds one free tile.
    EXPECT_EQ(b.position, Vector(4, 0));
    EXPECT_EQ(b.orientation, Vector::back());
    // With B on (4, 0), the ring on this one-row board has only (3, 0) to offer.
    EXPECT_EQ(a.position, Vector(3, 0));
    EXPECT_EQ(a.orientation, Vector::left());
    for (const Pawn* pawn : {&a, &b}) {
        EXPECT_TRUE(pawn->IsAlive());
        EXPECT_TRUE(pawn->graphics->Object().ActiveSelf());
    }
}

// A drives from (3, 0) into the pit at (4, 0). Its home (1, 0) is taken by B, with pits at 0 and
// 2. The tile it left is free but two away from home, so it does not count.
TEST(Respawn, RobotWithNoFreeTileNearHomeStaysDestroyed) {
    // A's home is B's tile, between two pits: nothing is free near it.
    for (const bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer player" : "no planner");
        ChoosingFactory factory;
        RoundFixture fixture;
        // Both ways of choosing a tile, with and without a planner, must end the same.
        if (computer) AddComputerPlayer(*fixture.playManager, "A");
        BoardPicture picture(
            {"+----+----+----+----+----+", " o    . B^ o    . A> o    ", "+----+----+----+----+----+"});
        Pawn& a = picture.Robot('A');
        a.SetHomePosition(Vector(1, 0));
        fixture.AddModels(picture.board);
        test::LogCapture log;
        ASSERT_GE(fixture.RunRound(fixture.Program({{{"A", "Forward"}}}), picture.board, 1), 0);
        EXPECT_FALSE(a.IsAlive());
        EXPECT_FALSE(a.graphics->Object().ActiveSelf());
        // With no candidates the planner is not asked at all.
        EXPECT_TRUE(factory.calls.empty());
        EXPECT_TRUE(log.Contains("no free tile to respawn"));
    }
}

}  // namespace
}  // namespace gs
