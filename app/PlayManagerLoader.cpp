/*
 * Publishes one loader at a time and turns the mode name in the common record into a play manager
 * on the loader's own object. Awake does the publishing and adds the manager; LoadPlayManager then
 * finds that manager through PlayManager::instance, so it has an effect only once Awake has run.
 */
#include "app/PlayManagerLoader.h"

#include "guided/PuzzlePlayManager.h"
#include "guided/TutorialPlayManager.h"
#include "model/CommonGameData.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/ClassicPlayManager.h"

namespace gs {

namespace {
Handle<PlayManagerLoader> published;
}  // namespace

PlayManagerLoader* PlayManagerLoader::instance() {
    return published.Get();
}

PlayManager* PlayManagerLoader::AddPlayManager(SceneObject& object, const std::string& mode) {
    if (mode == GameLaunch::CLASSIC) return &object.AddComponent<ClassicPlayManager>();
    if (mode == GameLaunch::PUZZLE) return &object.AddComponent<PuzzlePlayManager>();
    if (mode == GameLaunch::TUTORIAL) return &object.AddComponent<TutorialPlayManager>();
    Log::Warning("PlayManagerLoader: there is no play manager called " + mode);
    return nullptr;
}

void PlayManagerLoader::LoadPlayManager(const std::string&) {
    PlayManager* manager = PlayManager::instance();
    if (!manager) {
        Log::Error("PlayManagerLoader: there is no play manager to load the game");
        return;
    }
    manager->LoadGame();
}

void PlayManagerLoader::Awake() {
    // Read before the handle is set, because the test after the activation loop still needs to
    // know whether this loader came first.
    const bool first = !published;
    if (first)
        published = Handle<PlayManagerLoader>(this);
    else
        Runtime().Destroy(Object());
    // Runs for a later loader too, since the early return comes after it; empty handles are
    // skipped.
    for (const Handle<SceneObject>& object : setTheseActiveAtStart)
        if (object) object->SetActive(true);
    const CommonGameData* common = GameManager::commonGameData();
    if (!first || !common) return;
    PlayManager* manager =
        maker ? maker(Object(), common->playManagerName) : AddPlayManager(Object(), common->playManagerName);
    if (manager) manager->SetScreens(screens);
}

void PlayManagerLoader::OnDestroy() {
    // A later loader's destruction must not withdraw the first one.
    if (published.Get() == this) published.Reset();
}

}  // namespace gs
