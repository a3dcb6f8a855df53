#pragma once

#include <cstdint>
#include <string>

namespace gs {

class BoardConfig;
class SceneObject;
class SceneRuntime;
class Vector;

// Assembles the 3D board of a layout straight from its codes with the board
// templates of BoardAssets (registered with the runtime beforehand): a root
// named after the layout's class name holding "Pawns", "Tiles", "Objects",
// "Walls", "Combined" and "MarkerCanvas", one tile object per cell named with
// its two-digit x and z ("0315"), one wall object per wall cell named the same
// with "_V" or "_H" behind, wall lasers and pushers on their walls, and, as
// asked, the lower and upper frame under "Pretty". The placement rules are
// those the board construction will follow; this is the piece it can reuse or
// replace. It needs the model (layout readers) and the assets, so it lives with
// the tools until the board construction takes it over.
class BoardSceneAssembly {
public:
    struct Options {
        bool createLowerFrame = true;
        bool createUpperFrame = false;
        // Lay the start numbers, checkpoint rings and antenna rings on their tiles.
        bool markTiles = true;
        // Stand a numbered flag pole on every numbered checkpoint candidate and
        // an antenna tower on every antenna candidate (what a board shows once
        // bound to a game, for pictures of a layout).
        bool placeFlagsAndAntennas = false;
        // Seed of the quarter turns of the plain tiles.
        uint32_t seed = 1;
    };

    // Builds the board scene object, replacing one of the same name; null,
    // logged, when a template is missing or a tile code has no kind.
    static SceneObject* Build(SceneRuntime& runtime, const BoardConfig& layout, const Options& options);
    // Builds with the default options.
    static SceneObject* Build(SceneRuntime& runtime, const BoardConfig& layout);

    // The name of a tile object, and of a wall object of a grid ("V" or "H").
    static std::string TileName(int x, int z);
    static std::string WallName(int x, int z, char grid);
};

}  // namespace gs
