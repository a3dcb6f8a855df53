/*
 * Runs the tutorial without a real player: a scripted person receives the tutorial's screen calls,
 * and a fixture builds the scene and drives it frame by frame. Offers such as the start and
 * power-down buttons are stored in the person when the tutorial makes them. Frame then acts on
 * them and clicks pop-ups through the event system before stepping the runtime. Tests steer this
 * through idle, closeLimit and the hold flags, and read the results from the counters and the
 * board.
 */
#include "tests/guided/TutorialFixture.h"

#include "guided/TutorialScene.h"
#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/gui/Canvas.h"
#include "platform/scene/SceneObject.h"
#include "ui/GuiTemplates.h"
#include "ui/TextAnnotation.h"
#include "view/BoardScenes.h"
#include "view/Controller.h"
#include "view/PawnGraphics.h"
#include "view/TileGraphics.h"

namespace gs::test {

// Adds the tutorial role to the screens the base class already fills.
RoundScreens TutorialPerson::Screens() {
    RoundScreens screens = ScriptedPerson::Screens();
    screens.tutorial = this;
    return screens;
}

void TutorialPerson::CreateActionPanel_Demo() {
    actionSets.push_back("Demo");
    startOffered = true;
}
void TutorialPerson::CreateActionPanel_Demo_Start() {
    actionSets.push_back("Demo start");
    startOffered = true;
}
// Withdraws the start button and keeps the callback until Frame presses it or the panel is
// cleared.
void TutorialPerson::CreateActionPanel_Demo_Shutdown(TutorialScreen::Action callback) {
    actionSets.push_back("Demo shutdown");
    startOffered = false;
    shutdown = std::move(callback);
}
void TutorialPerson::CreateActionPanel_Demo_Inventory(bool) {
    actionSets.push_back("Demo inventory");
    startOffered = false;
}
void TutorialPerson::CreateActionPanel_Null() {
    actionSets.push_back("Cleared");
    startOffered = false;
    // Drops the callback, so a power-down button from an abandoned chapter cannot be pressed
    // later.
    shutdown = nullptr;
}

// Lets at least one frame pass even when start is already offered. The offer is not used up here;
// it stands until another panel replaces it.
Routine TutorialPerson::WaitForStartPress() {
    co_await NextFrame();
    while (idle || !startOffered) co_await NextFrame();
}

void TutorialPerson::DisplayRegisterDamagedLock(bool status, int numberOfLocks) {
    damagedLocks = status ? numberOfLocks : 0;
}

void TutorialPerson::DisableLocalizeButton(bool disabled) {
    localizeDisabled = disabled;
}

void TutorialPerson::ShowTargets(const Pawn&, const WeaponPlanner::Targets& targets, uint32_t) {
    ++targetChoices;
    // Takes the first weapon of the first entry, so an entry must carry at least one.
    aimed = targets.empty() ? nullptr : targets.begin()->second.front();
}

const Weapon* TutorialPerson::SelectedWeapon(const Pawn&) const {
    // An idle person reports no choice, but the aim is kept for when idle ends.
    return idle ? nullptr : aimed;
}

void TutorialPerson::ClearTargets(const Pawn&) {
    aimed = nullptr;
}

// Buys at once within the call, passing null when nothing is on offer.
void TutorialPerson::StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                                   int) {
    for (const std::shared_ptr<Equipment>& item : items) shopOffers.push_back(Equipment::ClassNameOf(*item));
    player.Shopping(items.empty() ? nullptr : items.front());
}

// Only counts requests for the main menu and loads nothing, so a test can see that the tutorial
// asked to leave.
struct TutorialFixture::Host : GameManager::Host {
    explicit Host(TutorialFixture& fixture) : fixture(fixture) {}
    void LoadData() override {}
    std::shared_ptr<SceneLoad> LoadMainMenu() override {
        ++fixture.mainMenuLoads;
        return nullptr;
    }
    void LoadClassic() override {}
    void LoadPuzzle() override {}
    void LoadTutorial() override {}
    TutorialFixture& fixture;
};

// Sets up the launch and the host first, then the shared board, camera rig and tutorial scene,
// then the canvas and event system, and last the manager. The person gets its pop-up layer and the
// manager its screens before the first step runs.
TutorialFixture::TutorialFixture(int chapter, Settings::AnimationSpeed speed) {
    GameLaunch launch;
    launch.mode = GameLaunch::TUTORIAL;
    launch.course = "Tutorial";
    GameLaunch::Seat seat;
    seat.name = "Player";
    launch.players = {seat};
    launch.tutorialChapter = chapter;
    launch.switches.animationSpeed = speed;
    launch.switches.aiThreads = false;
    scope = std::make_unique<GameScope>(launch);
    host = std::make_unique<Host>(*this);
    // Remembered before the replacement so that the destructor can put it back.
    previousHost = GameManager::instance();
    GameManager::SetInstance(host.get());

    Canvas::SetScreenSize({1920.0f, 1080.0f});
    BoardScenes::BuildSharedBoard(runtime);
    Controller::BuildRig(runtime);
    TutorialScene::Register(runtime);
    runtime.LoadScene(TutorialScene::NAME, LoadMode::ADDITIVE);
    runtime.SetActiveScene(TutorialScene::NAME);
    canvasObject = &runtime.CreateObject("GUI");
    GuiTemplates::SetUpCanvas(*canvasObject);
    events = &runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
    person.popUpLayer = canvasObject;
    manager = &runtime.CreateObject("PlayManager").AddComponent<TutorialPlayManager>();
    manager->SetScreens(person.Screens());
    runtime.Step();
}

// The global host pointer is restored here because the members, this fixture's host among them,
// are destroyed right after this body.
TutorialFixture::~TutorialFixture() {
    GameManager::SetInstance(previousHost);
    Canvas::SetScreenSize({0.0f, 0.0f});
}

void TutorialFixture::Start() {
    manager->LoadGame();
}

std::vector<TextPopUp*> TutorialFixture::PopUps() const {
    return runtime.FindComponents<TextPopUp>();
}

// A pop-up with neither its next nor its next-chapter button active is passed over, so none can be
// returned while pop-ups exist.
std::optional<std::string> TutorialFixture::PopUpTitle() const {
    for (const TextPopUp* popUp : PopUps())
        if (popUp->nextButton->Object().ActiveSelf() || popUp->nextChapterButton->Object().ActiveSelf())
            return popUp->title->text->text;
    return std::nullopt;
}

void TutorialFixture::Click(const GeneralButton& button) {
    // Brings the layout up to date so that the button's position is current.
    canvasObject->GetComponent<Canvas>()->UpdateLayout();
    const std::optional<glm::vec2> pixel = button.rect->ScreenPosition();
    // A button without a screen position is not clicked, and the caller is not told.
    if (!pixel) return;
    // Pointer up, down, up: it arrives over the button, presses and releases, one event frame
    // each.
    for (bool down : {false, true, false}) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, *pixel, down, glm::vec2(0.0f), false});
        events->Process(frame);
    }
}

void TutorialFixture::Frame() {
    if (!person.idle) {
        if (person.shutdown && !holdShutdown) {
            // Taken out and cleared before the call, so that a new callback offered during the
            // press is not wiped.
            TutorialScreen::Action press = std::move(person.shutdown);
            person.shutdown = nullptr;
            press();
        }
        for (TextPopUp* popUp : PopUps()) {
            // Setting closeLimit to popUpsClosed freezes the current pop-up. Only next buttons
            // count towards it; the closing pop-up is governed by holdFinal.
            if (popUp->nextButton->Object().ActiveSelf() && popUpsClosed < closeLimit) {
                Click(*popUp->nextButton);
                ++popUpsClosed;
                // At most one pop-up is pressed per frame.
                break;
            }
            if (popUp->nextChapterButton->Object().ActiveSelf() && !holdFinal) {
                Click(person.replay ? *popUp->replayChapterButton : *popUp->nextChapterButton);
                break;
            }
        }
    }
    runtime.Step();
    // The pop-up pressed closes in this frame; the person reads on in the next.
    runtime.Step();
}

// Tests the condition before each frame and once after the last, so one that already holds costs
// no frame. Each frame steps the runtime twice: a limit of 200 allows 400 steps.
bool TutorialFixture::RunUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) return true;
        Frame();
    }
    return done();
}

int TutorialFixture::RobotsOnBoard() const {
    // Gives 0 while the manager has no board yet.
    return manager->mainBoard ? static_cast<int>(manager->mainBoard->allPawns().size()) : 0;
}

int TutorialFixture::RobotModels() const {
    return static_cast<int>(runtime.FindComponents<PawnGraphics>(true).size());
}

int TutorialFixture::Annotations() const {
    return static_cast<int>(runtime.FindComponents<TextAnnotation>(true).size());
}

int TutorialFixture::HighlightedTiles() const {
    int lit = 0;
    for (const TileGraphics* tile : runtime.FindComponents<TileGraphics>(true))
        if (tile->NavigationMarkerState() && tile->NavigationMarkerState()->shown) ++lit;
    return lit;
}

Pawn* TutorialFixture::Robot(const std::string& uid) const {
    // Null before the board exists and for a robot no longer playing, so removal can be tested
    // through it.
    return manager->mainBoard ? Board::FindPawn(manager->mainBoard->playingPawns(), uid) : nullptr;
}

}  // namespace gs::test
