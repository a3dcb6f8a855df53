/*
 * Puts explanations into the scene and takes them away again. Annotations are instantiated from a
 * template and kept as handles, highlighted tiles are kept by position, and one pop-up is held at
 * a time; clearing works from these records. A pop-up's button raises buttonPress, which
 * WaitForPress polls frame by frame before it destroys the pop-up and lets the script go on. The
 * button callbacks and the waiting routines use this object, so it has to stay alive while a
 * pop-up is being waited on.
 */
#include "guided/InfoExtension.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "ui/GuideScreen.h"
#include "ui/TextAnnotation.h"
#include "ui/TextPopUp.h"
#include "view/PrefabManager.h"
#include "widgets/GeneralColors.h"

namespace gs {

const std::map<std::string, glm::vec2, std::less<>>& InfoExtension::SizeStore() {
    static const std::map<std::string, glm::vec2, std::less<>> sizes = {
        {"small", {1.5f, 1.0f}}, {"medium", {2.0f, 1.5f}}, {"large", {2.5f, 2.0f}},
        {"xl", {3.0f, 2.0f}},    {"xxl", {3.5f, 2.0f}},    {"xxxl", {4.0f, 2.0f}},
    };
    return sizes;
}

const std::map<std::string, float, std::less<>>& InfoExtension::HeightStore() {
    static const std::map<std::string, float, std::less<>> heights = {{"normal", 0.75f}, {"high", 1.75f}};
    return heights;
}

namespace {

// A named preset; an unknown name is logged and gives the first preset.
template <class T>
T Preset(const std::map<std::string, T, std::less<>>& store, const std::string& name, const char* what) {
    if (auto found = store.find(name); found != store.end()) return found->second;
    Log::Warning(std::string("InfoExtension: there is no annotation ") + what + " \"" + name + "\"");
    // The map is sorted by key, not by the order written above, so an unknown size gives "large"
    // (2.5 by 2.0) and an unknown height gives "high" (1.75). The store must not be empty.
    return store.begin()->second;
}

// A new annotation from the registry's template, or null (logged).
TextAnnotation* NewAnnotation() {
    SceneRuntime* runtime = SceneRuntime::Current();
    if (!runtime) return nullptr;
    const PrefabManager* prefabs = PrefabManager::Instance();
    // The registry instance supplies the template name when there is one; otherwise the name comes
    // from PrefabManager::GUI().
    const std::string templateName =
        prefabs ? prefabs->gui.textAnnotationPrefab : PrefabManager::GUI().textAnnotationPrefab;
    SceneObject* object = runtime->Instantiate(templateName);
    TextAnnotation* annotation = object ? object->GetComponent<TextAnnotation>() : nullptr;
    if (!annotation) Log::Warning("InfoExtension: there is no annotation template " + templateName);
    return annotation;
}

void Highlight(Vector position, bool status) {
    PlayManager* manager = PlayManager::instance();
    if (!manager) return;
    if (status)
        manager->HighlightBoardTile(position, true, GeneralColors::annotation);
    else
        manager->HighlightBoardTile(position, false);
}

}  // namespace

InfoExtension::InfoExtension(std::string name) : name(std::move(name)) {}

// Both calls cope with a missing runtime or play manager, so the object may be destroyed after
// these are gone.
InfoExtension::~InfoExtension() {
    ClearAnnotations();
    ClosePopUp();
}

void InfoExtension::CreateAnnotation(int x, int z, const std::string& size, const std::string& height,
                                     const std::string& text) {
    // Passing true for the pointer is what makes the full form highlight the tile and record it
    // for ClearAnnotations.
    CreateAnnotation(x, z, Preset(HeightStore(), height, "height"), Preset(SizeStore(), size, "size"), "",
                     text, true);
}

void InfoExtension::CreateAnnotation(float x, float z, const std::string& size, const std::string& height,
                                     const std::string& text, bool pointer) {
    TextAnnotation* annotation = NewAnnotation();
    if (!annotation) return;
    // The point may lie between tiles, so no tile is highlighted here, even with a pointer. Setup
    // takes the text before the title, which stays empty.
    annotation->Setup(x, Preset(HeightStore(), height, "height"), z, Preset(SizeStore(), size, "size"), text,
                      "", pointer);
    annotations.emplace_back(annotation);
}

void InfoExtension::CreateAnnotation(int x, int z, float height, glm::vec2 size, const std::string& title,
                                     const std::string& text, bool pointer) {
    if (TextAnnotation* annotation = NewAnnotation()) {
        annotation->Setup(static_cast<float>(x), height, static_cast<float>(z), size, text, title, pointer);
        annotations.emplace_back(annotation);
    }
    // Reached even when no annotation could be created: the tile is then still highlighted, and
    // recorded so that it is switched off later.
    if (!pointer) return;
    highlightedPositions.emplace_back(x, z);
    Highlight(Vector(x, z), true);
}

void InfoExtension::ClearAnnotations() {
    // A handle is tested before use because its annotation may have gone already. Without a
    // runtime nothing is destroyed, but the records are emptied all the same.
    if (SceneRuntime* runtime = SceneRuntime::Current())
        for (const Handle<TextAnnotation>& annotation : annotations)
            if (annotation) runtime->Destroy(annotation->Object());
    annotations.clear();
    for (Vector position : highlightedPositions) Highlight(position, false);
    highlightedPositions.clear();
}

void InfoExtension::ClosePopUp() {
    SceneRuntime* runtime = SceneRuntime::Current();
    if (popUp && runtime) runtime->Destroy(popUp->Object());
    // Emptying the handle also ends a wait in WaitForPress, whose loop runs only while a pop-up is
    // held.
    popUp.Reset();
}

Routine InfoExtension::WaitForPress() {
    while (!buttonPress && popUp) co_await NextFrame();
    // Left raised, the flag would end the wait for the next pop-up at once, before anyone had
    // pressed its button.
    buttonPress = false;
    ClosePopUp();
}

Routine InfoExtension::DisplayTextPopUp(std::string title, std::string text) {
    // An earlier pop-up is destroyed first, since popUp can hold just one and the older would
    // otherwise stay on the screen without an owner.
    ClosePopUp();
    PlayManager* manager = PlayManager::instance();
    TextPopUp* shown = manager ? manager->Screens().guide->DisplayTextPopUpMessage() : nullptr;
    // A screen without pop-ups has nobody to press: the script goes on.
    if (!shown) co_return;
    popUp = Handle<TextPopUp>(shown);
    shown->Setup(0, 0, text, title, name, [this] { buttonPress = true; });
    co_await WaitForPress();
}

Routine InfoExtension::DisplayFinalTextPopUp(std::string title, std::string text, Action nextChapterCallback,
                                             Action replayCallback) {
    ClosePopUp();
    PlayManager* manager = PlayManager::instance();
    TextPopUp* shown = manager ? manager->Screens().guide->DisplayTextPopUpMessage() : nullptr;
    if (!shown) co_return;
    popUp = Handle<TextPopUp>(shown);
    // The single-button callback is null, and the two others carry the actions. Each raises
    // buttonPress before it runs its action, so the action runs inside the press and the waiting
    // routine sees the flag afterwards. The actions are moved into the callbacks, which then own
    // them, and an empty action simply closes the pop-up.
    shown->Setup(
        0, 0, text, title, name, nullptr,
        [this, next = std::move(nextChapterCallback)] {
            buttonPress = true;
            if (next) next();
        },
        [this, replay = std::move(replayCallback)] {
            buttonPress = true;
            if (replay) replay();
        });
    co_await WaitForPress();
}

}  // namespace gs
