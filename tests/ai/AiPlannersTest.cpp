/*
 * Checks the links through which game code reaches the AI: the installed planner factory, the
 * navigator's route and light hooks, and the constants an AiManager publishes. The hooks are
 * process-wide, so the tests that replace them first hold a SavedHooks, which puts the earlier
 * ones back on leaving the test. Routes and lights run on small drawn boards whose tiles are
 * addressed by column and row. The constants test steps a scene runtime after adding each manager,
 * then compares what a planner holds with what is published.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ai/AiPlanners.h"
#include "ai/Dijkstras.h"
#include "ai/MoveAi.h"
#include "model/Device_CheapNavigator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// Puts the hooks back as they were.
struct SavedHooks {
    // The member initialisers take the copies, so an instance must be declared before the test
    // installs anything.
    PlannerFactory* factory = PlannerFactory::Installed();
    Device_CheapNavigator::RouteSearch search = Device_CheapNavigator::routeSearch;
    Device_CheapNavigator::RouteLights lights = Device_CheapNavigator::routeLights;
    ~SavedHooks() {
        PlannerFactory::Install(factory);
        Device_CheapNavigator::routeSearch = search;
        Device_CheapNavigator::routeLights = lights;
    }
};

TEST(AiPlanners, InstallsThePlannersAndTheNavigatorRoute) {
    SavedHooks saved;
    InstallAiPlanners();
    // Fatal on failure, because the lines below dereference the factory.
    ASSERT_NE(PlannerFactory::Installed(), nullptr);
    EXPECT_NE(dynamic_cast<MoveAi*>(PlannerFactory::Installed()->CreateMovePlanner("Robo", "A").get()),
              nullptr);
    EXPECT_NE(PlannerFactory::Installed()->CreateWeaponPlanner("Robo", "A"), nullptr);
    EXPECT_NE(PlannerFactory::Installed()->CreateSpawnPlanner("Robo", "A"), nullptr);

    BoardPicture picture({"+----+----+----+", "|.    b>   c1  |", "+----+----+----+"});
    const Board& board = picture.board;
    ASSERT_TRUE(Device_CheapNavigator::routeSearch);
    const auto route = Device_CheapNavigator::routeSearch(board, *board.Item(0, 0), *board.Item(2, 0));
    ASSERT_TRUE(route);
    ASSERT_EQ(route->tiles.size(), 3u);
    EXPECT_EQ(route->tiles.front(), board.Item(0, 0));
    // The route's three tiles include the start, yet the text holds only two numbers.
    EXPECT_EQ(route->costText, "2, 3, ");
}

TEST(AiPlanners, PathLightsLeaveTheStartTileDark) {
    SavedHooks saved;
    std::vector<const Tile*> lit;
    std::optional<uint32_t> shade;
    bool on = false;
    Device_CheapNavigator::routeLights = [&](const std::vector<const Tile*>& tiles, bool state,
                                             std::optional<uint32_t> color) {
        lit = tiles;
        on = state;
        shade = color;
    };
    BoardPicture picture({"+----+----+----+", "|.    .    c1  |", "+----+----+----+"});
    Dijkstras dijkstras;
    dijkstras.CalculatePathTo(picture.board, picture.board.Item(2, 0));
    const Dijkstras::Path path = dijkstras.GetPathFrom(picture.board.Item(0, 0));
    path.Lights(true, 0xFF00FF00u);
    EXPECT_TRUE(on);
    // The path runs from column 0 to column 2, but the hook receives columns 1 and 2 only.
    EXPECT_EQ(lit, (std::vector<const Tile*>{picture.board.Item(1, 0), picture.board.Item(2, 0)}));
    EXPECT_EQ(shade, 0xFF00FF00u);
    path.Lights(false);
    EXPECT_FALSE(on);
    // Without a colour argument the hook gets an empty optional, which overwrites the green
    // recorded by the first call.
    EXPECT_FALSE(shade);
}

TEST(AiManager, PlannersReadThePublishedConstants) {
    SceneRuntime runtime;
    AiManager& first = runtime.CreateObject("AiManager").AddComponent<AiManager>();
    runtime.Step();
    ASSERT_EQ(AiManager::instance.Get(), &first);
    // Comparing addresses shows that the manager's own record is handed out, not a copy.
    EXPECT_EQ(&AiManager::GetConstants(), &first.constants());
    EXPECT_FLOAT_EQ(AiManager::GetConstants().powerDownLimit, -4.0f);

    // The planner keeps the record itself, so later changes reach it.
    MoveAi planner("Robo", "A");
    first.constants().checkPoint = -50;
    EXPECT_FLOAT_EQ(planner.c.checkPoint, -50.0f);

    AiManager& second = runtime.CreateObject("AiManager2").AddComponent<AiManager>();
    runtime.Step();
    EXPECT_EQ(AiManager::instance.Get(), &second);
    // The newer manager brings its own record, untouched by the -50 written to the first; the
    // planner built earlier stays with the first record.
    EXPECT_FLOAT_EQ(AiManager::GetConstants().checkPoint, -30.0f);
    EXPECT_FLOAT_EQ(planner.c.checkPoint, -50.0f);
}

}  // namespace
}  // namespace gs
