/*
 * Registers the tutorial's layout at once, and gives the runtime a builder that makes the board
 * later, when the scene is built.
 */
#include "guided/TutorialScene.h"

#include "guided/Tutorial.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuiTemplates.h"
#include "view/BoardScenes.h"
#include "view/PrefabManager.h"

namespace gs {

void TutorialScene::Register(SceneRuntime& runtime) {
    RegisterTutorial();
    runtime.RegisterScene(NAME, [&runtime](Scene&) {
        BoardScenes::BuildCourse(NAME);
        // This one template stands for the set: when it is found, registration is skipped.
        if (!runtime.FindTemplate(PrefabManager::GUI().textAnnotationPrefab)) GuiTemplates::Register(runtime);
    });
}

}  // namespace gs
