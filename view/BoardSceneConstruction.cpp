/*
 * Turns a logical board layout into a tree of scene objects by copying the templates named in the
 * scene's ConfigurationManager. ConfigureBoardGraphics destroys the earlier board of that name and
 * hands over to a short-lived Builder, which makes the root, its groups, the belt materials and
 * the marker canvas, then runs the tile pass, the vertical walls, the horizontal walls and the
 * frame. A step that returns false ends the build and the whole root is destroyed, so the caller
 * gets a board that passed all four steps or null. The static Instantiate functions do the copying
 * and placing, and pass a missing template on as null.
 */
#include "view/BoardSceneConstruction.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "assets/BoardAssets.h"
#include "model/BoardConfig.h"
#include "model/RotationMatrix.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/ChangeUVCoord.h"
#include "view/ConfigurationManager.h"
#include "view/MarkerTemplates.h"
#include "view/OffBoardTrigger.h"
#include "view/PawnBadges.h"
#include "view/PrefabManager.h"
#include "view/Pusher.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// glm's constructor takes w first, so this is the rotation that turns nothing.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// One run of ConfigureBoardGraphics.
class Builder {
public:
    // Keeps references to the templates and the layout, so both must outlive the Builder;
    // ConfigureBoardGraphics uses it as a temporary within one statement.
    Builder(const ConfigurationManager& templates, const BoardConfig& layout, bool lower, bool upper)
        : templates(templates), layout(layout), createLowerFrame(lower), createUpperFrame(upper) {}

    // Sets root, tiles, walls and rubber before it runs the passes, which use them without a
    // check.
    SceneObject* Build();

private:
    void Mark(SceneObject& tile, const char* name, int number);
    // The tile functions and passes return false when a part the board cannot do without is
    // missing; Build then discards everything made so far.
    bool PlainTile(Vector cell);
    bool BeltTile(Vector cell);
    bool TilePass();
    bool WallPass(bool vertical);
    bool Frame();

    const ConfigurationManager& templates;
    const BoardConfig& layout;
    const bool createLowerFrame;
    const bool createUpperFrame;
    SceneObject* root = nullptr;
    SceneObject* tiles = nullptr;
    SceneObject* walls = nullptr;
    // Indexed by belt speed minus one: [0] is for speed 1, [1] for speed 2.
    std::shared_ptr<Material> rubber[2];
};

// Hangs a marking under the tile. The number matters only for start and checkpoint markings, and a
// missing template is logged but does not fail the tile.
void Builder::Mark(SceneObject& tile, const char* name, int number) {
    SceneObject* marking = BoardSceneConstruction::ConditionalInstantiate(name, &tile);
    if (!marking) return;
    // Markings read the same way up whatever quarter turn the tile got.
    marking->SetRotation(IDENTITY);
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    if (name == std::string(BoardAssets::START_MARKING))
        BoardAssets::SetStartNumber(*marking, number);
    else if (name == std::string(BoardAssets::CHECKPOINT_MARKING))
        BoardAssets::SetCheckpointNumber(*marking, number);
}

// Also builds the start, checkpoint and antenna cells, which are plain tiles with a marking on
// top.
bool Builder::PlainTile(Vector cell) {
    TileGraphics* tile =
        BoardSceneConstruction::InstantiateTileGraphics(templates.plainTile, cell, Vector(0, 0), *tiles);
    if (!tile) return false;
    SceneObject& object = tile->Object();
    // The draws come from the shared generators in a fixed order: the turn, then the sheet column,
    // then the row. BuildCourse seeds those generators, so an added, dropped or reordered draw
    // changes the look of the tiles that follow. The turn is multiplied in front of the template's
    // own rotation, which is therefore kept.
    object.SetLocalRotation(Yaw(90.0f * Utility::Random(0, 4)) * object.LocalRotation());
    if (ChangeUVCoord* sheet = object.GetComponentInChildren<ChangeUVCoord>(true);
        sheet && sheet->hasTileSheet) {
        int columns = static_cast<int>(sheet->tileSheetSize.x);
        int rows = static_cast<int>(sheet->tileSheetSize.y);
        int u = Utility::Random(0, columns), v = Utility::Random(0, rows);
        // On a sheet of 4 by 4 pictures s is 0.25, so u = 2 and v = 1 select the picture that
        // starts at (0.5, 0.25) and is 0.25 wide and high. A column count of zero gives 1 instead
        // of a division by zero.
        float s = columns > 0 ? 1.0f / columns : 1.0f;
        sheet->SetUVCoordinates({s * u, s * v}, {s, s});
    }
    // Only the first match counts: a cell that is both start and checkpoint gets the start marking
    // alone, and an ordinary plain cell gets none.
    if (layout.IsStart(cell))
        Mark(object, BoardAssets::START_MARKING, layout.GetStartIndex(cell).value_or(0));
    else if (layout.IsCheckpoint(cell)) {
        // A cell may stand for several checkpoint numbers; the marking shows the first, or 0 when
        // the list is empty.
        std::vector<int> index = layout.GetCheckpointIndex(cell);
        Mark(object, BoardAssets::CHECKPOINT_MARKING, index.empty() ? 0 : index.front());
    } else if (layout.IsAntenna(cell))
        Mark(object, BoardAssets::ANTENNA_MARKING, 0);
    return true;
}

// Picks one of six templates from speed and curvature, gives the belt surface this board's
// material and switches on the marker for its speed.
bool Builder::BeltTile(Vector cell) {
    std::optional<Vector> direction = layout.GetBeltDirection(cell);
    std::optional<RotationMatrix> turn = layout.GetBeltCurvature(cell);
    // A missing speed, or one other than 2, counts as 1, which also keeps the index speed - 1
    // within the two rubber materials.
    int speed = layout.GetBeltSpeed(cell).value_or(1) == 2 ? 2 : 1;
    if (!direction || !turn) {
        Log::Error("ConfigurationManager: belt " + layout.GetTileString(cell) + " cannot be built");
        return false;
    }
    // A curvature that is neither right nor left selects the straight template and leaves the
    // marker unshifted and unturned.
    bool right = *turn == RotationMatrix::right();
    bool left = *turn == RotationMatrix::left();
    const std::string& name = speed == 2 ? (right  ? templates.twoBeltRightTile
                                            : left ? templates.twoBeltLeftTile
                                                   : templates.twoBeltTile)
                                         : (right  ? templates.oneBeltRightTile
                                            : left ? templates.oneBeltLeftTile
                                                   : templates.oneBeltTile);
    TileGraphics* tile = BoardSceneConstruction::InstantiateTileGraphics(name, cell, *direction, *tiles);
    if (!tile) return false;
    SceneObject& object = tile->Object();
    bool painted = false;
    // The walk visits the whole tree, so the flag limits the repainting to the first tagged part
    // that has a MeshRenderer; a tagged part without one is passed over. The material is shared,
    // not copied, so belts of the same speed change together when it is altered.
    object.ForEachInTree([&](SceneObject& part) {
        if (!painted && part.tag == BoardAssets::BELT_TAG)
            if (MeshRenderer* renderer = part.GetComponent<MeshRenderer>()) {
                renderer->SetSharedMaterial(rubber[speed - 1]);
                painted = true;
            }
    });
    glm::vec3 offset(0.0f);
    float angle = 0.0f;
    // On a curve the marker is shifted towards one side and turned 45 degrees; right and left
    // differ in the sign of the x shift and of the angle.
    if (left) {
        offset = {0.1f, 0.0f, 0.05f};
        angle = -45.0f;
    } else if (right) {
        offset = {-0.1f, 0.0f, 0.05f};
        angle = 45.0f;
    }
    if (speed == 2)
        tile->Belt2Marker(true, offset, Yaw(angle));
    else
        tile->Belt1Marker(true, offset, Yaw(angle));
    // A left curve is mirrored by negating its x scale: (1, 1, 1) becomes (-1, 1, 1). Whatever
    // size the template has is kept.
    if (left) {
        glm::vec3 scale = object.LocalScale();
        object.SetLocalScale({-scale.x, scale.y, scale.z});
    }
    return true;
}

// Builds the tiles column by column, with z running fastest. The order also decides which random
// draws a plain tile gets, so swapping the loops would change the look of a seeded board.
bool Builder::TilePass() {
    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z) {
            Vector cell(x, z);
            bool ok = true;
            // The kinds are tested from here down and the first match decides the template, so the
            // order matters for a cell that answers to more than one.
            if (layout.IsStart(cell) || layout.IsPlain(cell) || layout.IsCheckpoint(cell) ||
                layout.IsAntenna(cell))
                ok = PlainTile(cell);
            else if (layout.IsShop(cell))
                ok = BoardSceneConstruction::InstantiateTileGraphics(templates.shopTile, cell, Vector(0, 0),
                                                                     *tiles);
            else if (layout.IsBelt(cell))
                ok = BeltTile(cell);
            else if (layout.IsPit(cell)) {
                TileGraphics* tile = BoardSceneConstruction::InstantiateTileGraphics(templates.pitTile, cell,
                                                                                     Vector(0, 0), *tiles);
                ok = tile != nullptr;
                // Smoke is an extra: without a PrefabManager, a template name or the template
                // itself, the pit is still built.
                PrefabManager* prefabs = PrefabManager::Instance();
                if (tile && prefabs && !prefabs->effects.PitSmoke.empty())
                    if (SceneObject* smoke = BoardSceneConstruction::ConditionalInstantiate(
                            prefabs->effects.PitSmoke, &tile->Object()))
                        smoke->SetLocalPosition({0.0f, smoke->LocalPosition().y, 0.0f});
            } else if (layout.IsVoid(cell))
                ok = BoardSceneConstruction::InstantiateTileGraphics(templates.voidTile, cell, Vector(0, 0),
                                                                     *tiles);
            else if (layout.IsGear(cell)) {
                // A gear without a rotation gets no tile and so fails the board; a rotation other
                // than right is built as a left gear.
                std::optional<RotationMatrix> rotation = layout.GetGearRotation(cell);
                bool right = rotation && *rotation == RotationMatrix::right();
                TileGraphics* tile = rotation ? BoardSceneConstruction::InstantiateTileGraphics(
                                                    right ? templates.gearRightTile : templates.gearLeftTile,
                                                    cell, Vector(0, 0), *tiles)
                                              : nullptr;
                ok = tile != nullptr;
                if (tile && right)
                    tile->GearRightMarker(true);
                else if (tile)
                    tile->GearLeftMarker(true);
            } else {
                // A cell of no known kind stops the build, since skipping it would leave a hole in
                // the board.
                Log::Error("TileGraphics is null");
                return false;
            }
            if (!ok) return false;
        }
    return true;
}

// Builds one of the two wall grids, the vertical one when the flag is true, with the lasers or the
// pusher of each wall.
bool Builder::WallPass(bool vertical) {
    const int columns = vertical ? layout.GetWallSize_V_X() : layout.GetWallSize_H_X();
    const int rows = vertical ? layout.GetWallSize_V_Z() : layout.GetWallSize_H_Z();
    const int lastColumn = layout.GetTileSizeX(), lastRow = layout.GetTileSizeZ();
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z) {
            Vector cell(x, z);
            if (!(vertical ? layout.IsWall_V(cell) : layout.IsWall_H(cell))) continue;
            Vector facing = vertical ? layout.GetWallDirection_V(cell) : layout.GetWallDirection_H(cell);
            // A vertical wall stands on the left edge of its cell and a horizontal one on the back
            // edge. The far border therefore belongs to a cell one past the last tile: on a board
            // of 12 columns, vertical border walls have x = 0 or x = 12.
            Vector offset = vertical ? Vector::left() : Vector::back();
            bool edge = vertical ? (x == 0 || x == lastColumn) : (z == 0 || z == lastRow);
            // Border walls use the side wall only when the upper frame is built too; otherwise
            // they look like inner walls.
            const std::string& name = createUpperFrame && edge ? templates.sideWall : templates.thinWall;
            WallGraphics* wall =
                BoardSceneConstruction::InstantiateWallGraphics(name, *walls, cell, offset, facing);
            if (!wall) return false;
            wall->Object().SetName(BoardSceneConstruction::WallName(x, z, vertical));

            int lasers = vertical ? layout.WallLaserCount_V(cell) : layout.WallLaserCount_H(cell);
            bool pusher = vertical ? layout.HasWallPusher_V(cell) : layout.HasWallPusher_H(cell);
            // Lasers win over a pusher: a wall that has both gets only the lasers.
            if (lasers >= 1) {
                // The heads are spread evenly about the middle of the wall. Three lie at -0.15, 0
                // and 0.15, two at -0.15 and 0.15, and a single one at 0.
                float spacing = lasers == 3 ? 0.15f : 0.3f;
                for (int i = 0; i < lasers; ++i)
                    if (!BoardSceneConstruction::InstantiateWallLaser(
                            templates.wallMountedLaser, wall->Object(), spacing * (i - (lasers - 1) * 0.5f)))
                        return false;
            } else if (pusher) {
                SceneObject* plate = BoardSceneConstruction::InstantiateWallPusher(
                    templates.wallMountedPusher, wall->Object());
                if (!plate) return false;
                bool even = vertical ? layout.HasEvenWallPusher_V(cell) : layout.HasEvenWallPusher_H(cell);
                // A plate without a Pusher component is still accepted; its registers are then lit
                // directly through BoardAssets.
                if (Pusher* component = plate->GetComponent<Pusher>())
                    component->SetupPushOnEvenRegisters(even);
                else
                    BoardAssets::LightPusherRegisters(*plate, even);
            }
            // By now the lasers or the pusher hang under the wall, so a new kind of attachment
            // belongs above this call if it is to be present here.
            wall->LookForExtras();
        }
    return true;
}

// Builds the surroundings asked for, and the off-board collider in every case. The group objects
// are created even when they stay empty.
bool Builder::Frame() {
    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    SceneObject& pretty = root->AddChild("Pretty");
    SceneObject& frame = pretty.AddChild("Frame");
    SceneObject& upper = pretty.AddChild("UpperFrame");
    SceneObject& roof = pretty.AddChild("Roof");
    bool ok = true;
    auto place = [&](const std::string& name, SceneObject& group, glm::vec3 position, float angle) {
        // A failed piece clears ok but does not stop the work, so one run logs the missing
        // templates of all the pieces it tries.
        ok &= BoardSceneConstruction::InstantiateWallFrame(name, position, angle, group) != nullptr;
    };
    // Tile centres lie on whole numbers, so the board reaches half a tile beyond them: 12 by 16
    // tiles span x from -0.5 to 11.5 and z from -0.5 to 15.5.
    const float far = rows - 0.5f, right = columns - 0.5f;
    auto sides = [&](const std::string& whole, const std::string& single, SceneObject& group, float y) {
        // Exactly 12 columns take one long piece per side, centred at 5.5, halfway between columns
        // 0 and 11. Other widths are put together from one piece per column. The far side is
        // turned by 180 degrees to face the opposite way.
        if (columns == 12) {
            place(whole, group, {5.5f, y, -0.5f}, 0.0f);
            place(whole, group, {5.5f, y, far}, 180.0f);
        } else
            for (int i = 0; i < columns; ++i) {
                place(single, group, {float(i), y, -0.5f}, 0.0f);
                place(single, group, {float(i), y, far}, 180.0f);
            }
    };
    auto flanks = [&](const std::string& whole, const std::string& single, SceneObject& group, float y) {
        // The same for the two other sides: 16 rows take one piece centred at 7.5, other lengths
        // one piece per row.
        if (rows == 16) {
            place(whole, group, {-0.5f, y, 7.5f}, 90.0f);
            place(whole, group, {right, y, 7.5f}, 270.0f);
        } else
            for (int j = 0; j < rows; ++j) {
                place(single, group, {-0.5f, y, float(j)}, 90.0f);
                place(single, group, {right, y, float(j)}, 270.0f);
            }
    };
    if (createUpperFrame) {
        sides(templates.wallUpperFrame_12, templates.wallUpperFrame, upper, 1.8f);
        sides(templates.wallRoof_12, templates.wallRoof, roof, 0.0f);
    }
    if (createLowerFrame) sides(templates.wallFrame_12, templates.wallFrame, frame, 0.0f);
    if (createUpperFrame) {
        flanks(templates.wallUpperFrame_16, templates.wallUpperFrame, upper, 1.8f);
        flanks(templates.wallRoof_16, templates.wallRoof, roof, 0.0f);
    }
    if (createLowerFrame) flanks(templates.wallFrame_16, templates.wallFrame, frame, 0.0f);
    SceneObject& pillars = pretty.AddChild("Pillars");
    // The four corner pillars go with the upper frame; each is turned a quarter further than its
    // neighbour.
    if (createUpperFrame) {
        place(templates.wallPillar, pillars, {-0.5f, 0.0f, -0.5f}, -90.0f);
        place(templates.wallPillar, pillars, {-0.5f, 0.0f, far}, 0.0f);
        place(templates.wallPillar, pillars, {right, 0.0f, -0.5f}, 180.0f);
        place(templates.wallPillar, pillars, {right, 0.0f, far}, 90.0f);
    }
    // Needed even when no frame was asked for: without the collider template the board fails.
    SceneObject* collider = BoardSceneConstruction::ConditionalInstantiate(templates.boardCollider, root);
    if (!collider) return false;
    // The trigger gets the board's size in tiles; a collider without the component is accepted as
    // it is.
    if (OffBoardTrigger* trigger = collider->GetComponent<OffBoardTrigger>())
        trigger->Init(static_cast<float>(columns), static_cast<float>(rows));
    return ok;
}

SceneObject* Builder::Build() {
    SceneRuntime& runtime = templates.Object().Runtime();
    Log::Info("ConfigurationManager: Board " + layout.className + " created");
    // The root carries the layout's class name, by which ResetGraphics finds it before the next
    // build.
    root = &runtime.CreateObject(layout.className);
    root->AddComponent<StaticObject>();
    root->AddChild("Pawns");
    tiles = &root->AddChild("Tiles");
    root->AddChild("Objects");
    walls = &root->AddChild("Walls");
    root->AddChild("Combined");

    // This board's own copies of the belt materials, which the round engine scrolls.
    PrefabManager* prefabs = PrefabManager::Instance();
    // Runs before the tile pass, where BeltTile hands these copies out. The originals come from
    // the PrefabManager, or from BoardAssets when the scene has none.
    for (int speed = 1; speed <= 2; ++speed) {
        std::shared_ptr<Material> shared =
            prefabs ? (speed == 1 ? prefabs->materials.beltRubber1 : prefabs->materials.beltRubber2)
                    : BoardAssets::BeltRubber(speed);
        rubber[speed - 1] = shared->Instantiate();
        rubber[speed - 1]->name = shared->name + "_copy";
    }

    SceneObject* canvas = nullptr;
    if (prefabs && !prefabs->markers.markerCanvas.empty())
        canvas = BoardSceneConstruction::ConditionalInstantiate(prefabs->markers.markerCanvas, root);
    // An empty object stands in when there is no canvas template, so a missing one never fails the
    // board. The name is then set so that it is the same either way.
    if (!canvas) canvas = &root->AddChild("MarkerCanvas");
    canvas->SetName("MarkerCanvas");
    MarkerTemplates::UseMainCamera(*canvas);
    // A static shared by all tiles, so it refers to the canvas of the latest build. It is set
    // before the tile pass, which switches on belt and gear markers.
    TileGraphics::markerCanvas = canvas;

    // The first step that fails skips the rest. Everything the steps create hangs under root, so
    // destroying root removes it all.
    if (!TilePass() || !WallPass(true) || !WallPass(false) || !Frame()) {
        Log::Error("ConfigurationManager: Board " + layout.className + " could not be built");
        runtime.DestroyImmediate(*root);
        return nullptr;
    }
    return root;
}

}  // namespace

SceneObject* BoardSceneConstruction::ConfigureBoardGraphics(const BoardConfig& boardConfig,
                                                            bool createLowerFrame, bool createUpperFrame) {
    // The old board goes first, so it is gone even when the new one cannot be built.
    ResetGraphics(boardConfig.className);
    ConfigurationManager* templates = ConfigurationManager::Instance();
    if (!templates) {
        Log::Error("ConfigurationManager: no templates found; board " + boardConfig.className + " not built");
        return nullptr;
    }
    return Builder(*templates, boardConfig, createLowerFrame, createUpperFrame).Build();
}

void BoardSceneConstruction::ResetGraphics(const std::string& name) {
    // The badges are removed even when there is no runtime or no board of that name.
    PawnBadges::DestroyAll();
    SceneRuntime* runtime = SceneRuntime::Current();
    if (!runtime) return;
    if (SceneObject* old = runtime->FindObject(name)) {
        Log::Info("ConfigurationManagar: Board " + name + " destroyed");
        runtime->DestroyImmediate(*old);
    }
}

SceneObject* BoardSceneConstruction::ConditionalInstantiate(const std::string& templateName,
                                                            SceneObject* parent) {
    SceneRuntime* runtime = SceneRuntime::Current();
    // Having no current runtime is treated like a missing template: logged, with null as the
    // result.
    SceneObject* copy = runtime ? runtime->Instantiate(templateName, parent) : nullptr;
    if (!copy) Log::Error("ConfigurationManager: no template " + templateName);
    return copy;
}

// A direction of (0, 0) is what the tile pass hands in for tiles that have none; belts pass their
// own.
TileGraphics* BoardSceneConstruction::InstantiateTileGraphics(const std::string& templateName,
                                                              Vector position, Vector direction,
                                                              SceneObject& parent) {
    SceneObject* copy = ConditionalInstantiate(templateName, &parent);
    if (!copy) return nullptr;
    TileGraphics* tile = copy->GetComponent<TileGraphics>();
    if (!tile) {
        Log::Error("ConfigurationManager: template " + templateName + " is no tile");
        // The copy is already in the scene under its parent, so it must be destroyed here or it
        // would stay behind as a nameless extra.
        copy->Runtime().DestroyImmediate(*copy);
        return nullptr;
    }
    tile->InitLocation(position, direction);
    copy->SetName(TileName(position.x, position.z));
    return tile;
}

WallGraphics* BoardSceneConstruction::InstantiateWallGraphics(const std::string& templateName,
                                                              SceneObject& parent, Vector position,
                                                              Vector offset, Vector direction) {
    SceneObject* copy = ConditionalInstantiate(templateName, &parent);
    if (!copy) return nullptr;
    WallGraphics* wall = copy->GetComponent<WallGraphics>();
    if (!wall) {
        Log::Error("ConfigurationManager: template " + templateName + " is no wall");
        copy->Runtime().DestroyImmediate(*copy);
        return nullptr;
    }
    // Unlike a tile, the wall gets its name from the caller, since only the caller knows which
    // grid it belongs to.
    wall->Init(position, offset, direction);
    return wall;
}

SceneObject* BoardSceneConstruction::InstantiateWallLaser(const std::string& templateName, SceneObject& wall,
                                                          float offset) {
    SceneObject* head = ConditionalInstantiate(templateName, &wall);
    if (!head) return nullptr;
    // The head must take the wall's pose first, because TransformPoint then works along the wall's
    // own axes: an offset of 0.15 becomes the point (0.15, 0.4, 0) as seen from the wall,
    // whichever way it faces.
    head->SetPositionAndRotation(wall.Position(), wall.Rotation());
    head->SetPosition(head->TransformPoint({offset, 0.4f, 0.0f}));
    return head;
}

SceneObject* BoardSceneConstruction::InstantiateWallPusher(const std::string& templateName,
                                                           SceneObject& wall) {
    SceneObject* plate = ConditionalInstantiate(templateName, &wall);
    // The plate takes the wall's exact pose, so any distance from the wall has to be part of the
    // template.
    if (plate) plate->SetPositionAndRotation(wall.Position(), wall.Rotation());
    return plate;
}

SceneObject* BoardSceneConstruction::InstantiateWallFrame(const std::string& templateName,
                                                          const glm::vec3& position, float rotation,
                                                          SceneObject& parent) {
    SceneObject* piece = ConditionalInstantiate(templateName, &parent);
    // Sets a world pose after parenting, so the position does not depend on where the group
    // stands.
    if (piece) piece->SetPositionAndRotation(position, Yaw(rotation));
    return piece;
}

std::string BoardSceneConstruction::TileName(int x, int z) {
    char name[16];
    // Cell (3, 15) gives "0315". Two digits are a minimum width, not a limit, and snprintf cuts
    // the text off rather than write past the buffer.
    std::snprintf(name, sizeof(name), "%02d%02d", x, z);
    return name;
}

std::string BoardSceneConstruction::WallName(int x, int z, bool vertical) {
    return TileName(x, z) + (vertical ? "_V" : "_H");
}

}  // namespace gs
