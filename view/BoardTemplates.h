#pragma once

namespace gs {

class SceneRuntime;

// Registers the board's templates of BoardAssets with a runtime and gives
// them their view components: TileGraphics on every tile (ChangeUVCoord too on
// the plain tile), WallGraphics on the walls, LaserTurret on the laser head,
// Pusher on the pusher, FlagPoleGraphics on the flag pole, AntennaGraphics on
// the antenna tower, OffBoardTrigger on the board collider and PawnGraphics
// on the robot models, and their physics (SceneryTemplates). It also makes the
// shots the weapons fire: the laser, the twin laser, the pressor and tractor
// beams, their beam lines and the burst at the end of a laser beam.
class BoardTemplates {
public:
    // The shots, by the names the weapons give.
    static constexpr const char* LASER1 = "Laser1";
    static constexpr const char* LASER2 = "Laser2";
    static constexpr const char* PRESSOR_BEAM = "PressorBeam";
    static constexpr const char* TRACTOR_BEAM = "TractorBeam";
    // The laser beam lines (a red haze and a white-hot core) and the burst.
    static constexpr const char* LASER_BEAM_GLOW = "laserBeamGlow";
    static constexpr const char* LASER_BEAM_CORE = "laserBeamCore";
    static constexpr const char* LASER_EXPLOSION = "laserExplosion";
    // How far a beam reaches when it meets nothing.
    static constexpr float BEAM_LENGTH = 30.0f;

    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
