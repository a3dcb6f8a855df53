/*
 * Runs the menu's board backdrop in a bare scene and checks what it does over a counted number of
 * frames, each 1/60 s on a manual clock. The mini game switch is static game state, so the fixture
 * sets it before the scene loads and puts the old switches back afterwards. Building already runs
 * one frame, and the tests count on from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/GameManager.h"
#include "model/Wall.h"
#include "platform/core/Clock.h"
#include "platform/render/Material.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/menu/PlayMainScene.h"
#include "view/BoardScenes.h"
#include "view/LaserSight.h"
#include "view/LaserTurret.h"
#include "view/PrefabManager.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

// The menu's board backdrop in a scene of its own, with the mini game on or off.
class Backdrop : public ::testing::Test {
protected:
    void TearDown() override { GameManager::SetSwitches(saved); }

    PlayMainScene& Build(bool miniGame) {
        GameManager::Switches switches = saved;
        switches.enableMainMenuMiniGame = miniGame;
        GameManager::SetSwitches(switches);
        RegisterLayouts();
        runtime.RegisterScene("Menu", [this](Scene&) {
            BoardScenes::BuildSharedBoard(runtime);
            // A cardboard box to drop.
            runtime.CreateTemplate("box");
            backdrop = &runtime.CreateObject("Backdrop").AddComponent<PlayMainScene>();
        });
        EXPECT_TRUE(runtime.LoadScene("Menu"));
        // The box list is filled after the load and before the first step, so the first frame
        // already finds the template's name.
        PrefabManager::Instance()->makeup.cardboardBoxes = {"box"};
        runtime.Step();
        return *backdrop;
    }

    // Copied while the fixture is constructed, before a test changes the switches.
    GameManager::Switches saved = GameManager::switches();
    // Members are destroyed in reverse order, so the runtime goes while the clock is still
    // installed.
    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    PlayMainScene* backdrop = nullptr;
};

TEST_F(Backdrop, TheDecorBoardIsBuiltWithRunningBeltsAndNoLaserSights) {
    PlayMainScene& scene = Build(false);
    ASSERT_NE(scene.board(), nullptr);
    ASSERT_TRUE(scene.beltMaterial());
    int sights = 0;
    for (Wall* shooter : scene.board()->wallShooters()) {
        ASSERT_NE(shooter->graphics, nullptr);
        for (LaserTurret* turret : shooter->graphics->Turrets()) {
            ASSERT_TRUE(turret->laserSight);
            sights += turret->laserSight->Enabled();
        }
    }
    EXPECT_EQ(scene.board()->wallShooters().size(), 3u);
    EXPECT_EQ(sights, 0);
    const glm::vec2 before = scene.beltMaterial()->GetTextureOffset("_MainTex");
    runtime.Run(30);
    EXPECT_NE(scene.beltMaterial()->GetTextureOffset("_MainTex"), before) << "the belts run";
    runtime.Run(60);
    EXPECT_EQ(scene.BoxesDropped(), 0) << "no boxes without the mini game";
}

TEST_F(Backdrop, TheMiniGameDropsABoxEvery30FramesOnTheNearOrFarRowAwayFromTheSides) {
    PlayMainScene& scene = Build(true);
    // With the frame from building this makes 301 frames, and one box per 30 gives 10.
    runtime.Run(300);
    EXPECT_EQ(scene.BoxesDropped(), 10);
    std::vector<SceneObject*> boxes;
    runtime.ForEachObject([&](SceneObject& object) {
        // The match is on the start of the name, so a suffix on a copy does no harm.
        if (object.Name().find("box") == 0) boxes.push_back(&object);
    });
    ASSERT_EQ(boxes.size(), 10u);
    for (const SceneObject* box : boxes) {
        const glm::vec3 at = box->Position();
        EXPECT_TRUE(at.z == 0.0f || at.z == 15.0f) << at.z;
        EXPECT_GE(at.x, 3.0f);
        // Together with the line above this keeps x between 3 and 8.
        EXPECT_LE(at.x, 12.0f - 4.0f);
        EXPECT_FLOAT_EQ(at.y, 0.1f);
    }
}

}  // namespace
}  // namespace gs
