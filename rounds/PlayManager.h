#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/PlayerPlanners.h"
#include "model/Settings.h"
#include "platform/core/OrderedMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "rounds/ComputerChooser.h"
#include "rounds/RemoteChooser.h"
#include "rounds/RoundPlayerServices.h"
#include "rounds/ScreenChooser.h"
#include "ui/BadgeScreen.h"
#include "ui/ChoiceScreen.h"
#include "ui/EndScreen.h"
#include "ui/NoticeScreen.h"
#include "ui/ProgrammingScreen.h"
#include "ui/RoundEvent.h"
#include "ui/RoundScreens.h"

namespace gs {

class AiThread;
class Equipment;
class Instruction;
class Material;
class Player;
class RecordPlayer;
class ShortAnimation;
class Weapon;

// The base of every game mode's play manager: the one scene component of a
// play scene that owns the main board and the players and plays rounds. A
// round executes register by register: the cards in antenna priority order,
// then the board elements in their fixed order (boost, the two belt passes
// with their turns, the pushers of the register's parity, gears, consumables,
// wall lasers), the removal of destroyed robots, and the checkpoints, the
// end-of-game check and the workshops after every register or once after the
// last register, as the game manager's rule switch says.
//
// The board rules change only the logical board; every change is then shown
// by the board's animation objects, started together and polled frame by
// frame until none runs. While `updateGraphics` is false (after the Stop
// control) the steps change the board alone; at play speed OFF every
// animation takes no time and the pauses and the antenna animation are left
// out. Every round operation is a frame-stepped routine of this component and
// runs on the main thread.
//
// The manager shows the game on the screens the play scene hands it (the
// roles of ui/; without any, the do-nothing set of headless runs) and reports
// events to them with their figures, never text. Every choice of a player
// goes through the chooser of its kind (ChooserOf): each step asks the
// choosers of the players concerned, waits for the remote ones (the remote
// chooser's online exchange), then applies the choices.
class PlayManager : public Component {
public:
    // Execution controls of the execution panels.
    enum class ManualControlInput { NONE = 0, STOP = 1, FAST_FORWARD = 2 };

    // One robot's card for one register.
    struct PawnMove {
        PawnMove(std::string pawnName, Instruction* card) : pawnName(std::move(pawnName)), card(card) {}
        // The uid of the robot that plays the card.
        std::string pawnName;
        // The card, owned by its player or deck.
        Instruction* card = nullptr;
        int priority = 0;
    };
    // A round's program: register i holds the cards of register i, at most one per robot.
    using Program = std::vector<std::vector<PawnMove>>;
    // Animations collected for one wait.
    using AnimationList = std::vector<Handle<ShortAnimation>>;

    PlayManager();
    ~PlayManager() override;

    // The play manager of the loaded play scene, or null.
    static PlayManager* instance();

    // The mode's hooks.
    // Writes or erases the saved game; the base does nothing.
    virtual void SaveGameData(bool playerTimerIsRunning, bool erase);
    // Loads or sets up the mode's game and starts its round loop; the base does nothing.
    virtual void LoadGame();
    // Replays the last round; the base does nothing.
    virtual void ReplayMoves();
    // Whether the last round can be replayed; the base has none.
    virtual bool HasReplay();
    // Refreshes a robot's information display and damage effects.
    virtual void UpdateInfo(Board& localBoard, Pawn& pawn, bool withDamageIndicator);
    // Decides whether the game is over and sets gameIsFinished; the base ends at once.
    virtual Routine EndGameCheck();

    // Executes the registers of one round on `localBoard`, starting at register
    // `phase`. nInstructions -1 plays Settings::maxSlotSize registers. A
    // recording `recordPlayer` records the shots; one that plays back replays them.
    Routine WaitForMove(Program pawnInstructions, Board& localBoard, int nInstructions, bool shooting,
                        bool goShopping, bool endGameCheck, RecordPlayer* recordPlayer,
                        bool checkpointGraphics);
    // Plays one register's cards in antenna priority order.
    Routine PlayInstruction(std::vector<PawnMove> playOrderUnsorted, Board& localBoard);
    // The board elements of one register.
    Routine PlayBoost(Board& localBoard);
    Routine PlayMoveBelts(Board& localBoard);
    Routine PlayMovePushers(Board& localBoard, int registerIndex);
    Routine PlayMoveGears(Board& localBoard);
    Routine PlayConsumables(Board& localBoard);
    Routine PlayWallWeapons(Board& localBoard);
    // Every robot that can hit another robot chooses a weapon, then all fire together.
    Routine PlayPawnWeapons(Board& localBoard, RecordPlayer* recordPlayer);
    // The targets of the shooter's weapons (own tile excluded), each with the weapons that hit it.
    static WeaponPlanner::Targets GetPawnTargets(const Pawn& shooter, Board& localBoard);
    // A shooter and the weapon it fires.
    struct Shot {
        Pawn* pawn = nullptr;
        const Weapon* weapon = nullptr;
    };
    // Fires the chosen weapons together: every victim first, then all damage, then the beams' moves.
    Routine ShootingSequence(Board& localBoard, std::vector<Shot> pawnSelection, RecordPlayer* recordPlayer);
    // Powers every playing robot up again after the round.
    void PlayPowerUpPawns(Board& localBoard);
    // Repairs every robot that reached its next checkpoint and hides those that finished.
    Routine PlayCheckpoints(Board& localBoard, bool checkpointGraphics);
    // Every robot on a workshop it had not visited is repaired and, in antenna
    // priority order, offered equipment; computer players buy at once.
    Routine PlayShop(Board& localBoard);
    // The workshop's offer for the player: up to `N_items` catalogue items of classes it does not own.
    static std::vector<std::shared_ptr<Equipment>> GetShopItems(const Player& player, int N_items);
    // The player's playing robot on the main board gets a copy of the player's holster.
    void EquipPawnsWithWeapons(const Player& player);
    // Brings the destroyed robots back, in the order of destruction, each on a free
    // tile nearest its home; `blockHomeTile` leaves the home tile out.
    // A replay (a record playing back) respawns nobody unless `blockHomeTile` is set.
    Routine PlayRespawnPawns(Board& localBoard, bool blockHomeTile, RecordPlayer* recordPlayer);

    // Timed choices of a human during execution.
    // True when the player's choice is complete.
    using TimedSelectionCheck = std::function<bool()>;
    // Called once when the time runs out.
    using TimedSelectionExpiration = std::function<void()>;
    // Called on every timed frame with the remaining whole seconds.
    using TimedSelectionTick = std::function<void(int)>;
    // Waits for a human's choice: with the player timer for `selectionTime`
    // seconds of real time on the screen's clock (showing `symbol`), then
    // `onExpiration`; without the timer until `exitCondition` holds. It
    // chooses nothing itself; the caller reads the result afterwards.
    Routine WaitForTimedSelection(std::string symbol, int selectionTime, TimedSelectionCheck exitCondition,
                                  TimedSelectionExpiration onExpiration, TimedSelectionTick onTick);

    // Equipment use, holster hand-over and tile markers.
    // Starts PlayUseCard as a routine of its own and returns at once.
    void UseCard(const Equipment& equipment, Player& player);
    // Uses an equipment card of the player's during programming.
    Routine PlayUseCard(std::shared_ptr<Equipment> equipment, Player& player);
    // The player gets a copy of its playing robot's holster.
    void UnequipPawnsWithWeapons(Player& player);
    // Home, next-checkpoint and workshop markers of every player's robot.
    void ActivatePlayerMarkers(Board& localBoard);
    // True for the puzzle mode's play managers, whose checkpoint markers have the puzzle look.
    virtual bool UsesPuzzleCheckpointMarkers() const { return false; }
    // The navigation marker of the main board's tile at `position`.
    void HighlightBoardTile(Vector position, bool status, uint32_t color);
    void HighlightBoardTile(Vector position, bool status);
    // The current-player name label (when showMainPlayerName is set); null empties it.
    void ShowMainPlayerName(const Player* player);
    // Places an existing robot or creates a new one on the main board (guided play).
    Routine SpawnPawn(std::string name, std::string uid, Vector position, Vector orientation);

    // Collecting the round's programs.
    // End-of-round reset of every playing player: power-up and card clean-up.
    void StartNextRound_Phase0_Reset();
    // Deals the computer players' hands (with drawCards) and starts their calculations.
    void StartNextRound_Phase1_StartAi(bool drawCards);
    // Starts the current human's programming step on the screen.
    void StartNextRound_Phase2_StartPlayer(std::function<void(int)> tick);
    // Runs the computer players' calculations and waits for them, polling once per frame.
    Routine WaitForAiPlayers(std::vector<Player*> aiCalculationPlayers);
    // Waits until every program of the round is in.
    Routine WaitForAllPlayers(int selectionTimeLeft);
    // Drops the local player when it is cut off, and every expected player that has not committed.
    Routine ValidatePlayers(Board& localBoard, std::vector<Player*> expectedPlayers,
                            std::vector<std::string> commitedPlayers, std::vector<Pawn*>* invalidPawns);
    // Takes a dropped player's robot out of the race.
    Routine InvalidatePlayer(Board& localBoard, Player& player);
    // Aborts every worker; the list keeps them.
    void KillAllAiCalculations();
    // A human of this device has finished (or was dropped) and only watches.
    bool isObserving() const;
    // More than one human of this device is still playing.
    bool MoreThanOneMainPlayerLeft() const;
    // Deals a human player's hand.
    void PlayerDrawCards(Player& player);
    // Leaves the game: aborts the workers, then lets the held-back main-menu
    // scene activate, or asks the game manager to load the main menu.
    void Quit(std::function<void()> allowMainMenuActivation = {});

    // View synchronisation.
    // Appends a move animation for every shown robot of the board; `movePawn` walks.
    void AddAllPawnGraphics(AnimationList& animations, Board& localBoard, const Pawn* movePawn);
    // Starts every animation of the list, waits until none runs, empties the list
    // and refreshes every playing robot's information display. At least one frame.
    Routine WaitForAnimations(Board& localBoard, AnimationList& animations);
    // Announces, dissolves and hides robots that were destroyed or finished.
    Routine PlayRemoveDeadPawnGraphics(Board& localBoard);
    // Puts every playing robot's model back on its robot's pose, within the frame.
    Routine ResetGraphicsTo(Board& localBoard);
    // The antenna's priority animation over the robots; nothing without an antenna or at OFF.
    Routine WaitForAntenna(Board& localBoard, std::vector<Pawn*> pawns, float rotationSpeed, float rayTime,
                           float raySpeed);
    // The register slot display of a single human player and the register highlight.
    void UpdateHUD(Board& localBoard, bool showCards, int instruction);

    // Execution controls.
    // The rest of the register runs on the board alone, then the round ends.
    void ManualControl_Stop();
    // The rest of the round runs without pauses or animation time.
    void ManualControl_FastForward();

    // Checks that only log.
    void SanityCheck_finishedPlayer();
    void SanityCheck_board(const Board& localBoard);
    void SanityChecks();

    // The animation speed of the running execution (also published to the board animations).
    Settings::AnimationSpeed playSpeed() const { return speed; }
    void SetPlaySpeed(Settings::AnimationSpeed newSpeed);

    // Tile counts of the main board.
    int boardSizeX() const { return mainBoard ? mainBoard->GetTileSizeX() : 0; }
    int boardSizeZ() const { return mainBoard ? mainBoard->GetTileSizeZ() : 0; }
    // The first local human player still playing, or null.
    Player* playerOne() const;

    std::unique_ptr<BoardConstruction> boardConstruction;
    std::unique_ptr<Board> mainBoard;
    std::unique_ptr<BoardConfig> boardConfig;
    bool executingMoveSequence = false;
    bool gameIsFinished = false;
    bool isWaitingForPlayers = false;
    bool isWaitingForAi = false;
    Player* mainPlayer = nullptr;
    int round = 0;
    // 0-based index of the register being executed; -1 outside execution.
    int phase = 0;
    bool showMainPlayerBreadCrumbs = false;
    bool showMainPlayerAiPath = false;
    bool lastMainPlayerInQueue = false;
    // Every player of the game by uid, in the game's player order.
    OrderedMap<std::string, std::unique_ptr<Player>> players;
    std::vector<Player*> mainPlayers;
    std::vector<Player*> finishedPlayers;
    std::vector<Player*> playingPlayers;
    bool updateGraphics = true;
    bool showMainPlayerName = false;
    // The surface materials shared by all normal and all express belts of the
    // board, scrolled every frame; set by the mode from its scene binding.
    std::shared_ptr<Material> sharedBeltRubber1;
    std::shared_ptr<Material> sharedBeltRubber2;
    ManualControlInput manualControlInput = ManualControlInput::NONE;
    // The computer players' running workers.
    std::vector<std::unique_ptr<AiThread>> aiThreads;
    // The workers were stopped: what they computed is not taken.
    bool aiCalculationsAborted = false;
    // The cards of the remote players' programs, kept while a player's card lists refer to them.
    std::vector<std::unique_ptr<Instruction>> remoteCards;
    // The screen, round and online services of the players, installed while this manager lives.
    RoundPlayerServices playerServices{*this};

    // The choosers of the three kinds of player.
    ComputerChooser computerChooser{*this};
    ScreenChooser screenChooser{*this};
    RemoteChooser remoteChooser{*this};
    // The chooser of the player's kind: the computer chooser for a player on
    // auto-play, the screen chooser for a person at this device, the remote
    // chooser for the others. Guided play gives its scripted players its own.
    virtual Chooser& ChooserOf(const Player& player);
    // True in an online game: the choices are exchanged with the other devices.
    bool IsOnline() const;
    // Seconds a person has for a choice during execution.
    static int PlayerActionTime();
    // True for a class that workshops offer.
    static bool IsShopItem(std::string_view className);

    // Hands the manager the play scene's screens before the game starts; the
    // roles left empty are the do-nothing screen. The screens must outlive the
    // manager's use of them.
    void SetScreens(const RoundScreens& given);
    // The screens the manager shows the game on, every role set.
    const RoundScreens& Screens() const { return screens; }

protected:
    void Awake() override;
    void Start() override;
    // Runs the belts: express belts scroll twice as fast as normal ones.
    void Update() override;
    void OnDestroy() override;

    // The play scene's screens, every role set (the do-nothing screen until others are given).
    RoundScreens screens = RoundScreens().Completed();

    // Shows and hides a robot's model and information display.
    void ActivateGraphics(const Pawn& pawn);
    void DeactivateGraphics(const Pawn& pawn);

private:
    // A move animation for every shown robot, started and waited for.
    Routine Animate(Board& localBoard);
    // The checkpoints, the end-of-game check and the workshops; true when the game has ended.
    RoutineOf<bool> PlayReachedTiles(Board& localBoard, bool checkpointGraphics, bool endGameCheck,
                                     bool goShopping);
    // Announces (DESTROYED or FINISHED) and dissolves one robot, then hides it.
    Routine RemovePawnGraphics(Pawn& pawn, RoundEvent::Kind ending);

    Settings::AnimationSpeed speed = Settings::AnimationSpeed::NORMAL;
};

}  // namespace gs
