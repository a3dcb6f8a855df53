/*
 * Runs the puzzle mode without a real screen or player. The constructor prepares a private data
 * folder, a launch record and a scene with the play manager, and gives that manager a
 * ScriptedPerson as its guide screen. Start loads the game, and RunUntil then steps frames while
 * the mode calls back into the person, who lays scripted cards and records what it is shown. The
 * counting methods inspect the board and scene so that tests can spot leftovers. The destructor
 * undoes the global settings.
 */
#include "tests/guided/PuzzleModeFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "guided/PuzzleScene.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/device/DataFolder.h"
#include "platform/scene/Scene.h"
#include "ui/TextAnnotation.h"
#include "ui/TextPopUp.h"
#include "view/BoardScenes.h"
#include "view/Controller.h"
#include "view/PawnGraphics.h"
#include "view/PrefabManager.h"
#include "view/TileGraphics.h"

namespace gs::test {

namespace {

// The card kind of a level's card name.
std::string Kind(const std::string& name) {
    return GuidePlayManager::CardKind(name);
}

}  // namespace

RoundScreens ScriptedPerson::Screens() {
    RoundScreens screens = HeadlessScreens::Screens();
    screens.guide = this;
    return screens;
}

Routine ScriptedPerson::WaitForPlayerCardSelection_Demo(const Player& player, bool) {
    // Counted, and the hand recorded, before the first wait, so a test that sets hold can still
    // see that programming has begun.
    ++programmingSteps;
    std::vector<std::string> hand;
    for (const Instruction* card : player.cards) hand.push_back(card->name);
    hands.push_back(hand);
    slots.clear();
    co_await NextFrame();
    while (hold) co_await NextFrame();
    // The slots were emptied above, so a step without a scripted round executes with no cards.
    if (rounds.empty()) co_return;
    std::vector<Instruction*> laid;
    for (const std::string& name : rounds.front()) {
        // Takes the first card in hand order that has the right kind and is not laid yet. Cards
        // are compared by pointer, so "forward" twice picks two different cards. A name with no
        // match left is skipped, which shortens the program.
        for (Instruction* card : player.cards) {
            if (card->name != Kind(name) || std::find(laid.begin(), laid.end(), card) != laid.end()) continue;
            laid.push_back(card);
            break;
        }
    }
    rounds.pop_front();
    slots = laid;
}

Routine ScriptedPerson::WaitForScreenPress() {
    co_await NextFrame();
    while (holdPress) co_await NextFrame();
    // Counts finished taps only; a wait still held by holdPress adds nothing.
    ++screenPresses;
}

void ScriptedPerson::Abort() {
    // The scripted rounds stay, so the next attempt goes on with the first unused one.
    ++aborts;
    slots.clear();
}

TextPopUp* ScriptedPerson::DisplayTextPopUpMessage() {
    if (!popUpLayer) return nullptr;
    SceneObject* copy = popUpLayer->Runtime().Instantiate(PrefabManager::GUI().textPopUpPrefab, popUpLayer);
    return copy ? copy->GetComponent<TextPopUp>() : nullptr;
}

void ScriptedPerson::RemovePlayerInfo(const Pawn& pawn) {
    // Erases a single entry. Erasing by uid would remove every copy from the multiset and hide a
    // robot that was set up twice.
    if (auto found = playerInfo.find(pawn.uid); found != playerInfo.end()) playerInfo.erase(found);
}

void ScriptedPerson::SetupPlayerInfo(const Pawn& pawn, int) {
    playerInfo.insert(pawn.uid);
}

void ScriptedPerson::ActivatePuzzleLevelController(Action previous, Action next, Action restart) {
    // Each call is kept, so the last entry holds the current buttons. An empty action means that
    // button is off.
    controllers.push_back({std::move(previous), std::move(next), std::move(restart)});
}

void ScriptedPerson::DisplayPuzzleEndMenu(int stars, Action next, Action restart) {
    endMenus.push_back({stars, std::move(next), std::move(restart)});
}

PuzzleModeFixture::PuzzleModeFixture(int collection, const std::string& level,
                                     Settings::AnimationSpeed speed) {
    // The process id and test name keep tests running at the same time apart. There is no current
    // test info outside a running test, so the fixture must be built inside one.
    folder = std::filesystem::temp_directory_path() /
             ("gs-puzzles-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A test may build several fixtures in turn under the same name; each must start without the
    // results saved by the one before.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    DataFolder::SetPath(folder);
    RegisterPuzzleLevels();

    GameLaunch launch;
    launch.mode = GameLaunch::PUZZLE;
    // Not checked here: an unknown name is passed on and refused when the game loads.
    launch.course = level;
    GameLaunch::Seat seat;
    seat.name = "Player";
    launch.players = {seat};
    launch.collection = collection;
    launch.collectionName = collection == 0 ? "Introduction" : "Complex";
    // Stops at the first number without a level, so a gap in the numbering would cut off the
    // levels behind it.
    for (int index = 1;; ++index) {
        const std::string name = "C" + std::to_string(collection) + "_Level" + std::to_string(index);
        if (!MakeLevel(name)) break;
        launch.collectionLevels.push_back(name);
    }
    launch.switches.animationSpeed = speed;
    launch.switches.aiThreads = false;
    scope = std::make_unique<GameScope>(launch);
    // The manager gets a pointer to a member of this fixture, so the destructor must clear it
    // before that member goes.
    GameManager::SetPuzzleStats2(&stats);

    BoardScenes::BuildSharedBoard(runtime);
    Controller::BuildRig(runtime);
    PuzzleScene::Register(runtime);
    runtime.LoadScene(PuzzleScene::NAME, LoadMode::ADDITIVE);
    runtime.SetActiveScene(PuzzleScene::NAME);
    manager = &runtime.CreateObject("PlayManager").AddComponent<PuzzlePlayManager>();
    manager->SetScreens(person.Screens());
    runtime.Step();
}

PuzzleModeFixture::~PuzzleModeFixture() {
    GameManager::SetPuzzleStats2(nullptr);
    DataFolder::ResetPath();
    std::filesystem::remove_all(folder);
}

void PuzzleModeFixture::Start() {
    manager->LoadGame();
}

bool PuzzleModeFixture::RunUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        // Tested before each frame and once more after the last, so a condition that already holds
        // costs no frame.
        if (done()) return true;
        runtime.Step();
    }
    return done();
}

bool PuzzleModeFixture::RunUntilWins(size_t count, int limit) {
    // The count covers the fixture's whole life: waiting for a second win means passing 2.
    return RunUntil([&] { return person.endMenus.size() >= count; }, limit);
}

int PuzzleModeFixture::RobotsOnBoard() const {
    // No board exists before loading or after a refused level; that counts as no robots.
    return manager->mainBoard ? static_cast<int>(manager->mainBoard->allPawns().size()) : 0;
}

int PuzzleModeFixture::RobotModels() const {
    int models = 0;
    runtime.ForEachObject(
        [&](SceneObject& object) {
            if (object.Name() == "Player" && object.GetComponent<PawnGraphics>()) ++models;
        },
        true);
    return models;
}

int PuzzleModeFixture::Annotations() const {
    return static_cast<int>(runtime.FindComponents<TextAnnotation>(true).size());
}

int PuzzleModeFixture::HighlightedTiles() const {
    int lit = 0;
    for (const TileGraphics* tile : runtime.FindComponents<TileGraphics>(true))
        if (tile->NavigationMarkerState() && tile->NavigationMarkerState()->shown) ++lit;
    return lit;
}

}  // namespace gs::test
