#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class RenderTexture;

// The templates a play scene builds boards and robots from, one registry per
// play scene: tiles of every kind, flag pole, antenna tower, walls, laser
// heads, pushers, frame pieces, pillars and the off-board trigger, by the
// names of their templates in the scene runtime. The board builder reads it;
// the defaults are the board's own templates of BoardAssets.
class ConfigurationManager : public CopyableComponent<ConfigurationManager> {
public:
    // One robot model, by a player's model index.
    struct PawnResource {
        std::string pawnGraphics;
    };

    // Robot models by model index.
    std::vector<PawnResource> pawnResources;
    // The robots' portraits by portrait index: textures the badges render each
    // robot's picture into, one per player a game can have. Every registry
    // holds the same ones, so portraits drawn in the menu show in the game.
    std::vector<std::shared_ptr<RenderTexture>> renderTextures;
    static constexpr int PORTRAIT_COUNT = 8;
    // The portrait textures every registry holds.
    static const std::vector<std::shared_ptr<RenderTexture>>& Portraits();
    static constexpr int PORTRAIT_SIZE = 256;

    std::string plainTile = BoardAssets::PLAIN_TILE;
    std::string shopTile = BoardAssets::SHOP_TILE;
    std::string oneBeltTile = BoardAssets::ONE_BELT_TILE;
    std::string oneBeltRightTile = BoardAssets::ONE_BELT_RIGHT_TILE;
    std::string oneBeltLeftTile = BoardAssets::ONE_BELT_LEFT_TILE;
    std::string twoBeltTile = BoardAssets::TWO_BELT_TILE;
    std::string twoBeltRightTile = BoardAssets::TWO_BELT_RIGHT_TILE;
    std::string twoBeltLeftTile = BoardAssets::TWO_BELT_LEFT_TILE;
    std::string pitTile = BoardAssets::PIT_TILE;
    std::string voidTile = BoardAssets::VOID_TILE;
    std::string gearLeftTile = BoardAssets::GEAR_LEFT_TILE;
    std::string gearRightTile = BoardAssets::GEAR_RIGHT_TILE;
    std::string checkpointFlagPole = BoardAssets::CHECKPOINT_FLAG_POLE;
    std::string antennaTower = BoardAssets::ANTENNA_TOWER;
    std::string sideWall = BoardAssets::SIDE_WALL;
    std::string thinWall = BoardAssets::THIN_WALL;
    std::string wallMountedLaser = BoardAssets::WALL_MOUNTED_LASER;
    std::string wallMountedPusher = BoardAssets::WALL_MOUNTED_PUSHER;
    std::string wallFrame = BoardAssets::WALL_FRAME;
    std::string wallFrame_12 = BoardAssets::WALL_FRAME_12;
    std::string wallFrame_16 = BoardAssets::WALL_FRAME_16;
    std::string wallPillar = BoardAssets::WALL_PILLAR;
    std::string wallUpperFrame = BoardAssets::WALL_UPPER_FRAME;
    std::string wallUpperFrame_12 = BoardAssets::WALL_UPPER_FRAME_12;
    std::string wallUpperFrame_16 = BoardAssets::WALL_UPPER_FRAME_16;
    std::string wallRoof = BoardAssets::WALL_ROOF;
    std::string wallRoof_12 = BoardAssets::WALL_ROOF_12;
    std::string wallRoof_16 = BoardAssets::WALL_ROOF_16;
    std::string boardCollider = BoardAssets::BOARD_COLLIDER;

    // The robot models of BoardAssets as the pawn resources, and the portraits.
    ConfigurationManager();

    // The registry of the running scene: the one that woke last, or else the first
    // found in the loaded scenes of the current runtime; null when there is none.
    static ConfigurationManager* Instance();
    static Handle<ConfigurationManager> instance;

protected:
    void Awake() override;
};

}  // namespace gs
