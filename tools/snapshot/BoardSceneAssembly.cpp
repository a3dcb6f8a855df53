/*
 * Turns a board layout into a tree of scene objects by copying named templates and placing them
 * cell by cell. A build first removes the object that bears the layout's name, then creates a new
 * root with its groups and belt materials, and then lays tiles, both wall grids and the
 * surrounding frame in that order. The steps share the root, the groups, the material copies and
 * one seeded random generator, so those must exist before the first tile is laid. A step that
 * reports failure ends the build: the half-made root is destroyed and the caller gets null.
 */
#include "tools/snapshot/BoardSceneAssembly.h"

#include <cstdio>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "assets/TextureScroller.h"
#include "model/BoardConfig.h"
#include "model/Vector.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {
namespace {

const char* LOG = "BoardSceneAssembly: ";

// Turn about the vertical axis, in degrees; multiplied on the left of a rotation, it is applied
// after that rotation.
glm::quat Yaw(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Copies templates and places them by the board's rules.
class Assembler {
public:
    // The runtime and layout are held by reference and must outlive the assembler, while the
    // options are copied. Seeding here makes the quarter turns of plain tiles repeat for the same
    // seed and layout.
    Assembler(SceneRuntime& runtime, const BoardConfig& layout, const BoardSceneAssembly::Options& options)
        : runtime(runtime), layout(layout), options(options), random(options.seed)
    {
    }

    SceneObject* Build();

private:
    // Logs a missing template and returns null, leaving the caller to decide: a missing tile or
    // wall stops the build, a missing marking, flag pole or antenna tower does not.
    SceneObject* Copy(const char* name, SceneObject& parent)
    {
        SceneObject* copy = runtime.Instantiate(name, &parent);
        if(!copy)
            Log::Error(std::string(LOG) + "no template " + name);
        return copy;
    }

    // A tile: moved by the cell's point from the template's own place and turned
    // by the direction's heading on top of its own turn.
    SceneObject* Tile(const char* name, Vector cell, Vector direction)
    {
        SceneObject* tile = Copy(name, *tiles);
        if(!tile)
            return nullptr;
        // Adds to the template's position instead of replacing it, so an offset built into the
        // template survives.
        tile->SetLocalPosition(tile->LocalPosition() + cell.AsVector3());
        // The zero vector stands for "no direction" and leaves the template's own turn as it is.
        if(!(direction == Vector(0, 0)))
            tile->SetLocalRotation(direction.AsRotationY() * tile->LocalRotation());
        tile->SetName(BoardSceneAssembly::TileName(cell.x, cell.z));
        return tile;
    }

    void Mark(SceneObject& tile, const char* name, int number);
    bool TilePass();
    bool WallPass(bool vertical);
    bool Frame();

    SceneRuntime& runtime;
    const BoardConfig& layout;
    BoardSceneAssembly::Options options;
    std::mt19937 random;
    // These pointers are null until Build sets them, and the passes use them unchecked.
    SceneObject* root = nullptr;
    SceneObject* tiles = nullptr;
    SceneObject* walls = nullptr;
    // Indexed by belt speed minus one: speed 1 uses entry 0, speed 2 entry 1.
    std::shared_ptr<Material> rubber[2];
};

// Expects a tile that already has its final turn, because the marking's world rotation is set once
// and would follow any later turn of its parent. A missing template is logged by Copy and leaves
// the tile unmarked.
void Assembler::Mark(SceneObject& tile, const char* name, int number)
{
    SceneObject* marking = Copy(name, tile);
    if(!marking)
        return;
    // Markings read the same way up whatever quarter turn the tile got.
    marking->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Wrapping the constant in a string compares the text, not the pointers. The antenna marking
    // matches neither branch, so its number is ignored.
    if(name == std::string(BoardAssets::START_MARKING))
        BoardAssets::SetStartNumber(*marking, number);
    else if(name == std::string(BoardAssets::CHECKPOINT_MARKING))
        BoardAssets::SetCheckpointNumber(*marking, number);
}

// Picks each cell's tile by the first test that matches, so the order of the branches decides when
// a cell answers to several kinds. Stops at the first cell that cannot be built.
bool Assembler::TilePass()
{
    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    for(int x = 0; x < columns; ++x)
        for(int z = 0; z < rows; ++z) {
            Vector cell(x, z);
            SceneObject* tile = nullptr;
            if(layout.IsStart(cell) || layout.IsPlain(cell) || layout.IsCheckpoint(cell) || layout.IsAntenna(cell)) {
                tile = Tile(BoardAssets::PLAIN_TILE, cell, Vector(0, 0));
                if(!tile)
                    return false;
                // One draw per plain-based cell, column by column. Changing the loop order or
                // adding a draw elsewhere would change the look of boards built from an existing
                // seed.
                int quarter = std::uniform_int_distribution<int>(0, 3)(random);
                tile->SetLocalRotation(Yaw(90.0f * quarter) * tile->LocalRotation());
                if(options.markTiles) {
                    if(layout.IsStart(cell))
                        Mark(*tile, BoardAssets::START_MARKING, layout.GetStartIndex(cell).value_or(0));
                    else if(layout.IsCheckpoint(cell)) {
                        // A cell may carry several checkpoint indices; the marking shows the
                        // first, or 0 if there is none.
                        std::vector<int> index = layout.GetCheckpointIndex(cell);
                        Mark(*tile, BoardAssets::CHECKPOINT_MARKING, index.empty() ? 0 : index.front());
                    }
                    else if(layout.IsAntenna(cell))
                        Mark(*tile, BoardAssets::ANTENNA_MARKING, 0);
                }
                if(options.placeFlagsAndAntennas) {
                    std::vector<int> index = layout.IsCheckpoint(cell) ? layout.GetCheckpointIndex(cell) : std::vector<int>();
                    // Flags count from zero while checkpoints count from one: checkpoint 1 gets
                    // flag index 0. An index of 0 or less gets no pole.
                    if(!index.empty() && index.front() > 0) {
                        if(SceneObject* pole = Copy(BoardAssets::CHECKPOINT_FLAG_POLE, *tile)) {
                            // World placement cancels the random quarter turn that the pole would
                            // inherit from its tile.
                            pole->SetPositionAndRotation(cell.AsVector3(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                            BoardAssets::SetFlagIndex(*pole, index.front() - 1);
                        }
                    }
                    if(layout.IsAntenna(cell))
                        if(SceneObject* tower = Copy(BoardAssets::ANTENNA_TOWER, *tile))
                            tower->SetPositionAndRotation(cell.AsVector3(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                }
            }
            else if(layout.IsShop(cell))
                tile = Tile(BoardAssets::SHOP_TILE, cell, Vector(0, 0));
            else if(layout.IsBelt(cell)) {
                std::optional<Vector> direction = layout.GetBeltDirection(cell);
                std::optional<RotationMatrix> turn = layout.GetBeltCurvature(cell);
                // Any speed other than 2, or none at all, becomes 1, which keeps the index into
                // the two belt materials in range.
                int speed = layout.GetBeltSpeed(cell).value_or(1) == 2 ? 2 : 1;
                // Both values are needed: the direction turns the tile, the curvature selects the
                // straight, left or right template.
                if(!direction || !turn) {
                    Log::Error(std::string(LOG) + "belt " + layout.GetTileString(cell) + " cannot be built");
                    return false;
                }
                bool right = *turn == RotationMatrix::right();
                bool left = *turn == RotationMatrix::left();
                const char* name = speed == 2
                    ? (right ? BoardAssets::TWO_BELT_RIGHT_TILE : left ? BoardAssets::TWO_BELT_LEFT_TILE : BoardAssets::TWO_BELT_TILE)
                    : (right ? BoardAssets::ONE_BELT_RIGHT_TILE : left ? BoardAssets::ONE_BELT_LEFT_TILE : BoardAssets::ONE_BELT_TILE);
                tile = Tile(name, cell, *direction);
                if(tile) {
                    // Swaps the tagged parts to this board's own material copy, the one its
                    // scroller moves; parts left on the template's material would not follow that
                    // scroller.
                    tile->ForEachInTree([&](SceneObject& part) {
                        if(part.tag == BoardAssets::BELT_TAG)
                            if(MeshRenderer* renderer = part.GetComponent<MeshRenderer>())
                                renderer->SetSharedMaterial(rubber[speed - 1]);
                    });
                    // Left curves are mirrored across their local x axis by negating that scale,
                    // on top of using their own template.
                    if(left) {
                        glm::vec3 scale = tile->LocalScale();
                        tile->SetLocalScale({-scale.x, scale.y, scale.z});
                    }
                }
            }
            else if(layout.IsPit(cell))
                tile = Tile(BoardAssets::PIT_TILE, cell, Vector(0, 0));
            else if(layout.IsVoid(cell))
                tile = Tile(BoardAssets::VOID_TILE, cell, Vector(0, 0));
            else if(layout.IsGear(cell)) {
                std::optional<RotationMatrix> rotation = layout.GetGearRotation(cell);
                // A gear without a rotation fails the whole board; any rotation other than right
                // gives the left gear.
                if(!rotation)
                    return false;
                bool right = *rotation == RotationMatrix::right();
                tile = Tile(right ? BoardAssets::GEAR_RIGHT_TILE : BoardAssets::GEAR_LEFT_TILE, cell, Vector(0, 0));
            }
            else {
                // A cell that matches no kind ends the build instead of leaving a hole in the
                // board.
                Log::Error("TileGraphics is null");
                return false;
            }
            if(!tile)
                return false;
        }
    return true;
}

// Handles one wall grid per call. Walls sit on the lines between cells, so each grid has its own
// size, and both calls are needed for a complete board.
bool Assembler::WallPass(bool vertical)
{
    const int columns = vertical ? layout.GetWallSize_V_X() : layout.GetWallSize_H_X();
    const int rows = vertical ? layout.GetWallSize_V_Z() : layout.GetWallSize_H_Z();
    const int lastColumn = layout.GetTileSizeX(), lastRow = layout.GetTileSizeZ();
    for(int x = 0; x < columns; ++x)
        for(int z = 0; z < rows; ++z) {
            Vector cell(x, z);
            if(!(vertical ? layout.IsWall_V(cell) : layout.IsWall_H(cell)))
                continue;
            Vector facing = vertical ? layout.GetWallDirection_V(cell) : layout.GetWallDirection_H(cell);
            Vector offset = vertical ? Vector::left() : Vector::back();
            bool edge = vertical ? (x == 0 || x == lastColumn) : (z == 0 || z == lastRow);
            // The side wall piece is used just where an upper frame is built over it; without that
            // frame, border walls look like inner ones.
            const char* name = options.createUpperFrame && edge ? BoardAssets::SIDE_WALL : BoardAssets::THIN_WALL;
            SceneObject* wall = Copy(name, *walls);
            if(!wall)
                return false;
            // On the edge between the two tiles, turned to the facing.
            wall->SetLocalPosition(cell.AsVector3() + 0.5f * offset.AsVector3());
            // The template's own turn is kept under the facing, but its position was replaced
            // above, unlike in Tile.
            wall->SetLocalRotation(facing.AsRotationY() * wall->LocalRotation());
            wall->SetName(BoardSceneAssembly::WallName(x, z, vertical ? 'V' : 'H'));

            int lasers = vertical ? layout.WallLaserCount_V(cell) : layout.WallLaserCount_H(cell);
            bool pusher = vertical ? layout.HasWallPusher_V(cell) : layout.HasWallPusher_H(cell);
            // Lasers take precedence: a wall with both lasers and a pusher gets the lasers alone.
            if(lasers >= 1) {
                float spacing = lasers == 3 ? 0.15f : 0.3f;
                for(int i = 0; i < lasers; ++i) {
                    SceneObject* head = Copy(BoardAssets::WALL_MOUNTED_LASER, *wall);
                    if(!head)
                        return false;
                    head->SetPositionAndRotation(wall->Position(), wall->Rotation());
                    // Centres the row on the wall: three lasers sit at -0.15, 0 and 0.15, two at
                    // -0.15 and 0.15, a single one at 0.
                    float sideways = spacing * (i - (lasers - 1) * 0.5f);
                    // The offset is read in the head's own space, so the head must already have
                    // the wall's position and rotation for "sideways" to run along the wall.
                    head->SetPosition(head->TransformPoint({sideways, 0.4f, 0.0f}));
                }
            }
            else if(pusher) {
                SceneObject* plate = Copy(BoardAssets::WALL_MOUNTED_PUSHER, *wall);
                if(!plate)
                    return false;
                plate->SetPositionAndRotation(wall->Position(), wall->Rotation());
                bool even = vertical ? layout.HasEvenWallPusher_V(cell) : layout.HasEvenWallPusher_H(cell);
                BoardAssets::LightPusherRegisters(*plate, even);
            }
        }
    return true;
}

// Keeps going after a missing piece and gathers the result in one flag, so a single run logs every
// missing frame piece before it reports failure.
bool Assembler::Frame()
{
    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    SceneObject& pretty = root->AddChild("Pretty");
    SceneObject& frame = pretty.AddChild("Frame");
    SceneObject& upper = pretty.AddChild("UpperFrame");
    SceneObject& roof = pretty.AddChild("Roof");
    auto place = [&](const char* name, SceneObject& group, glm::vec3 position, float angle) {
        SceneObject* piece = Copy(name, group);
        if(piece)
            piece->SetPositionAndRotation(position, Yaw(angle));
        return piece != nullptr;
    };
    bool ok = true;
    // Cells are centred on whole coordinates, so the borders lie half a unit outside: 16 rows run
    // from -0.5 to 15.5.
    const float far = rows - 0.5f, right = columns - 0.5f;
    // Near and far sides.
    auto sides = [&](const char* whole, const char* single, SceneObject& group, float y) {
        // A board 12 wide takes one long piece per side, centred at 5.5, midway between columns 0
        // and 11. Other widths are lined with one single piece per column.
        if(columns == 12) {
            ok &= place(whole, group, {5.5f, y, -0.5f}, 0.0f);
            ok &= place(whole, group, {5.5f, y, far}, 180.0f);
        }
        else
            for(int i = 0; i < columns; ++i) {
                ok &= place(single, group, {float(i), y, -0.5f}, 0.0f);
                ok &= place(single, group, {float(i), y, far}, 180.0f);
            }
    };
    auto flanks = [&](const char* whole, const char* single, SceneObject& group, float y) {
        // The same choice for depth: 16 rows take one long piece centred at 7.5, other depths one
        // piece per row.
        if(rows == 16) {
            ok &= place(whole, group, {-0.5f, y, 7.5f}, 90.0f);
            ok &= place(whole, group, {right, y, 7.5f}, 270.0f);
        }
        else
            for(int j = 0; j < rows; ++j) {
                ok &= place(single, group, {-0.5f, y, float(j)}, 90.0f);
                ok &= place(single, group, {right, y, float(j)}, 270.0f);
            }
    };
    if(options.createUpperFrame) {
        sides(BoardAssets::WALL_UPPER_FRAME_12, BoardAssets::WALL_UPPER_FRAME, upper, 1.8f);
        sides(BoardAssets::WALL_ROOF_12, BoardAssets::WALL_ROOF, roof, 0.0f);
        flanks(BoardAssets::WALL_UPPER_FRAME_16, BoardAssets::WALL_UPPER_FRAME, upper, 1.8f);
        flanks(BoardAssets::WALL_ROOF_16, BoardAssets::WALL_ROOF, roof, 0.0f);
    }
    if(options.createLowerFrame) {
        sides(BoardAssets::WALL_FRAME_12, BoardAssets::WALL_FRAME, frame, 0.0f);
        flanks(BoardAssets::WALL_FRAME_16, BoardAssets::WALL_FRAME, frame, 0.0f);
    }
    SceneObject& pillars = pretty.AddChild("Pillars");
    if(options.createUpperFrame) {
        // One pillar template serves all four corners, each with its own quarter turn.
        ok &= place(BoardAssets::WALL_PILLAR, pillars, {-0.5f, 0.0f, -0.5f}, -90.0f);
        ok &= place(BoardAssets::WALL_PILLAR, pillars, {-0.5f, 0.0f, far}, 0.0f);
        ok &= place(BoardAssets::WALL_PILLAR, pillars, {right, 0.0f, -0.5f}, 180.0f);
        ok &= place(BoardAssets::WALL_PILLAR, pillars, {right, 0.0f, far}, 90.0f);
    }
    // The collider is copied only if every piece above was placed, and a missing collider fails
    // the board too.
    return ok && Copy(BoardAssets::BOARD_COLLIDER, *root);
}

// Leaves either a complete new board or none: the old one is gone before building starts, so a
// failure does not bring it back.
SceneObject* Assembler::Build()
{
    // The layout's name is the board's identity in the scene. Removing the old object before
    // creating the new one keeps the lookup from finding the new root.
    if(SceneObject* old = runtime.FindObject(layout.className)) {
        Log::Info(std::string(LOG) + "Board " + layout.className + " destroyed");
        runtime.DestroyImmediate(*old);
    }
    Log::Info(std::string(LOG) + "Board " + layout.className + " created");
    root = &runtime.CreateObject(layout.className);
    root->AddComponent<StaticObject>();
    root->AddChild("Pawns");
    tiles = &root->AddChild("Tiles");
    root->AddChild("Objects");
    walls = &root->AddChild("Walls");
    root->AddChild("Combined");
    root->AddChild("MarkerCanvas");

    // This board's own copies of the belt materials, scrolled to make its belts run.
    TextureScroller& scroller = root->AddComponent<TextureScroller>();
    // Must run before the tile pass, which hands these copies to the belts. Scrolling the shared
    // materials instead would move everything else that uses them.
    for(int speed = 1; speed <= 2; ++speed) {
        std::shared_ptr<Material> shared = BoardAssets::BeltRubber(speed);
        rubber[speed - 1] = shared->Instantiate();
        rubber[speed - 1]->name = shared->name + "_copy";
        scroller.Add(rubber[speed - 1], {0.0f, BoardAssets::BeltScrollSpeed(speed)});
    }

    // Stops at the first failing step; destroying the root also removes whatever the earlier steps
    // hung under it.
    if(!TilePass() || !WallPass(true) || !WallPass(false) || !Frame()) {
        Log::Error(std::string(LOG) + "Board " + layout.className + " could not be built");
        runtime.DestroyImmediate(*root);
        return nullptr;
    }
    return root;
}

}  // namespace

// Each call uses a fresh assembler, so no random state or pointer carries over from one board to
// the next.
SceneObject* BoardSceneAssembly::Build(SceneRuntime& runtime, const BoardConfig& layout, const Options& options)
{
    return Assembler(runtime, layout, options).Build();
}

SceneObject* BoardSceneAssembly::Build(SceneRuntime& runtime, const BoardConfig& layout)
{
    return Build(runtime, layout, Options());
}

// Two digits per coordinate: cell (3, 11) becomes "0311". Names stay four characters long and
// distinct for coordinates from 0 to 99.
std::string BoardSceneAssembly::TileName(int x, int z)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%02d%02d", x, z);
    return name;
}

// The grid letter separates the two walls that one cell can have: (3, 11) gives "0311_V" and
// "0311_H".
std::string BoardSceneAssembly::WallName(int x, int z, char grid)
{
    return TileName(x, z) + "_" + grid;
}

}  // namespace gs
