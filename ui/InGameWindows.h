#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/ChoiceScreen.h"
#include "ui/EndMenu.h"
#include "ui/EndScreen.h"
#include "ui/GuideScreen.h"
#include "ui/InGameMenu.h"
#include "ui/NoticeScreen.h"
#include "ui/PuzzleGameEndMenu.h"
#include "ui/RoundScreens.h"

namespace gs {

class Board;
class BoardSelection;
class ClassicGameEndMenu;
class Pawn;
class SceneObject;
class Shop;

// The windows that open over the board of a play scene: the workshop window,
// the in-game menu, the classic and the puzzle end screens, and the tile
// inspector that stands on the board. It builds them on the in-game canvas,
// binds them to the game they show, and stands in front of the in-game
// screen's roles: Over gives the play manager screens whose workshop choice
// opens the workshop window (where a person can choose), whose end of a
// classic game or of a puzzle shows its end screen, and whose menu switch
// sets the menu's, each passing the call on to the screen behind as well;
// every other call goes to the screen behind unchanged.
//
// Back walks the windows' part of the back chain: nothing while the workshop
// window is open, a quit while the menu is open, else the menu opens. The
// in-game screen calls it when its own part of the chain (drawer, help) has
// nothing to close; a play scene without one hands it the Escape key.
//
// One per play scene: the first to wake is the instance. Main thread only.
class InGameWindows : public Component,
                      public ChoiceScreen,
                      public NoticeScreen,
                      public EndScreen,
                      public GuideScreen {
public:
    // What the windows ask of the game they show, which lives above the interface.
    struct Game {
        // The live board, or null: the workshop window watches its buyer's
        // robot on it, the inspector reads its tiles.
        std::function<const Board*()> board;
        // The robot the inspector's texts address (null: the general texts).
        std::function<const Pawn*()> yourRobot;
        // Leaves the game for the main menu, letting in a held main-menu load when given.
        EndMenu::Quit quit;
    };

    Handle<Shop> shop;
    Handle<InGameMenu> menu;
    Handle<ClassicGameEndMenu> classicEnd;
    Handle<PuzzleGameEndMenu> puzzleEnd;
    Handle<BoardSelection> inspector;

    ~InGameWindows() override;

    // The live windows, or null.
    static InGameWindows* instance();

    // Builds the windows on `canvas`, over what it holds (each hidden until it
    // is opened, the menu lying closed beside the screen), and the inspector
    // under `board` (a plain object of the play scene); gives the component,
    // added to `canvas`. The window templates (WindowTemplates, after
    // GuiTemplates) must be registered.
    static InGameWindows& Build(SceneObject& canvas, SceneObject& board);

    // Binds the windows to the game; the menu's commands of the in-game screen
    // are `actions` (their quit, when empty, is the game's).
    void Bind(Game game, InGameMenu::Actions actions = {});
    // The screens `behind` (an empty role: the do-nothing screen) with these
    // windows in front of their choices, notices, end screens and guide.
    RoundScreens Over(const RoundScreens& behind);

    // The windows' part of the back chain (see the class comment).
    void Back();
    // True while the workshop window is open.
    bool ShopOpen() const;

    // The workshop window for a development command anywhere (shop index -1):
    // ends when it has closed.
    Routine WaitForShop(std::vector<std::shared_ptr<Equipment>> items, Player& player, int shopIndex);

    // --- Choices: the workshop opens the window; the rest goes behind ---
    bool CanChoose() const override;
    void OpenClock(const std::string& symbol) override;
    void SetClock(int seconds) override;
    void AbortClock() override;
    void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) override;
    const Weapon* SelectedWeapon(const Pawn& shooter) const override;
    void ClearTargets(const Pawn& shooter) override;
    void StartSpawnSelection(const std::vector<Vector>& candidates) override;
    std::optional<SpawnPlanner::SpawnPose> SelectedSpawn() const override;
    void AbortSpawnSelection() override;
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                       int shopIndex) override;
    bool ShoppingInProgress() const override;
    void ExitShopping() override;

    // --- Notices: the menu switch sets the menu's; the rest goes behind ---
    void ShowMessage(const RoundEvent& event) override;
    Routine WaitForPlayerNotifier(const RoundEvent& event) override;
    void StartWaitingDisplay(const RoundEvent& event) override;
    void StopWaitingDisplay() override;
    Routine WaitForStopWaitingDisplay() override;
    void SetMainPlayerName(const Player* player) override;
    void DisplayWaitForNextActionPanel(bool noButtons) override;
    void InGameMenuActive(bool active) override;

    // --- End screens: the classic result shows here; the rest goes behind ---
    void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                   const std::vector<ClassicStats::CourseEntry>& entries,
                                   bool observe) override;
    void DisplayDroppedFromCloud(const RoundEvent& event) override;
    int fastForwards() const override;
    float maxFrameRate() const override;
    float minFrameRate() const override;
    float meanFrameRate() const override;

    // --- Guide: the puzzle result shows here; the rest goes behind ---
    Routine WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) override;
    Routine WaitForScreenPress() override;
    void HighLightAllRegister(bool status) override;
    void Abort() override;
    TextPopUp* DisplayTextPopUpMessage() override;
    void RemovePlayerInfo(const Pawn& pawn) override;
    void ButtonDrawerStatus(bool status) override;
    void ButtonDrawerHide(bool status) override;
    void ShowPuzzleLevel(const PuzzleLabels& labels) override;
    void ShowPuzzleDamage(int damage) override;
    void ActivatePuzzleLevelController(Action previous, Action next, Action restart) override;
    void ActivatePuzzleLevelController(bool status) override;
    void DisplayPuzzleEndMenu(int stars, Action next, Action restart) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The screens behind, every role filled.
    RoundScreens behind = RoundScreens().Completed();
    Game game;
    bool duplicate = false;
};

}  // namespace gs
