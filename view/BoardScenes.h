#pragma once

#include <string>

namespace gs {

class SceneRuntime;

// The board scenes of the courses: one scene per course layout, named after
// the layout, whose builder runs the board tools (BoardBuilder: the board,
// the frame decoration and the board decoration) and dresses it with its
// props and lamps (SceneryProps), with fixed seeds, so that a course looks the
// same every time it loads. The scenes need the templates
// (BoardTemplates) and the registries (ConfigurationManager, PrefabManager)
// of the shared board scene loaded before them, which every play scene, tool
// and test that shows a board starts from.
class BoardScenes {
public:
    // The name of the scene every play scene loads first.
    static constexpr const char* SHARED_BOARD = "SharedBoard";

    // Builds the shared board scene's content into the scene being built (or
    // the active scene): the board's templates and an object "Registries"
    // holding the ConfigurationManager and the PrefabManager. It also plugs the
    // tiles' path highlights into the Cheap Navigator's route display.
    static void BuildSharedBoard(SceneRuntime& runtime);
    // Registers the scene of every course layout.
    static void Register(SceneRuntime& runtime);
    // Builds the board scene objects of a course into the scene being built
    // (or the active scene): the same objects in the same places on every call.
    static void BuildCourse(const std::string& layoutName);
    // Builds only the tiles and walls of a layout's board, with neither frame nor
    // decoration, into the scene being built (a quick board for tests); false
    // for an unknown layout or a board that cannot be built.
    static bool BuildBareCourse(const std::string& layoutName);
};

}  // namespace gs
