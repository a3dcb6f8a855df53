#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "model/Vector.h"

namespace gs {

class BoardConfig;
class SceneObject;
class TileGraphics;
class WallGraphics;

// Builds the 3D board of a layout from the templates of the scene's
// ConfigurationManager: a root named after the layout's class name, marked
// static, holding "Pawns", "Tiles" (one object per cell named with its
// two-digit x and z, "0315"), "Objects", "Walls" (one object per wall cell,
// named the same with "_V" or "_H" behind), "Combined", "MarkerCanvas" and, as
// asked, the lower frame, the upper frame, the roof and the pillars under
// "Pretty", and the off-board trigger. Start tiles show their start number and
// checkpoint candidates their number; the flag poles and the antenna tower are
// put up later, when a game binds the board (SceneBoardBinding).
//
// The logical board's construction lives in the model, which cannot see the
// scene; this is its scene half, used by the board builder tools and by the
// puzzle levels that build their board at run time.
class BoardSceneConstruction {
public:
    // Builds the board scene object, replacing one of the same name. Null when
    // the scene has no ConfigurationManager, a template is missing or a tile
    // code has no kind (logged; nothing is left half-built).
    static SceneObject* ConfigureBoardGraphics(const BoardConfig& boardConfig, bool createLowerFrame,
                                               bool createUpperFrame);
    // Destroys at once the board scene object called `name`, if there is one.
    static void ResetGraphics(const std::string& name);

    // A new copy of a template of the current runtime; null (logged) when there is none.
    static SceneObject* ConditionalInstantiate(const std::string& templateName,
                                               SceneObject* parent = nullptr);
    // A tile object under `parent`, moved by the cell and turned to direction.
    static TileGraphics* InstantiateTileGraphics(const std::string& templateName, Vector position,
                                                 Vector direction, SceneObject& parent);
    // A wall object under `parent`, on the edge of cell towards offset, turned to direction.
    static WallGraphics* InstantiateWallGraphics(const std::string& templateName, SceneObject& parent,
                                                 Vector position, Vector offset, Vector direction);
    // A laser head on a wall, `offset` sideways from its middle and 0.4 up.
    static SceneObject* InstantiateWallLaser(const std::string& templateName, SceneObject& wall,
                                             float offset);
    // A pusher on a wall.
    static SceneObject* InstantiateWallPusher(const std::string& templateName, SceneObject& wall);
    // A frame piece under `parent` at a world position, turned `rotation` degrees about the vertical.
    static SceneObject* InstantiateWallFrame(const std::string& templateName, const glm::vec3& position,
                                             float rotation, SceneObject& parent);

    // The name of a tile object, and of a wall object of the vertical (true) or horizontal grid.
    static std::string TileName(int x, int z);
    static std::string WallName(int x, int z, bool vertical);
};

}  // namespace gs
