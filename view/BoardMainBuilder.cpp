/*
 * Builds the menu's backdrop board with the same construction code as the bare courses, and finds
 * or activates its scene through the current SceneRuntime, if there is one.
 */
#include "view/BoardMainBuilder.h"

#include <memory>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardSceneConstruction.h"

namespace gs {

void BoardMainBuilder::BuildBoard() {
    std::unique_ptr<BoardConfig> layout = CreateLayout(LAYOUT);
    if (!layout) {
        Log::Error("BoardMainBuilder: no layout " + std::string(LAYOUT));
        return;
    }
    // Running the tool again replaces the earlier board of that name; a failed build is logged in
    // the call, so the null result is dropped here.
    BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true);
}

Scene* BoardMainBuilder::GetScene() const {
    SceneRuntime* runtime = SceneRuntime::Current();
    return runtime ? runtime->FindScene(sceneName) : nullptr;
}

void BoardMainBuilder::SetActiveScene() {
    if (SceneRuntime* runtime = SceneRuntime::Current()) runtime->SetActiveScene(sceneName);
}

}  // namespace gs
