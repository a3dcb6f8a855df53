/*
 * Makes each course layout a scene that is built by code, and sets up the templates and registries
 * that board building draws on. BuildCourse reseeds the shared random generators from the layout's
 * name, builds and decorates the board, then reseeds them from numbers drawn beforehand.
 * BuildSharedBoard has to come first, because a board cannot be built without the
 * ConfigurationManager it creates.
 */
#include "view/BoardScenes.h"

#include <climits>
#include <cstdint>
#include <memory>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/Device_CheapNavigator.h"
#include "model/Utility.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardBuilder.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardTemplates.h"
#include "view/ConfigurationManager.h"
#include "view/PrefabManager.h"
#include "view/SceneryProps.h"
#include "view/TileGraphics.h"

namespace gs {

void BoardScenes::Register(SceneRuntime& runtime) {
    // The function keeps its own copy of the name, since it can run long after this loop has
    // ended.
    for (const std::string& name : CourseLayoutNames())
        runtime.RegisterScene(name, [name](Scene&) { BuildCourse(name); });
}

void BoardScenes::BuildSharedBoard(SceneRuntime& runtime) {
    BoardTemplates::Register(runtime);
    // The suggested path of the in-game menu lights its tiles' path highlights.
    Device_CheapNavigator::routeLights = TileGraphics::LightRoute;
    SceneObject& registries = runtime.CreateObject("Registries");
    registries.AddComponent<ConfigurationManager>();
    registries.AddComponent<PrefabManager>();
}

void BoardScenes::BuildCourse(const std::string& layoutName) {
    SceneRuntime* runtime = SceneRuntime::Current();
    if (!runtime) return;
    // The plain tiles' turns come from the shared generators: run them from a
    // seed of the course's own, then let them go on from where they would have been.
    const uint64_t resumeInt = static_cast<uint64_t>(Utility::Random(0, INT_MAX));
    const uint64_t resumeFloat = static_cast<uint64_t>(Utility::Random(0.0f, 1.0f) * float(INT_MAX));
    // Mixes the name byte by byte into a seed, so equal names give equal boards; unsigned overflow
    // simply wraps round.
    uint64_t seed = 1469598103934665603ull;
    for (unsigned char c : layoutName) seed = (seed ^ c) * 1099511628211ull;
    Utility::SeedSharedGenerators(seed, seed + 1);

    SceneObject& tools = runtime->CreateObject(layoutName + "_Tools");
    BoardBuilder& builder = tools.AddComponent<BoardBuilder>();
    // Must be set before the three calls below, which work on the layout named here.
    builder.boardConfigToBuild = layoutName;
    builder.BuildBoard();
    builder.MakeupFrame();
    builder.MakeupBoard();
    if (const std::unique_ptr<BoardConfig> layout = CreateLayout(layoutName))
        SceneryProps::Place(*layout, seed);

    Utility::SeedSharedGenerators(resumeInt, resumeFloat);
}

bool BoardScenes::BuildBareCourse(const std::string& layoutName) {
    const std::unique_ptr<BoardConfig> layout = CreateLayout(layoutName);
    // With the upper frame off, border walls are thin ones too.
    return layout && BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false);
}

}  // namespace gs
