#pragma once

namespace gs {

class SceneRuntime;

// The board scene of the tutorial, "Tutorial", named after its layout: the
// tutorial's board built with its frame and decoration as a course's is,
// which the tutorial mode binds its board to. It needs the shared board scene
// loaded before it. The annotation and pop-up templates of the in-game
// screen are registered with it when the runtime does not have them yet.
class TutorialScene {
public:
    static constexpr const char* NAME = "Tutorial";

    // Registers the layout and the scene with the runtime, replacing a scene of that name.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
