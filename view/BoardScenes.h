#pragma once

#include <string>

namespace gs {

class SceneRuntime;

// The board scenes of the courses: one scene per course layout, named after
// the layout, whose builder runs the board tools (BoardBuilder: the board,
// the frame decoration and the board decoration) with fixed seeds, so that a
// course looks the same every time it loads. The scenes need the templates
// (BoardTemplates) and the registries (ConfigurationManager, PrefabManager)
// of the play scene they are added to.
class BoardScenes {
public:
    // Registers the scene of every course layout.
    static void Register(SceneRuntime& runtime);
    // Builds the board scene objects of a course into the scene being built
    // (or the active scene): the same objects in the same places on every call.
    static void BuildCourse(const std::string& layoutName);
};

}  // namespace gs
