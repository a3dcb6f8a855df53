#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace gs {

class Material;
class SceneObject;
class Texture;
class SceneRuntime;

// The look of the board, in one place: every template the board construction
// copies (tiles of every kind, belts, gears, pits, walls, wall lasers, pushers,
// the frame, pillars, roof, flag poles, the antenna tower, the off-board
// trigger, the scenery, its loose props and lamps), the markings that tell start, checkpoint and antenna
// tiles apart, and the robot model. Meshes are boxes, cylinders and extrusions; textures are drawn by
// TexturePainter. Nothing here knows the game's rules: the templates are scene objects with meshes, and the
// few helpers below only change how they look. A real artist's models could replace these templates name for
// name.
//
// Placement conventions of the templates (so the construction's placement
// rules put them right). A board heading turns by Vector::AsRotationY, which
// takes forward to a quarter turn: so the models are drawn facing +Z and the
// tile and wall templates carry a turn of FACING_YAW of their own, which the
// heading multiplied onto it cancels (robot models hold theirs in a child,
// since a robot's heading is set, not multiplied). A tile's top is at y = 0
// around the origin, one unit square; belts run towards +Z in the drawing, the
// curved ones entering from -Z and leaving through +X (a right turn). The
// left-turn belt templates hold the same right-turn model: the construction
// mirrors them (negative local x scale) into left turns. Walls stand at the
// origin along the drawing's X and face its +Z; laser heads and pushers take
// the wall's pose and stick out towards +Z; frame pieces, pillars, flag poles
// and the antenna are not turned: frame pieces run along X with the board on
// their +Z side.
//
// Meshes and textures are made once per process, on the first use, and need no
// graphics context until they are drawn.
class BoardAssets {
public:
    // Templates of the board construction.
    static constexpr const char* PLAIN_TILE = "plainTile";
    static constexpr const char* SHOP_TILE = "shopTile";
    static constexpr const char* ONE_BELT_TILE = "oneBeltTile";
    static constexpr const char* ONE_BELT_RIGHT_TILE = "oneBeltRightTile";
    static constexpr const char* ONE_BELT_LEFT_TILE = "oneBeltLeftTile";
    static constexpr const char* TWO_BELT_TILE = "twoBeltTile";
    static constexpr const char* TWO_BELT_RIGHT_TILE = "twoBeltRightTile";
    static constexpr const char* TWO_BELT_LEFT_TILE = "twoBeltLeftTile";
    static constexpr const char* PIT_TILE = "pitTile";
    static constexpr const char* VOID_TILE = "voidTile";
    static constexpr const char* GEAR_LEFT_TILE = "gearLeftTile";
    static constexpr const char* GEAR_RIGHT_TILE = "gearRightTile";
    static constexpr const char* CHECKPOINT_FLAG_POLE = "checkpointFlagPole";
    static constexpr const char* ANTENNA_TOWER = "antennaTower";
    static constexpr const char* SIDE_WALL = "sideWall";
    static constexpr const char* THIN_WALL = "thinWall";
    static constexpr const char* WALL_MOUNTED_LASER = "wallMountedLaser";
    static constexpr const char* WALL_MOUNTED_PUSHER = "wallMountedPusher";
    static constexpr const char* WALL_FRAME = "wallFrame";
    static constexpr const char* WALL_FRAME_12 = "wallFrame_12";
    static constexpr const char* WALL_FRAME_16 = "wallFrame_16";
    static constexpr const char* WALL_PILLAR = "wallPillar";
    static constexpr const char* WALL_UPPER_FRAME = "wallUpperFrame";
    static constexpr const char* WALL_UPPER_FRAME_12 = "wallUpperFrame_12";
    static constexpr const char* WALL_UPPER_FRAME_16 = "wallUpperFrame_16";
    static constexpr const char* WALL_ROOF = "wallRoof";
    static constexpr const char* WALL_ROOF_12 = "wallRoof_12";
    static constexpr const char* WALL_ROOF_16 = "wallRoof_16";
    static constexpr const char* BOARD_COLLIDER = "boardCollider";
    // Markings laid over a plain tile.
    static constexpr const char* START_MARKING = "startMarking";
    static constexpr const char* CHECKPOINT_MARKING = "checkpointMarking";
    static constexpr const char* ANTENNA_MARKING = "antennaMarking";
    // Robot models, by model index: "pawnGraphics_0", ...
    static constexpr const char* PAWN_GRAPHICS = "pawnGraphics_";
    static constexpr int PAWN_MODEL_COUNT = 2;
    // Scenery around and on the board, and the empty marker canvas.
    static constexpr const char* WINDOW = "window";
    static constexpr const char* GARAGE_DOOR_OPEN = "garageDoorOpen";
    static constexpr const char* LADDER = "ladder";
    static constexpr const char* LOUDSPEAKER = "loudSpekar";
    static constexpr const char* FIRE_EXTINGUISHER = "fireExtinguisher";
    static constexpr const char* HAMMER = "hammer";
    static constexpr const char* PAPER = "paper_0";
    // Loose props, standing on the floor at their origin, and lamps.
    static constexpr const char* CARDBOARD_BOX = "cardboardBox";
    static constexpr const char* PLASTIC_BARREL = "plasticBarrel";
    static constexpr const char* METALLIC_BARREL = "metallicBarrel";
    static constexpr const char* METALLIC_CANNISTER = "metallicCannister";
    static constexpr const char* SWINGING_LAMP = "swingingLamp";
    static constexpr const char* FLICKERING_LAMP = "flickeringLamp";
    static constexpr const char* MARKER_CANVAS = "markerCanvas";
    // The antenna's ray onto a robot: a line whose two points the antenna sets.
    static constexpr const char* DISH_TARGET_RAY = "dishTargetRay";

    // Names of child objects that the view and the construction look for.
    static constexpr const char* BELT_TAG = "Belt";
    static constexpr const char* FLAG = "Flag";
    static constexpr const char* MARKING = "Marking";
    static constexpr const char* DISH = "Dish";
    static constexpr const char* BODY = "Body";
    static constexpr const char* PUSHER_BASE = "PusherBase";
    static constexpr const char* INDICATOR = "Indicator";
    static constexpr const char* SHOT_FORWARD = "ShotForwardStartLocation";
    static constexpr const char* SHOT_BACK = "ShotBackStartLocation";
    static constexpr const char* LAMP_LIGHT = "Light";
    // Where a laser head's aiming beam starts.
    static constexpr const char* SIGHT = "Sight";

    // The turn of the tile and wall templates, and of a robot's inner model.
    static constexpr float FACING_YAW = -90.0f;

    // Register lights of a pusher, and the colours they show.
    static constexpr int PUSHER_INDICATORS = 5;
    static const glm::vec4 PUSHER_ACTIVE;
    static const glm::vec4 PUSHER_INACTIVE;

    // Every template name, in the order of the asset sheet.
    static const std::vector<std::string>& TemplateNames();
    // Registers every template with the runtime, replacing templates of the same names.
    static void RegisterTemplates(SceneRuntime& runtime);

    // The shared belt surface material of speed 1 or 2 (null for other speeds);
    // scrolling its main texture offset along V makes the belts run forward.
    static std::shared_ptr<Material> BeltRubber(int speed);
    // Texture offset per second along V that runs a belt of that speed at its pace.
    static float BeltScrollSpeed(int speed);
    // The flag material that shows checkpoint number index + 1.
    static std::shared_ptr<Material> FlagMaterial(int index);
    // Gives a flag pole's flag the material of that index.
    static void SetFlagIndex(SceneObject& flagPole, int index);
    // The pictures of the flags, by index (the looks of a flag pole's flag).
    static std::vector<std::shared_ptr<Texture>> FlagTextures();
    // Shows a start number (0-9) on a start marking.
    static void SetStartNumber(SceneObject& marking, int number);
    // Shows a checkpoint candidate's number (1-9; 0 shows none) on its marking.
    static void SetCheckpointNumber(SceneObject& marking, int number);
    // Colours the body of a robot model (its property block, so the material stays shared).
    static void SetRobotColor(SceneObject& robot, const glm::vec4& color);
    // Lights a pusher's register lights for even registers (2 and 4) or odd ones (1, 3, 5).
    static void LightPusherRegisters(SceneObject& pusher, bool evenRegisters);
    // The colours the asset sheet and snapshots give robots, by player index.
    static glm::vec4 PlayerColor(int index);
};

}  // namespace gs
