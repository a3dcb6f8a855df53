/*
 * Builds the menu's decor board once in Start and keeps it moving from Update, which does nothing
 * while there is no board. Start fills the members in the order they depend on each other: layout,
 * binding, construction, logical board and finally the belt material. DropBox works on what Start
 * left behind and adds loose boxes under the binding's graphics parent.
 */
#include "ui/menu/PlayMainScene.h"

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/GameManager.h"
#include "model/Utility.h"
#include "model/Wall.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/PrefabManager.h"
#include "view/SceneBoardBinding.h"
#include "view/WallGraphics.h"

namespace gs {

// Defined here rather than in the header, which only forward-declares the types held by
// unique_ptr; deleting them needs the complete types.
PlayMainScene::PlayMainScene() = default;
PlayMainScene::~PlayMainScene() = default;

void PlayMainScene::Start() {
    // The board's templates are registered once the scene's registries have woken.
    if (!Runtime().FindObject(boardName)) BoardScenes::BuildCourse(boardName);
    boardConfig = CreateLayout(boardName);
    if (boardConfig) {
        binding = std::make_unique<SceneBoardBinding>(&Runtime());
        boardConstruction = std::make_unique<BoardConstruction>(binding.get());
        mainBoard = boardConstruction->ConfigureBoard(*boardConfig);
        // The material is taken only along with a board, so without one it stays null and nothing
        // scrolls.
        if (mainBoard) sharedBeltRubber2 = binding->sharedBeltRubber2;
    }
    // In mini game mode Start ends here, so the wall shooters keep their weapons as they are;
    // missing pieces are only logged.
    if (GameManager::IsMainMenuMiniGameActivated()) {
        if (!mainBoard)
            Log::Error("PlayMainScene: No main board");
        else if (!sharedBeltRubber2)
            Log::Error("PlayMainScene: No shared belt material");
        return;
    }
    if (!mainBoard) return;
    for (Wall* shooter : mainBoard->wallShooters())
        if (shooter && shooter->graphics) shooter->graphics->EnableWeapons(false);
}

void PlayMainScene::Update() {
    if (!mainBoard) return;
    // The express belts run as they do in a game.
    if (sharedBeltRubber2 && !GameManager::settings().lowQualityGraphics)
        sharedBeltRubber2->SetMainTextureOffset(
            sharedBeltRubber2->GetTextureOffset("_MainTex") +
            glm::vec2(0.0f, BoardAssets::BeltScrollSpeed(2) * Clock::Current().DeltaTime()));
    if (GameManager::IsMainMenuMiniGameActivated() && Runtime().FrameCount() % 30 == 0) DropBox();
}

void PlayMainScene::DropBox() {
    const PrefabManager* registry = PrefabManager::Instance();
    // The binding test covers boardConfig too, since Start creates the binding only after a layout
    // was found.
    if (!registry || registry->makeup.cardboardBoxes.empty() || !binding) return;
    SceneObject* parent = binding->objectGraphicsParent.Get();
    const std::vector<std::string>& kinds = registry->makeup.cardboardBoxes;
    const std::string& kind = kinds[size_t(Utility::Random(0, int(kinds.size())))];
    const int columns = boardConfig->GetTileSizeX();
    const int rows = boardConfig->GetTileSizeZ();
    // Three columns stay free on each side: 12 columns give x from 3 to 8, and fewer than 7 leave
    // no column, so nothing drops.
    if (columns - 4 < 3) return;
    const int x = Utility::Random(3, columns - 4 + 1);
    const int z = Utility::Random(0, 2) == 0 ? 0 : rows - 1;
    SceneObject* box = BoardSceneConstruction::ConditionalInstantiate(kind, parent);
    if (!box) return;
    box->SetPosition({float(x), 0.1f, float(z)});
    box->SetEulerAngles(
        {Utility::Random(0.0f, 360.0f), Utility::Random(0.0f, 360.0f), Utility::Random(0.0f, 360.0f)});
    ++boxes;
}

}  // namespace gs
