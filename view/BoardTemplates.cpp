#include "view/BoardTemplates.h"

#include "assets/BoardAssets.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AntennaGraphics.h"
#include "view/ChangeUVCoord.h"
#include "view/FlagPoleGraphics.h"
#include "view/LaserTurret.h"
#include "view/OffBoardTrigger.h"
#include "view/PawnGraphics.h"
#include "view/Pusher.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

namespace gs {

namespace {

template <class T>
void AddTo(SceneRuntime& runtime, const char* name)
{
    if(SceneObject* object = runtime.FindTemplate(name))
        if(!object->GetComponent<T>())
            object->AddComponent<T>();
}

}  // namespace

void BoardTemplates::Register(SceneRuntime& runtime)
{
    BoardAssets::RegisterTemplates(runtime);
    for(const char* tile : {BoardAssets::PLAIN_TILE, BoardAssets::SHOP_TILE, BoardAssets::ONE_BELT_TILE,
            BoardAssets::ONE_BELT_RIGHT_TILE, BoardAssets::ONE_BELT_LEFT_TILE, BoardAssets::TWO_BELT_TILE,
            BoardAssets::TWO_BELT_RIGHT_TILE, BoardAssets::TWO_BELT_LEFT_TILE, BoardAssets::PIT_TILE,
            BoardAssets::VOID_TILE, BoardAssets::GEAR_LEFT_TILE, BoardAssets::GEAR_RIGHT_TILE})
        AddTo<TileGraphics>(runtime, tile);
    // The plain tile's floor texture is one picture, not a sheet of cells.
    AddTo<ChangeUVCoord>(runtime, BoardAssets::PLAIN_TILE);
    AddTo<WallGraphics>(runtime, BoardAssets::THIN_WALL);
    AddTo<WallGraphics>(runtime, BoardAssets::SIDE_WALL);
    AddTo<LaserTurret>(runtime, BoardAssets::WALL_MOUNTED_LASER);
    AddTo<Pusher>(runtime, BoardAssets::WALL_MOUNTED_PUSHER);
    AddTo<FlagPoleGraphics>(runtime, BoardAssets::CHECKPOINT_FLAG_POLE);
    AddTo<AntennaGraphics>(runtime, BoardAssets::ANTENNA_TOWER);
    AddTo<OffBoardTrigger>(runtime, BoardAssets::BOARD_COLLIDER);
    for(int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        AddTo<PawnGraphics>(runtime, (BoardAssets::PAWN_GRAPHICS + std::to_string(model)).c_str());
}

}  // namespace gs
