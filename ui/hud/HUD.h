#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "model/BinaryFile.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/BadgeScreen.h"
#include "ui/ChoiceScreen.h"
#include "ui/EndScreen.h"
#include "ui/GuideScreen.h"
#include "ui/NoticeScreen.h"
#include "ui/ProgrammingScreen.h"
#include "ui/RoundScreens.h"
#include "ui/TutorialScreen.h"

namespace gs {

class ActionPanel;
class AutoPlayWorker;
class CardSymbol;
class CardUi;
class CloudGameEndMenu;
class CountdownClock;
class DrawerAuto;
class DrawerUi;
class GeneralButton;
class GeneralImage;
class GeneralRichText;
class GeneralUiElement;
class HudGame;
class PawnSpawnSelectionCanvas;
class PawnTargetCanvas;
class PlayerNotifierScreen;
class PuzzlePanel;
class RaycastBlockerUI;
class SceneObject;
class SlotContainerUi;
class SlotRegisterUi;
class SlotUi;
class TextPopUp;
class WaitingDisplay;

// The in-game screen of a play scene: the one component on the play scene's
// interface canvas through which the round engine, and the people at the
// device, play a game. It owns the top bar with the menu button and the name
// of the person whose turn it is, the action panel with its named button sets,
// the info drawer and the hand drawer, the register row and the hand row, the
// countdown clock, the help panel, the full-screen click catcher, the
// hand-over notice, the message strips and the two choice overlays (weapon
// targets on the screen, respawn poses on the board).
//
// The round engine talks to it only through the screen roles it implements
// (programming, choices, notices, badges, end screens): it shows a button
// set, then polls a flag that a button raises. A person's turn: the "Start"
// set (Start, Power down and a toolkit when the robot carries one); after
// Start the hand is dealt into the hand drawer and the person lays cards into
// the five registers by dragging them or double-tapping them, the panel
// offering Execute exactly while the registers are filled in sequence; a
// power-down fills every register with a Repair card and offers Execute or
// Abort. The cards shown in the register slots when Execute is accepted are
// the program the engine takes, and from then on nothing can change them: an
// Execute is accepted once per turn, only on a whole program, and never while
// a hand-over notice is up; the random fill of the engine moves the shown
// cards rather than showing a card twice.
//
// On auto-play the HUD runs the person's planner itself on a worker of its
// own (AutoPlayWorker) and presses Execute when the program is shown; leaving
// the game drops that search's result.
//
// In a development release it logs the screen rectangles of the visible
// cards, slots and buttons whenever they have come to rest ("HUD: widgets
// ..."), so that a test driving the running game finds them by name.
//
// In guided play (puzzles, the tutorial) it is the guide and tutorial screen
// too: the dealt cards are laid on the same card rows without a clock, text
// pop-ups hang in the pop-up layer, and the puzzle panel in the upper right
// corner shows the level's labels, the damage counter and the level buttons;
// a solved puzzle ends the programming step (its end screen is a window).
//
// One HUD per play scene: the first to wake is the instance, a second destroys
// its own object. Main thread only.
class HUD : public Component,
            public ProgrammingScreen,
            public ChoiceScreen,
            public NoticeScreen,
            public BadgeScreen,
            public EndScreen,
            public GuideScreen,
            public TutorialScreen {
public:
    // The HUD's options record, the file "data03".
    class Settables : public BinaryFile<Settables> {
    public:
        static constexpr const char* kFileName = "data03";
        static constexpr int32_t kFileVersion = 1;

        // A fresh record bound to its file.
        Settables();
        // A blank record for reading.
        explicit Settables(serial::Blank blank) : BinaryFile(blank) {}

        // Stored and never read.
        bool infoBarActive = true;

        // The stored members, in file order.
        static const serial::ClassSchema<Settables>& Schema();
    };

    // --- Wired by the screen's builder ---
    Handle<GeneralRichText> mainPlayerName;
    Handle<CountdownClock> clock;
    Handle<SceneObject> helpPanel;
    Handle<PlayerNotifierScreen> playerNotifierScreen;
    Handle<GeneralImage> fullScreenFader;
    // Holds the register row; its image catches the pointer while the info drawer is hidden.
    Handle<GeneralUiElement> registerParent;
    // The hand drawer, which holds the hand row.
    Handle<DrawerAuto> instructionParent;
    // The layer a carried card is drawn in.
    Handle<SceneObject> instructionMoveableParent;
    Handle<SceneObject> popUpParent;
    Handle<RaycastBlockerUI> screenBlocker;
    Handle<GeneralButton> menuButton;
    Handle<GeneralButton> helpBackButton;
    Handle<DrawerUi> buttonDrawer;
    Handle<ActionPanel> actionPanel;
    Handle<GeneralUiElement> topBarPanel;
    Handle<PawnTargetCanvas> targetCanvas;
    Handle<PawnSpawnSelectionCanvas> spawnCanvas;
    // The waiting display of an online wait (none: the info line shows the wait).
    Handle<WaitingDisplay> waitingDisplay;
    // The online end panel: a player dropped from the match, or this device's game lost.
    Handle<CloudGameEndMenu> cloudGameEndMenu;
    // The game the HUD shows (bound by the play scene); none: no game.
    HudGame* game = nullptr;

    // --- State ---
    std::optional<Settables> settables;
    Handle<SlotContainerUi> handUi;
    Handle<SlotContainerUi> registerUi;
    // The slots a dealt card may be dropped into: the registers, then the hand.
    std::vector<Handle<SlotUi>> dropSlots;
    bool usePlayerTimer = false;
    bool executePressed = false;
    bool startPressed = false;
    bool accessableInventoryByClickingPawn = false;
    bool lowFrameRateMessageDisplayed = false;
    bool helpPanelFadeIsRunning = false;
    float timeUsedLastRound = 0.0f;
    std::int32_t timeCounter = 0;
    bool disableLocalizeButton = false;
    float averageFrameRate = 30.0f;
    float minFrameRateSample = 0.0f;
    float maxFrameRateSample = 0.0f;
    int fastForwardPresses = 0;
    glm::vec2 referenceSize{0.0f};
    // Canvas units per screen pixel, per axis.
    glm::vec2 screenScaleFactor{1.0f};

    HUD();
    ~HUD() override;

    // The live HUD, or null.
    static HUD* instance();
    // This HUD in every screen role.
    RoundScreens Screens();

    // --- Shell ---
    // Shows the player's name in the top bar; null shows none.
    void SetMainPlayerName(const Player* player) override;
    // Lets the info drawer take drags (true) or closes it and ignores drags (false).
    void ButtonDrawerStatus(bool status) override;
    // Shows or hides the info drawer; the register row and the hand drawer catch
    // the pointer exactly while it is hidden.
    void ButtonDrawerHide(bool status) override;
    // Lets the in-game menu open (true) or makes it quit the game (false).
    void InGameMenuActive(bool active) override;
    // Leaves the programming step: the turn and a guided selection or tap wait
    // end, both card rows are cleared, the hand drawer
    // closes and the "Cleared" set shows.
    void Abort() override;

    // --- Button sets ---
    void CreateActionPanel_Start();
    void CreateActionPanel_Wait();
    void CreateActionPanel_Execute(bool withWait, bool withAbort);
    void CreateActionPanel_ManualControl(bool noButtons);
    void DisplayWaitForNextActionPanel(bool noButtons) override;
    void CreateActionPanel_ManualController();
    void CreateActionPanel_Null() override;
    void CreateActionPanel_Demo() override;
    void CreateActionPanel_Demo_Start() override;
    void CreateActionPanel_Demo_Shutdown(std::function<void()> callback) override;
    void CreateActionPanel_Demo_Inventory(bool clickable) override;

    // --- Waits ---
    Routine WaitForStartPress() override;
    Routine WaitForStartOrExecute() override;
    Routine WaitForExecute();
    Routine WaitForPlayerNotifier(const std::string& text);
    Routine WaitForPlayerNotifier(const RoundEvent& event) override;
    Routine WaitForScreenPress() override;

    // --- Button callbacks ---
    void HelpButton_Callback();
    void ReplayButton_Callback();
    void PriorityButton_Callback();
    // Flies the camera to the main player's robot, or to `pawn`.
    void LocalizeButton_Callback();
    void LocalizeButton_Callback(const Pawn& pawn);
    void CheckpointButton_Callback();
    // The back chain: the drawer closes, the help panel goes, the menu quits or opens.
    void BackButton_Callback();
    void StopButton_Callback();
    void FastForwardButton_Callback();
    void UseEquipment_Callback(const Equipment& equipment);
    void StartButton_Callback();
    void ShutdownButton_Callback();
    void ExecuteButton_Callback();
    void CloseHandWithInstructions();
    // Fades the help panel in (true) or out, one fade at a time.
    Routine HelpPanelFade(bool status);

    // --- Programming ---
    void SetupRegister();
    void SetupHand(const Player& player);
    std::vector<SlotRegisterUi*> GetRegisterSlots() const;
    void HighLightRegister(int index) override;
    void HighLightAllRegister(bool status) override;
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override;
    void DisplayLockedCards(const Player& player) override;
    void DisplayRegisterSlotVisuals(bool status, int numberOfLocks) override;
    void DisplayRegisterDamagedLock(bool status, int numberOfLocks) override;
    void LockCardsAndSlots() override;
    void StartNewRound(bool usePlayerTimer, std::function<void(int)> onTick) override;
    void StartDrawInstructionSequence(const Player& player) override;
    void SetupInstructions(const Player& player) override;
    bool ExecutePressed() const override { return executePressed; }
    std::vector<Instruction*> GetCardsInRegister() const override;
    std::vector<Instruction*> GetCardsInCache() const override;
    std::vector<Instruction*> GetRegisterSlotCards() const override;
    bool RunsAutoPlay() const override { return true; }
    // Deals the hand with its slide and waits for it.
    Routine WaitForSetupInstructions(const Player& player);
    // The person lays its registers until Execute (see the class comment).
    Routine WaitForPlayerTimer(bool fastPlay);
    // The person's planner programs the registers on a worker, then Execute follows.
    Routine AutoPlay(const Player& player);
    // True while an auto-play search of this HUD runs.
    bool AutoPlaySearching() const;
    // True while the person's programming loop or auto-play runs.
    bool Programming() const { return programming.IsRunning(); }

    // --- Choices ---
    bool CanChoose() const override { return true; }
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
    bool ShoppingInProgress() const override { return false; }
    void ExitShopping() override;

    // --- Notices ---
    void ShowMessage(const RoundEvent& event) override;
    void StartWaitingDisplay(const RoundEvent& event) override;
    void StopWaitingDisplay() override;
    Routine WaitForStopWaitingDisplay() override;

    // --- Badges ---
    void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) override;
    void ActivatePawnInfo(const Pawn& pawn) override;
    void DeactivatePawnInfo(const Pawn& pawn) override;
    void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) override;
    Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                              uint32_t color) override;

    // --- End screens ---
    void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                   const std::vector<ClassicStats::CourseEntry>& entries,
                                   bool observe) override;
    void DisplayDroppedFromCloud(const RoundEvent& event) override;
    int fastForwards() const override { return fastForwardPresses; }
    float maxFrameRate() const override { return maxFrameRateSample; }
    float minFrameRate() const override { return minFrameRateSample; }
    float meanFrameRate() const override { return averageFrameRate; }

    // --- Guided play ---
    using Action = GuideScreen::Action;
    Routine WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) override;
    TextPopUp* DisplayTextPopUpMessage() override;
    void RemovePlayerInfo(const Pawn& pawn) override;
    void ShowPuzzleLevel(const PuzzleLabels& labels) override;
    void ShowPuzzleDamage(int damage) override;
    void ActivatePuzzleLevelController(Action previous, Action next, Action restart) override;
    void ActivatePuzzleLevelController(bool status) override;
    void DisplayPuzzleEndMenu(int stars, Action next, Action restart) override;
    void DisableLocalizeButton(bool disabled) override { disableLocalizeButton = disabled; }
    // The puzzle panel, built on first use.
    PuzzlePanel& Puzzle();

    // The screen rectangles of the visible cards, slots, buttons, notice and
    // overlay markers, and where the pointer is, as the development release logs
    // them: "name x y w h" in window pixels from the top left, entries separated by "; ".
    std::string WidgetRectangles() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The symbol template registered under `name`, or null.
    const CardSymbol* Symbol(const std::string& name) const;
    // Starts a set: the old buttons shrink away.
    void NewSet(const std::string& name);
    // The turn's Execute: accepted once, on a whole program, with no notice up.
    bool ExecuteAcceptable() const;
    // True while the hand-over notice is up.
    bool NoticeShown() const;
    // The register row holds a Repair card in every slot.
    bool PoweredDown() const;
    // Ends a running programming loop or auto-play and forgets the turn's search.
    void EndTurn();
    // Cards the HUD made and shows (Repair cards, cards of its planner).
    Instruction* Own(std::unique_ptr<Instruction> card);
    // Moves a shown card (lying in the hand or carried) into register slot `index`,
    // or creates one there; locked cards stay where they are.
    void PlaceInRegister(int index, Instruction* card);
    // The card widget showing `card` in either row, or null.
    CardUi* ShownCard(const Instruction* card) const;
    // Logs the widget rectangles when they have settled (development releases).
    void ReportWidgets();
    // The frame-rate statistics of the frame.
    void SampleFrameRate();

    // The guided selection of this turn takes any cards laid in sequence.
    bool fastPlayTurn = false;
    Handle<PuzzlePanel> puzzlePanel;
    // The turn counter: a routine of an earlier turn sees it changed and ends.
    int turn = 0;
    // Execute was accepted in this turn.
    bool executeAccepted = false;
    // The running programming loop or auto-play.
    RoutineHandle programming;
    std::shared_ptr<AutoPlayWorker> autoPlaySearch;
    std::vector<std::unique_ptr<Instruction>> ownedCards;
    std::function<void(int)> roundTick;
    // The tiles the respawn overlay offers.
    std::vector<Vector> offeredTiles;
    // The waiting display came up at this real time (none: not shown).
    std::optional<double> waitingSince;
    // The last widget report, and the frames its text has stayed the same.
    std::string reportedWidgets;
    std::string pendingWidgets;
    int settledFrames = 0;
    bool inGameMenuActive = true;
    bool duplicate = false;
};

}  // namespace gs
