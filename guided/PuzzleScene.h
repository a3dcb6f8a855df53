#pragma once

namespace gs {

class SceneRuntime;

// The board scene of every puzzle level, "PuzzleLevel". It starts empty: the
// puzzle mode builds the level's board into it at run time from the board's
// templates, which the shared board scene loaded before it holds. The
// annotation and pop-up templates of the in-game screen are registered with
// it when the runtime does not have them yet.
class PuzzleScene {
public:
    static constexpr const char* NAME = "PuzzleLevel";

    // Registers the scene with the runtime, replacing a scene of that name.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
