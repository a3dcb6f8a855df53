/*
 * Runs a tutorial chapter as a coroutine. Start resets the old run's state, awaits the derived
 * class's script, then awaits a closing pop-up whose buttons record the outcome in playStatus. The
 * script helpers pass work on to the play manager, lending it raw pointers to cards that the
 * chapter owns. Without a play manager, the robot and move helpers finish at once and the screen
 * accessors fall back to shared headless screens.
 */
#include "guided/Chapter.h"

#include "model/Instructions.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuideScreen.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessTutorialScreen.h"
#include "ui/TextPopUp.h"
#include "ui/TutorialScreen.h"
#include "view/Controller.h"

namespace gs {

Chapter::Chapter(std::string name, std::string info)
    : InfoExtension(std::move(name)), playManager(GuidePlayManager::instance()), info(std::move(info)) {}

// The pop-up is a scene object, so it has to be destroyed explicitly rather than left behind with
// the handle.
Chapter::~Chapter() {
    RemoveText();
}

TutorialScreen& Chapter::Demo() const {
    return playManager ? *playManager->Screens().tutorial : HeadlessTutorialScreen::Shared();
}

GuideScreen& Chapter::Guide() const {
    return playManager ? *playManager->Screens().guide : HeadlessGuideScreen::Shared();
}

Routine Chapter::Start() {
    // A closing pop-up that nobody can answer (a headless screen) leads on to the next chapter.
    playStatus = PlayStatus::NEXT;
    shutDownPress = false;
    cards.clear();
    Guide().ButtonDrawerStatus(false);
    ResetCamera();
    co_await StartChapter();
    const std::string title = "Chapter finished";
    const std::string text = "Go to next chapter or replay this one.";
    // Both actions capture this, so the chapter must stay alive while the pop-up can still call
    // them.
    const Action next = [this] { nextChapterCallback(); };
    const Action replay = [this] { replayCallback(); };
    co_await DisplayFinalTextPopUp(title, text, next, replay);
}

Routine Chapter::SpawnPawn(std::string name, int x, int z, std::optional<Vector> orientation) {
    if (!playManager) co_return;
    const Vector facing = orientation.value_or(Vector::forward());
    co_await playManager->SpawnPawn(name, name, Vector(x, z), facing);
}

// Removing the old text first keeps at most one on show. When the screen gives no pop-up,
// permanentText simply stays empty.
void Chapter::DisplayText(const std::string& title, const std::string& text) {
    RemoveText();
    TextPopUp* shown = Guide().DisplayTextPopUpMessage();
    if (!shown) return;
    shown->Setup(0, 0, text, title, name);
    permanentText = Handle<TextPopUp>(shown);
}

void Chapter::RemoveText() {
    SceneRuntime* runtime = SceneRuntime::Current();
    if (permanentText && runtime) runtime->Destroy(permanentText->Object());
    permanentText.Reset();
}

// A press made before the wait begins ends it without waiting a frame. Lowering the flag
// afterwards makes the next wait need a new press.
Routine Chapter::WaitForShutdown() {
    while (!shutDownPress) co_await NextFrame();
    shutDownPress = false;
}

void Chapter::nextChapterCallback() {
    playStatus = PlayStatus::NEXT;
}

void Chapter::replayCallback() {
    playStatus = PlayStatus::REPLAY;
}

void Chapter::SetCamera(int x, int z, float fov) {
    Controller::SetCameraPosition(static_cast<float>(x), static_cast<float>(z) + 1.5f);
    Controller::SetCameraFov(fov);
}

void Chapter::ResetCamera() {
    Controller::SetCameraPosition();
    Controller::SetCameraFov(70.0f);
}

void Chapter::Stop() {
    ClearAnnotations();
    ClosePopUp();
    RemoveText();
    buttonPress = false;
    shutDownPress = false;
    // Goes before the cards, because the set holds raw pointers to them.
    instructionSet.clear();
    cards.clear();
}

// An unknown kind becomes an Instruction_Dummy, so the result is never null. The pointer survives
// growth of the vector, which moves only the owning pointers, and is valid until Start or Stop
// clears the cards.
Instruction* Chapter::Card(const char* kind) {
    std::unique_ptr<Instruction> card = Instruction::FromName(kind);
    if (!card) card = std::make_unique<Instruction_Dummy>();
    cards.push_back(std::move(card));
    return cards.back().get();
}

Routine Chapter::Place(const char* robot, int x, int z, Vector orientation) {
    const std::string name = robot;
    const std::optional<Vector> facing = orientation;
    co_await SpawnPawn(name, x, z, facing);
}

void Chapter::Annotate(const char* text, int x, int z, glm::vec2 size, float height) {
    CreateAnnotation(x, z, height, size, "", text, true);
}

Routine Chapter::PopUp(const char* title, const char* text) {
    const std::string heading = title;
    const std::string body = text;
    co_await DisplayTextPopUp(heading, body);
}

Routine Chapter::Move(const char* robot, const char* kind, bool shooting) {
    if (!playManager) co_return;
    const std::optional<std::string> name = std::string(robot);
    Instruction* card = Card(kind);
    co_await playManager->MovePawn(name, card, shooting);
}

void Chapter::Cards(const char* robot, std::initializer_list<const char*> kinds) {
    std::vector<Instruction*> list;
    for (const char* kind : kinds) list.push_back(Card(kind));
    // Replaces the robot's earlier list instead of adding to it; cards from the replaced list stay
    // owned until the next clear.
    instructionSet[robot] = std::move(list);
}

Routine Chapter::Moves(int registers, bool shooting) {
    if (!playManager) {
        // Empties the set here as well, so that a script's next Cards call starts from the same
        // state as after a real move.
        instructionSet.clear();
        co_return;
    }
    co_await playManager->MovePawn(instructionSet, registers, shooting);
}

Routine Chapter::BoardOnly() {
    if (!playManager) co_return;
    // No robot name and a null card leave the register to the board alone.
    const std::optional<std::string> none;
    co_await playManager->MovePawn(none, nullptr, false);
}

}  // namespace gs
