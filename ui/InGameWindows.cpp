/*
 * Puts a set of windows between the round and the in-game screen. Calls arrive through the roles
 * that Over hands out and go on to the screens kept in `behind`; a few of them also open, close or
 * switch a window here, and whether shopping is in progress is answered here alone. Build comes
 * first and fills the handles, Bind then gives the windows the game's functions, and Over sets the
 * screens behind, which do nothing until then. A window that could not be built leaves an empty
 * handle, and the methods that use it skip that window.
 */
#include "ui/InGameWindows.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/BoardSelection.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/ScreenTable.h"
#include "ui/Shop.h"
#include "ui/WindowTemplates.h"

namespace gs {

namespace {

// The one slot that Awake fills, OnDestroy empties and instance() reads. It is a local static, so
// it exists from the first call on, whatever the order in which other statics are set up.
Handle<InGameWindows>& Published() {
    static Handle<InGameWindows> published;
    return published;
}

}  // namespace

// Only looks the windows up and never builds them, so a caller must be ready for null before Build
// and after the scene has gone.
InGameWindows* InGameWindows::instance() {
    return Published().Get();
}

// Defined here, where the window types that the header only declares are complete.
InGameWindows::~InGameWindows() = default;

// Gives back windows that are built but not yet bound: their board, robot and quit functions are
// set by Bind. On a canvas where another set is already published, the new set is still built and
// returned, but instance() keeps giving the first.
InGameWindows& InGameWindows::Build(SceneObject& canvas, SceneObject& board) {
    const ScreenWidgets windows = ScreenTable::Build(canvas, WindowTemplates::WindowScreen());
    // The handles are filled only after the component has been added. Awake must therefore not
    // rely on them, and it reads none.
    InGameWindows& built = canvas.AddComponent<InGameWindows>();
    built.shop = Handle<Shop>(windows.Get<Shop>("Shop"));
    // The menu component may sit below the object of that name, so the children are searched as
    // well.
    if (SceneObject* menu = windows.Find("InGameMenu"))
        built.menu = Handle<InGameMenu>(menu->GetComponentInChildren<InGameMenu>(true));
    built.classicEnd = Handle<ClassicGameEndMenu>(windows.Get<ClassicGameEndMenu>("ClassicGameEndMenu"));
    built.puzzleEnd = Handle<PuzzleGameEndMenu>(windows.Get<PuzzleGameEndMenu>("PuzzleGameEndMenu"));
    // The end screens wake when they are first shown.
    if (ClassicGameEndMenu* classic = built.classicEnd.Get()) classic->Object().SetActive(false);
    if (PuzzleGameEndMenu* puzzle = built.puzzleEnd.Get()) puzzle->Object().SetActive(false);
    // The inspector belongs to the board and not to the canvas, so it is made from its template
    // directly instead of through the window table. Without the template the other windows still
    // work, and Bind passes over the empty handle.
    if (SceneObject* selection = canvas.Runtime().Instantiate(WindowTemplates::BOARD_SELECTION, &board))
        built.inspector = Handle<BoardSelection>(selection->GetComponent<BoardSelection>());
    else
        Log::Warning("InGameWindows: there is no tile inspector template");
    return built;
}

void InGameWindows::Awake() {
    // The canvas may carry the in-game screen too: a second set is left alone, unpublished.
    if (InGameWindows* other = instance(); other && other != this) {
        // Remembered so that OnDestroy of this second set leaves the published one in place.
        duplicate = true;
        Log::Warning("InGameWindows: a second set of windows is not the instance");
        return;
    }
    Published() = Handle<InGameWindows>(this);
}

// Withdraws only its own publication. If the slot already holds another set, for instance that of
// a scene loaded since, that one stays.
void InGameWindows::OnDestroy() {
    if (!duplicate && instance() == this) Published() = {};
}

// May be called again to bind another game. The menu's actions are replaced as a whole, so a later
// call without actions also drops the help, replay and other commands given before.
void InGameWindows::Bind(Game bound, InGameMenu::Actions actions) {
    // `bound` is moved from here on; the lines below must read `game`.
    game = std::move(bound);
    if (Shop* window = shop.Get()) window->board = game.board;
    if (BoardSelection* selection = inspector.Get()) {
        selection->board = game.board;
        selection->yourRobot = game.yourRobot;
    }
    if (ClassicGameEndMenu* classic = classicEnd.Get()) classic->quit = game.quit;
    if (PuzzleGameEndMenu* puzzle = puzzleEnd.Get()) puzzle->quit = game.quit;
    // The menu's quit takes no argument while the game's takes one, so the wrapper passes an empty
    // value, meaning no held load. It keeps its own copy of the function and does not depend on
    // this component. If the game has no quit either, the action stays empty and the menu's quit
    // does nothing.
    if (!actions.quit && game.quit) actions.quit = [quit = game.quit] { quit({}); };
    if (InGameMenu* panel = menu.Get()) panel->actions = std::move(actions);
}

// The result points at this component, so it must not be used once the component is destroyed.
// Never pass that result back in: `behind` would then lead to this object, and a forwarded call
// would call itself without end.
RoundScreens InGameWindows::Over(const RoundScreens& screens) {
    // Completed fills the empty roles, which is why the forwarding methods below call through
    // `behind` without a null check.
    behind = screens.Completed();
    // Starts from a copy, so roles other than the four replaced here reach the caller as the
    // screen behind set them.
    RoundScreens front = behind;
    front.choices = this;
    front.notices = this;
    front.ends = this;
    front.guide = this;
    return front;
}

// --- The back chain and the windows the in-game screen opens ---

bool InGameWindows::ShopOpen() const {
    const Shop* window = shop.Get();
    return window && window->isShopping() && window->Object().ActiveInHierarchy();
}

// The order of the tests is the order of the chain: an open workshop swallows the press before the
// menu is looked at.
void InGameWindows::Back() {
    if (ShopOpen()) return;
    InGameMenu* panel = menu.Get();
    if (!panel) return;
    if (panel->IsOpen()) {
        Log::Info("InGameWindows: back while the menu is open leaves the game");
        if (panel->actions.quit) panel->actions.quit();
        return;
    }
    // A menu switched off (scripted play) leaves the game instead of opening.
    Log::Info(panel->active ? "InGameWindows: back opens the menu"
                            : "InGameWindows: back with the menu off leaves the game");
    // Open itself decides between sliding in and quitting, by the menu's `active` flag; the log
    // line above only mirrors that choice.
    panel->Open();
}

// Opens the window directly, without asking CanChoose or telling the screen behind. The items are
// taken by value because the routine outlives the call; `player` is a reference and must stay
// alive until the routine ends. Without a workshop window it ends at once.
Routine InGameWindows::WaitForShop(std::vector<std::shared_ptr<Equipment>> items, Player& player,
                                   int shopIndex) {
    Shop* window = shop.Get();
    if (!window) co_return;
    co_await window->WaitForPlayer(std::move(items), player, shopIndex);
}

// --- Choices ---

bool InGameWindows::CanChoose() const {
    return behind.choices->CanChoose();
}
void InGameWindows::OpenClock(const std::string& symbol) {
    behind.choices->OpenClock(symbol);
}
void InGameWindows::SetClock(int seconds) {
    behind.choices->SetClock(seconds);
}
void InGameWindows::AbortClock() {
    behind.choices->AbortClock();
}
void InGameWindows::ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) {
    behind.choices->ShowTargets(shooter, targets, color);
}
const Weapon* InGameWindows::SelectedWeapon(const Pawn& shooter) const {
    return behind.choices->SelectedWeapon(shooter);
}
void InGameWindows::ClearTargets(const Pawn& shooter) {
    behind.choices->ClearTargets(shooter);
}
void InGameWindows::StartSpawnSelection(const std::vector<Vector>& candidates) {
    behind.choices->StartSpawnSelection(candidates);
}
std::optional<SpawnPlanner::SpawnPose> InGameWindows::SelectedSpawn() const {
    return behind.choices->SelectedSpawn();
}
void InGameWindows::AbortSpawnSelection() {
    behind.choices->AbortSpawnSelection();
}

// The screen behind hears of the shopping in either case; only the window depends on CanChoose.
void InGameWindows::StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                                  int shopIndex) {
    behind.choices->StartShopping(items, player, shopIndex);
    // Where nobody can choose, the engine takes the default at once: nothing opens.
    if (!CanChoose()) return;
    if (Shop* window = shop.Get()) window->Activate(items, player, shopIndex);
}

// Unlike ShopOpen, this does not ask whether the window is active in the scene. Without a window
// the answer is false.
bool InGameWindows::ShoppingInProgress() const {
    const Shop* window = shop.Get();
    return window && window->isShopping();
}

// Closes in the reverse order of StartShopping: the window first, then the screen behind. It also
// runs when StartShopping opened no window.
void InGameWindows::ExitShopping() {
    if (Shop* window = shop.Get()) window->Deactivate();
    behind.choices->ExitShopping();
}

// --- Notices ---

void InGameWindows::ShowMessage(const RoundEvent& event) {
    behind.notices->ShowMessage(event);
}
// Not a coroutine itself: it hands back the routine of the screen behind, so no further frame here
// holds on to `event`.
Routine InGameWindows::WaitForPlayerNotifier(const RoundEvent& event) {
    return behind.notices->WaitForPlayerNotifier(event);
}
void InGameWindows::StartWaitingDisplay(const RoundEvent& event) {
    behind.notices->StartWaitingDisplay(event);
}
void InGameWindows::StopWaitingDisplay() {
    behind.notices->StopWaitingDisplay();
}
Routine InGameWindows::WaitForStopWaitingDisplay() {
    return behind.notices->WaitForStopWaitingDisplay();
}
void InGameWindows::SetMainPlayerName(const Player* player) {
    behind.notices->SetMainPlayerName(player);
}
void InGameWindows::DisplayWaitForNextActionPanel(bool noButtons) {
    behind.notices->DisplayWaitForNextActionPanel(noButtons);
}
// Both sides are told, so the menu and the screen behind keep the same state.
void InGameWindows::InGameMenuActive(bool active) {
    if (InGameMenu* panel = menu.Get()) panel->SetActive(active);
    behind.notices->InGameMenuActive(active);
}

// --- End screens ---

void InGameWindows::DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                              const std::vector<ClassicStats::CourseEntry>& entries,
                                              bool observe) {
    // The screen behind ends its turn first; the result then covers it.
    behind.ends->DisplayClassicGameEndMenu(players, entries, observe);
    if (ClassicGameEndMenu* classic = classicEnd.Get()) classic->Activate(players, entries, observe);
}

void InGameWindows::DisplayDroppedFromCloud(const RoundEvent& event) {
    behind.ends->DisplayDroppedFromCloud(event);
}
int InGameWindows::fastForwards() const {
    return behind.ends->fastForwards();
}
float InGameWindows::maxFrameRate() const {
    return behind.ends->maxFrameRate();
}
float InGameWindows::minFrameRate() const {
    return behind.ends->minFrameRate();
}
float InGameWindows::meanFrameRate() const {
    return behind.ends->meanFrameRate();
}

// --- Guide ---

Routine InGameWindows::WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) {
    return behind.guide->WaitForPlayerCardSelection_Demo(player, fastPlay);
}
Routine InGameWindows::WaitForScreenPress() {
    return behind.guide->WaitForScreenPress();
}
void InGameWindows::HighLightAllRegister(bool status) {
    behind.guide->HighLightAllRegister(status);
}
void InGameWindows::Abort() {
    behind.guide->Abort();
}
TextPopUp* InGameWindows::DisplayTextPopUpMessage() {
    return behind.guide->DisplayTextPopUpMessage();
}
void InGameWindows::RemovePlayerInfo(const Pawn& pawn) {
    behind.guide->RemovePlayerInfo(pawn);
}
void InGameWindows::ButtonDrawerStatus(bool status) {
    behind.guide->ButtonDrawerStatus(status);
}
void InGameWindows::ButtonDrawerHide(bool status) {
    behind.guide->ButtonDrawerHide(status);
}
void InGameWindows::ShowPuzzleLevel(const PuzzleLabels& labels) {
    behind.guide->ShowPuzzleLevel(labels);
}
void InGameWindows::ShowPuzzleDamage(int damage) {
    behind.guide->ShowPuzzleDamage(damage);
}
void InGameWindows::ActivatePuzzleLevelController(Action previous, Action next, Action restart) {
    behind.guide->ActivatePuzzleLevelController(std::move(previous), std::move(next), std::move(restart));
}
void InGameWindows::ActivatePuzzleLevelController(bool status) {
    behind.guide->ActivatePuzzleLevelController(status);
}
// The window gets copies of the actions and the screen behind the originals. Moving them first
// would leave the window with empty actions, so this order must stay.
void InGameWindows::DisplayPuzzleEndMenu(int stars, Action next, Action restart) {
    if (PuzzleGameEndMenu* puzzle = puzzleEnd.Get()) puzzle->Activate(stars, next, restart);
    behind.guide->DisplayPuzzleEndMenu(stars, std::move(next), std::move(restart));
}

}  // namespace gs
