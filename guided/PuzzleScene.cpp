/*
 * Registers the puzzle scene with a callback that adds the screen templates only if the annotation
 * template cannot be found.
 */
#include "guided/PuzzleScene.h"

#include "platform/scene/SceneRuntime.h"
#include "ui/GuiTemplates.h"
#include "view/PrefabManager.h"

namespace gs {

void PuzzleScene::Register(SceneRuntime& runtime) {
    runtime.RegisterScene(NAME, [&runtime](Scene&) {
        if (!runtime.FindTemplate(PrefabManager::GUI().textAnnotationPrefab)) GuiTemplates::Register(runtime);
    });
}

}  // namespace gs
