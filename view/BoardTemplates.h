#pragma once

namespace gs {

class SceneRuntime;

// Registers the board's templates of BoardAssets with a runtime and gives
// them their view components: TileGraphics on every tile (ChangeUVCoord too on
// the plain tile), WallGraphics on the walls, LaserTurret on the laser head,
// Pusher on the pusher, FlagPoleGraphics on the flag pole, AntennaGraphics on
// the antenna tower, OffBoardTrigger on the board collider and PawnGraphics
// on the robot models.
class BoardTemplates {
public:
    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
