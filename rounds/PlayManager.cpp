/*
 * Plays a round on a board: the program cards register by register with the board elements and
 * shots after them, checkpoints and shop, then power-up and respawn. WaitForMove drives the
 * sequence; steps such as PlayMoveBelts change the board model first and then let the robots'
 * graphics catch up through AddAllPawnGraphics and WaitForAnimations. Decisions go through
 * ChooserOf to a computer, screen or remote chooser, and the remote chooser is awaited once more
 * before the results are applied. The steps share updateGraphics, speed, phase and
 * manualControlInput, so a stop or fast-forward pressed during a wait shows in the steps that
 * follow.
 */
#include "rounds/PlayManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "ai/AiThread.h"
#include "assets/BoardAssets.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerPlanners.h"
#include "model/Utility.h"
#include "model/Wall.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/RecordPlayer.h"
#include "view/AnimationSpeed.h"
#include "view/AntennaGraphics.h"
#include "view/KillPawn.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/Pusher.h"
#include "view/RespawnPawn.h"
#include "view/ShortAnimation.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// Set by the first manager's Awake and reset by its OnDestroy, so instance() can return null
// outside that span.
Handle<PlayManager> published;

// The model of a robot when it is shown (active and enabled).
PawnGraphics* ShownGraphics(const Pawn& pawn) {
    return pawn.graphics && pawn.graphics->IsActiveAndEnabled() ? pawn.graphics.Get() : nullptr;
}

// The classes a workshop offers, in catalogue order.
const char* const shopCatalogue[] = {"Consumable_Toolkit",    "Device_Anchor",    "Device_CacheMemory",
                                     "Device_ExtendedMemory", "Device_PowerAmp",  "Device_Shield",
                                     "Weapon_PressorBeam",    "Weapon_RearLaser", "Weapon_TractorBeam",
                                     "Weapon_TwinLaser"};

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

const Vector headings[] = {Vector::forward(), Vector::right(), Vector::back(), Vector::left()};

// A random candidate tile and a random one of the four headings.
SpawnPlanner::SpawnPose RandomSpawn(const std::vector<Vector>& candidates) {
    // The list must not be empty, because the drawn number indexes it directly; PlayRespawnPawns
    // skips a robot without candidates before it gets here. Both draws pass the element count as
    // the upper bound and rely on Random leaving that bound out: three candidates need 0, 1 or 2.
    SpawnPlanner::SpawnPose pose;
    pose.position = candidates[static_cast<size_t>(Utility::Random(0, static_cast<int>(candidates.size())))];
    pose.orientation = headings[Utility::Random(0, 4)];
    return pose;
}

}  // namespace

PlayManager::PlayManager() : boardConstruction(std::make_unique<BoardConstruction>()) {}

PlayManager::~PlayManager() = default;

PlayManager* PlayManager::instance() {
    return published.Get();
}

Chooser& PlayManager::ChooserOf(const Player& player) {
    // Auto-play is tested before the type, so a MAIN player who switched it on is served by the
    // computer chooser. Whoever is neither on auto-play nor MAIN is left to the remote chooser.
    if (player.autoPlay) return computerChooser;
    if (player.type == Player::Type::MAIN) return screenChooser;
    return remoteChooser;
}

bool PlayManager::IsOnline() const {
    return GameManager::settings().cloudBased;
}

int PlayManager::PlayerActionTime() {
    // The common data can be absent; the choices of the round then get a time of 0.
    const CommonGameData* data = GameManager::commonGameData();
    return data ? data->playerActionTime : 0;
}

bool PlayManager::IsShopItem(std::string_view className) {
    // The string_view on the right makes this a comparison of the text, not of the pointers in the
    // catalogue.
    return std::find(std::begin(shopCatalogue), std::end(shopCatalogue), className) !=
           std::end(shopCatalogue);
}

void PlayManager::Awake() {
    Log::Info("PlayManager: Awake has executed");
    if (PlayManager* other = published.Get(); other && other != this) {
        // The first play manager of a scene stays the only one.
        Runtime().Destroy(Object());
        return;
    }
    // A duplicate has returned above, so it neither takes over the handle nor activates its player
    // services.
    published = Handle<PlayManager>(this);
    playerServices.Activate();
}

void PlayManager::Start() {
    lastMainPlayerInQueue = true;
    SetPlaySpeed(GameManager::settings().animationSpeed);
}

void PlayManager::Update() {
    if (GameManager::settings().lowQualityGraphics) return;
    // Scaling by the frame time keeps the scroll pace independent of the frame rate: a scroll
    // speed of 0.5 and a frame of 0.02 seconds add 0.01 to the offset. This moves the texture
    // alone; robots are carried in PlayMoveBelts.
    const float frameTime = Clock::Current().DeltaTime();
    if (sharedBeltRubber1)
        sharedBeltRubber1->SetMainTextureOffset(sharedBeltRubber1->GetTextureOffset("_MainTex") +
                                                glm::vec2(0.0f, BoardAssets::BeltScrollSpeed(1) * frameTime));
    if (sharedBeltRubber2)
        sharedBeltRubber2->SetMainTextureOffset(sharedBeltRubber2->GetTextureOffset("_MainTex") +
                                                glm::vec2(0.0f, BoardAssets::BeltScrollSpeed(2) * frameTime));
}

void PlayManager::OnDestroy() {
    // The workers read the players' planners: they stop and end before anything goes.
    KillAllAiCalculations();
    aiThreads.clear();
    playerServices.Deactivate();
    // The comparison matters when a duplicate is destroyed: the first manager must stay published.
    if (published.Get() == this) published.Reset();
}

// Saving, loading and replaying have no effect here, and HasReplay reports that there is nothing
// to replay, so WaitForMove can call SaveGameData at each register without a check.
void PlayManager::SaveGameData(bool, bool) {}
void PlayManager::LoadGame() {}
void PlayManager::ReplayMoves() {}
bool PlayManager::HasReplay() {
    return false;
}

// Copies life and power state from the robot to what is on screen. A robot without graphics still
// gets its badge updated.
void PlayManager::UpdateInfo(Board&, Pawn& pawn, bool withDamageIndicator) {
    if (pawn.graphics) {
        pawn.graphics->ShutdownMarker(pawn.isPoweredDown);
        pawn.graphics->SetDamageLevel(pawn.life);
    }
    screens.badges->UpdatePawnInfo(pawn, withDamageIndicator);
}

// Leaves gameIsFinished as it is; PlayReachedTiles reads that flag right after awaiting this
// check.
Routine PlayManager::EndGameCheck() {
    co_return;
}

void PlayManager::SetScreens(const RoundScreens& given) {
    // The steps use badges, choices, notices and programming without a null test, so the stored
    // set has to have all of them filled in.
    screens = given.Completed();
}

// The speed lives in two places: the member read by the round steps and the shared AnimationSpeed.
// Changing it through this method keeps the two equal.
void PlayManager::SetPlaySpeed(Settings::AnimationSpeed newSpeed) {
    speed = newSpeed;
    AnimationSpeed::Set(newSpeed);
}

Player* PlayManager::playerOne() const {
    // The order of mainPlayers decides: the first one still playing is returned, and null once
    // none of them is.
    for (Player* player : mainPlayers)
        if (std::find(playingPlayers.begin(), playingPlayers.end(), player) != playingPlayers.end())
            return player;
    return nullptr;
}

// Starts at phase rather than at register 0, so a resumed round goes on where it was left: with
// phase 2 and five registers, registers 2, 3 and 4 are played. The order of the steps is part of
// the rules, as each works on the positions the former one left. A finished game or a stop ends
// the call early, without power-up and respawn. phase is not set back here; a further call with
// phase 5 of 5 would skip the registers and run the end of the round alone.
Routine PlayManager::WaitForMove(Program pawnInstructions, Board& localBoard, int nInstructions,
                                 bool shooting, bool goShopping, bool endGameCheck,
                                 RecordPlayer* recordPlayer, bool checkpointGraphics) {
    const Settings& settings = GameManager::settings();
    Log::Info("Play: Round " + std::to_string(round) + std::string(33, '-'));
    // These members outlive the call: a stop in an earlier round left updateGraphics off, and a
    // fast-forward left the speed at OFF, so they are set afresh.
    updateGraphics = true;
    manualControlInput = ManualControlInput::NONE;
    SetPlaySpeed(GameManager::IsInAutoplayTestMode() ? Settings::AnimationSpeed::OFF
                                                     : settings.animationSpeed);
    // -1 asks for the full number of registers.
    if (nInstructions == -1) nInstructions = settings.maxSlotSize;

    for (int r = phase; r < nInstructions; ++r) {
        phase = r;
        if (recordPlayer) {
            // Record and NewRecord take no register number, so the recorder has to be told the
            // register before any weapon fires.
            recordPlayer->Phase(r);
            // A saved game resumes at this register.
            if (recordPlayer->record) SaveGameData(false, false);
        }
        UpdateHUD(localBoard, true, r);
        Log::Info("Play: board\n" + localBoard.PrintPawnLocationMap());
        // Checked between registers, when the animations of the former one have ended and model
        // and graphics should agree.
        SanityCheck_board(localBoard);
        Log::Info("Play: Playing instruction index = " + std::to_string(r));

        std::vector<PawnMove> cards;
        // A program shorter than the register count leaves the list empty: no card is played, but
        // belts, gears and weapons still act.
        if (r < static_cast<int>(pawnInstructions.size())) cards = pawnInstructions[static_cast<size_t>(r)];
        co_await PlayInstruction(std::move(cards), localBoard);
        co_await PlayBoost(localBoard);
        co_await PlayMoveBelts(localBoard);
        co_await PlayMovePushers(localBoard, r);
        co_await PlayMoveGears(localBoard);
        co_await PlayConsumables(localBoard);
        if (shooting) {
            co_await PlayWallWeapons(localBoard);
            co_await PlayPawnWeapons(localBoard, recordPlayer);
        }
        // Pushers and shots can destroy robots without taking them off the screen themselves; that
        // is made up for here, before checkpoints are resolved.
        co_await PlayRemoveDeadPawnGraphics(localBoard);

        // The game's rule decides whether checkpoints and shops count here, after a register, or
        // once after the last one, below.
        if (GameManager::IsCheckpointTouchDoneAfterRegister()) {
            const bool finished =
                co_await PlayReachedTiles(localBoard, checkpointGraphics, endGameCheck, goShopping);
            if (finished) co_return;
        }
        // A stop takes effect at the end of the register, so the board is never left halfway
        // through one. The graphics then return to mainBoard, which can be a different board from
        // the one played on.
        if (manualControlInput == ManualControlInput::STOP) {
            co_await ResetGraphicsTo(mainBoard ? *mainBoard : localBoard);
            co_return;
        }
        if (speed != Settings::AnimationSpeed::OFF) co_await WaitSeconds(0.5);
    }

    // Past the last register: a game saved from here on resumes with the
    // round's end instead of playing the last register again.
    phase = std::max(phase, nInstructions);
    if (recordPlayer && recordPlayer->record) SaveGameData(false, false);
    if (GameManager::IsCheckpointTouchDoneAfterTurn()) {
        const bool finished =
            co_await PlayReachedTiles(localBoard, checkpointGraphics, endGameCheck, goShopping);
        if (finished) co_return;
    }
    UpdateHUD(localBoard, false, -1);
    PlayPowerUpPawns(localBoard);
    co_await PlayRespawnPawns(localBoard, false, recordPlayer);
    co_await ResetGraphicsTo(mainBoard ? *mainBoard : localBoard);
    // Undoes a fast-forward, which had switched the speed to OFF for the remaining registers.
    SetPlaySpeed(settings.animationSpeed);
    Log::Info("Play: Updating end state graphics ready");
}

// Returns true when the game is over, which makes WaitForMove leave at once. The end check follows
// the checkpoints because they can bring a robot to its finish, and it precedes the shop so that a
// finished game offers no more purchases.
RoutineOf<bool> PlayManager::PlayReachedTiles(Board& localBoard, bool checkpointGraphics, bool endGameCheck,
                                              bool goShopping) {
    co_await PlayCheckpoints(localBoard, checkpointGraphics);
    if (endGameCheck) {
        co_await EndGameCheck();
        if (gameIsFinished) {
            UpdateHUD(localBoard, false, -1);
            co_return true;
        }
    }
    if (goShopping) co_await PlayShop(localBoard);
    co_return false;
}

// Plays at most one card for each robot, in the board's priority order and not in that of the
// given list. The order is fixed before the first card, so moves made during the register do not
// change who comes next. Robots without an entry, without a card or with a card that is not
// moveable are left out; of two entries for one robot the first counts.
Routine PlayManager::PlayInstruction(std::vector<PawnMove> playOrderUnsorted, Board& localBoard) {
    std::vector<PawnMove> playOrder;
    for (Pawn* pawn : localBoard.SortPawnsByPriority(localBoard.playingPawns())) {
        auto entry = std::find_if(playOrderUnsorted.begin(), playOrderUnsorted.end(),
                                  [&](const PawnMove& move) { return move.pawnName == pawn->uid; });
        if (entry != playOrderUnsorted.end() && entry->card && entry->card->IsMoveable())
            playOrder.push_back(*entry);
    }

    co_await WaitForAntenna(localBoard, localBoard.playingPawns(), 540.0f, 0.4f, 5.0f);

    AnimationList animations;
    for (const PawnMove& move : playOrder) {
        // Looked up again because an earlier card of this register may have destroyed the robot or
        // taken it out of play since the order was made.
        Pawn* pawn = localBoard.GetPlayingPawn(move.pawnName);
        if (!pawn || !pawn->IsAlive()) continue;
        // KilledPawns compares with this snapshot, so it has to be taken before the card is
        // played. If the card destroys two other robots and the mover itself, the mover is
        // credited with two kills, not three.
        const std::vector<bool> alive = localBoard.AlivePawns();
        const bool played = move.card->Play(localBoard, *pawn);
        for (Pawn* killed : localBoard.KilledPawns(alive))
            if (killed != pawn) pawn->AddKill();
        // What follows is display, so the moves and kill counts stay complete even with the
        // graphics switched off.
        if (!updateGraphics) continue;
        if (played && !dynamic_cast<const Instruction_Repair*>(move.card)) {
            move.card->AnimatePlay(localBoard, *pawn);
            if (speed != Settings::AnimationSpeed::OFF && pawn->graphics)
                pawn->graphics->MoveMarker(move.card->GetCardSymbol());
        }
        AddAllPawnGraphics(animations, localBoard, pawn);
        co_await WaitForAnimations(localBoard, animations);
        // Done after each card, so that a destroyed robot is off the screen before the next one
        // moves.
        co_await PlayRemoveDeadPawnGraphics(localBoard);
        if (played && pawn->graphics) pawn->graphics->MoveMarker(std::nullopt);
    }
}

Routine PlayManager::Animate(Board& localBoard) {
    AnimationList animations;
    AddAllPawnGraphics(animations, localBoard, nullptr);
    co_await WaitForAnimations(localBoard, animations);
}

Routine PlayManager::PlayBoost(Board& localBoard) {
    // The move happens whether or not graphics are on; the result serves to skip the animation
    // when no robot was boosted.
    const bool used = !localBoard.MovePawnOnBoost().empty();
    if (!updateGraphics || !used) co_return;
    co_await Animate(localBoard);
    co_await PlayRemoveDeadPawnGraphics(localBoard);
}

// Runs from the fastest belts down to speed 1. With a maximum of 2 the order is carry 2, turn 2,
// carry 1, turn 1, so a robot carried in the first pass can be carried again in the second if it
// then stands on a slower belt. Carrying and turning are animated separately, and robots destroyed
// by the carrying are taken off in between.
Routine PlayManager::PlayMoveBelts(Board& localBoard) {
    for (int beltSpeed = GameManager::settings().maxBeltSpeed; beltSpeed >= 1; --beltSpeed) {
        localBoard.MoveBelts(beltSpeed);
        if (updateGraphics) {
            co_await Animate(localBoard);
            co_await PlayRemoveDeadPawnGraphics(localBoard);
        }
        localBoard.TurnPawnOnBelt(beltSpeed);
        if (updateGraphics) co_await Animate(localBoard);
    }
}

Routine PlayManager::PlayMovePushers(Board& localBoard, int registerIndex) {
    // The board reuses its result lists: keep copies across the waits.
    const Board::ActivePushers pushers = localBoard.ActivatePushers(registerIndex);
    if (!updateGraphics || (pushers.pawnPush.empty() && pushers.emptyPush.empty())) co_return;
    // Robot moves and pusher strokes share one list, so they start together and the wait lasts
    // until the longest has ended. Walls that pushed a robot make the full stroke, the others the
    // small one.
    AnimationList animations;
    AddAllPawnGraphics(animations, localBoard, nullptr);
    for (Wall* wall : pushers.pawnPush)
        if (Pusher* pusher = wall->graphics ? wall->graphics->pusher() : nullptr)
            animations.emplace_back(pusher->FullPush());
    for (Wall* wall : pushers.emptyPush)
        if (Pusher* pusher = wall->graphics ? wall->graphics->pusher() : nullptr)
            animations.emplace_back(pusher->SmallPush());
    co_await WaitForAnimations(localBoard, animations);
}

Routine PlayManager::PlayMoveGears(Board& localBoard) {
    localBoard.TurnPawnOnGears();
    if (updateGraphics) co_await Animate(localBoard);
}

Routine PlayManager::PlayConsumables(Board& localBoard) {
    // Copied because the loop waits between robots and the board's list could change meanwhile.
    const std::vector<Pawn*> pawns = localBoard.playingPawns();
    for (Pawn* pawn : pawns)
        if (localBoard.ActivateConsumable(*pawn) && updateGraphics) co_await Animate(localBoard);
}

// Walls fire one after the other, and the animation of one shot ends before the next wall shoots,
// so a later wall meets the board as the earlier ones left it.
Routine PlayManager::PlayWallWeapons(Board& localBoard) {
    AnimationList animations;
    for (Wall* wall : localBoard.wallShooters()) {
        const Weapon* weapon = wall->GetWeapon();
        if (!weapon) continue;
        // Has to stay ahead of the graphics tests: the shot belongs to the game and must happen
        // even when nothing is drawn.
        const Pawn* hit = weapon->Shoot(localBoard, *wall, true);
        if (!hit || !updateGraphics || !wall->graphics) continue;
        auto shots = wall->graphics->Shoot(*weapon);
        if (!shots || GameManager::IsInAutoplayTestMode()) continue;
        for (ShortAnimation* shot : *shots) animations.emplace_back(shot);
        co_await WaitForAnimations(localBoard, animations);
    }
}

// Groups the weapons by the robot they would hit. Two weapons that reach the same robot give one
// entry with two weapons, and a weapon that reaches nobody is left out; an empty map means the
// shooter has nothing to choose.
WeaponPlanner::Targets PlayManager::GetPawnTargets(const Pawn& shooter, Board& localBoard) {
    WeaponPlanner::Targets targets;
    for (const Weapon* weapon : shooter.holster.GetAll<Weapon>())
        if (Pawn* target = weapon->FindTargets(localBoard, shooter, false)) targets[target].push_back(weapon);
    return targets;
}

// Gathers the weapon choices before anything is fired, so that no shooter has to choose on a board
// already changed by another's shot. A replay skips the choosing and takes weapons from the
// record.
Routine PlayManager::PlayPawnWeapons(Board& localBoard, RecordPlayer* recordPlayer) {
    std::vector<Shot> selection;
    if (recordPlayer && !recordPlayer->record) {
        // A replay fires the recorded weapons from the robots that still hold them.
        const RecordPlayer::Actions* actions = recordPlayer->Record();
        if (!actions) co_return;
        for (const auto& [uid, action] : *actions) {
            Pawn* pawn = localBoard.GetPlayingPawn(uid);
            if (!pawn) continue;
            const std::vector<const Weapon*> held = pawn->holster.GetAll<Weapon>();
            if (std::find(held.begin(), held.end(), action.weapon) == held.end()) {
                Log::Error("PlayManager: recorded weapon of " + pawn->name + " is no longer held");
                continue;
            }
            selection.push_back({pawn, action.weapon});
        }
        // The null recorder keeps replayed shots from being recorded a second time.
        co_await ShootingSequence(localBoard, std::move(selection), nullptr);
        co_return;
    }

    // Every robot of a playing player that is alive, powered up and has a target shoots.
    int selectionTimeLeft = PlayerActionTime();
    std::vector<Chooser::WeaponChoice> choices;
    for (Player* player : playingPlayers) {
        Pawn* pawn = localBoard.GetPawn(std::string_view(player->uid));
        if (!pawn || !pawn->IsAlive() || pawn->isPoweredDown) continue;
        WeaponPlanner::Targets targets = GetPawnTargets(*pawn, localBoard);
        if (targets.empty()) continue;
        choices.push_back({*pawn, *player, localBoard, std::move(targets), selectionTimeLeft});
    }
    // All target indicators stand on the board while the shooters choose.
    if (updateGraphics)
        for (const Chooser::WeaponChoice& choice : choices)
            screens.choices->ShowTargets(choice.pawn, choice.targets, choice.player.color);

    for (Chooser::WeaponChoice& choice : choices) {
        Log::Info("PlayManager: " + choice.pawn.name + " has " + std::to_string(choice.targets.size()) +
                  " targets");
        // Awaited in turn, with the same time value given to each choice. The choice object
        // carries the answer back in its weapon field; null there means that the robot does not
        // fire.
        co_await ChooserOf(choice.player).ChooseWeapon(choice);
    }
    // Remote answers may still be open after the loop, so this wait has to end before the weapons
    // are read. It also fills in the robots to leave out.
    std::vector<Pawn*> dropped;
    co_await remoteChooser.WaitForWeapons(choices, dropped);

    if (updateGraphics)
        for (const Chooser::WeaponChoice& choice : choices) screens.choices->ClearTargets(choice.pawn);
    for (const Chooser::WeaponChoice& choice : choices) {
        // Dropped players' robots, and robots taken out of the race meanwhile, do not fire.
        if (!choice.weapon || Contains(dropped, &choice.pawn)) continue;
        if (!localBoard.GetPlayingPawn(choice.pawn.uid)) continue;
        selection.push_back({&choice.pawn, choice.weapon});
    }
    co_await ShootingSequence(localBoard, std::move(selection), recordPlayer);
}

// Fires all shots as if at the same moment, in three passes: find the victims, deal the damage,
// then move the victims. Merging the passes would let one shot change the aim or the outcome of
// another.
Routine PlayManager::ShootingSequence(Board& localBoard, std::vector<Shot> pawnSelection,
                                      RecordPlayer* recordPlayer) {
    AnimationList animations;
    std::vector<Pawn*> victims;
    for (const Shot& shot : pawnSelection) {
        Pawn* victim = shot.weapon->FindTargets(localBoard, *shot.pawn, false);
        // Stored even when null, to keep victims and pawnSelection in step: index i in one belongs
        // to index i in the other.
        victims.push_back(victim);
        if (!victim || !updateGraphics) continue;
        Log::Info("PlayManager: " + shot.pawn->name + " gives " + victim->name + " damage");
        if (shot.pawn->graphics)
            if (auto shots = shot.pawn->graphics->Shoot(*shot.weapon))
                for (ShortAnimation* animation : *shots) animations.emplace_back(animation);
        if (recordPlayer && recordPlayer->record)
            recordPlayer->NewRecord(shot.pawn->uid, *shot.weapon, victim->uid);
    }
    if (!GameManager::IsInAutoplayTestMode()) co_await WaitForAnimations(localBoard, animations);
    // The shooter's own life is not tested: if A and B aim at each other and both would be
    // destroyed, both still deal their damage.
    for (size_t i = 0; i < pawnSelection.size(); ++i)
        if (victims[i]) pawnSelection[i].weapon->ShootDamage(localBoard, *pawnSelection[i].pawn, victims[i]);
    // Moves wait until all damage is dealt, and a victim destroyed by any of the shots is not
    // moved.
    for (size_t i = 0; i < pawnSelection.size(); ++i)
        if (victims[i] && victims[i]->IsAlive())
            pawnSelection[i].weapon->ShootMove(localBoard, *pawnSelection[i].pawn, victims[i]);
    AddAllPawnGraphics(animations, localBoard, nullptr);
    co_await WaitForAnimations(localBoard, animations);
}

void PlayManager::PlayPowerUpPawns(Board& localBoard) {
    const std::vector<Pawn*> pawns = localBoard.playingPawns();
    for (Pawn* pawn : pawns) {
        // Comes before UpdateInfo, which reads the power state for the marker and would otherwise
        // show the old one.
        pawn->PowerUp();
        UpdateInfo(localBoard, *pawn, false);
    }
}

// Repairs by one point each robot that the board reports, then shows the symbol if wanted. With
// checkpointGraphics off, the repair still takes place and nothing is displayed.
Routine PlayManager::PlayCheckpoints(Board& localBoard, bool checkpointGraphics) {
    // The board reuses its result list: keep a copy across the waits.
    const std::vector<Pawn*> reached = localBoard.CheckPointResolution();
    for (Pawn* pawn : reached) {
        Log::Info("Play: " + pawn->name + " is on checkpoint for first time and gets repaired");
        pawn->RecoverHealth(1);
        const bool graphics = updateGraphics && checkpointGraphics;
        if (graphics) {
            if (pawn->graphics) {
                pawn->graphics->ShutdownMarker(true);
                if (speed != Settings::AnimationSpeed::OFF) pawn->graphics->PlayAudioCheckpoint();
            }
            const std::string symbol = "InfoFlag";
            const float time = speed == Settings::AnimationSpeed::OFF ? 0.8f : 2.2f;
            co_await screens.badges->DisplayInfoSymbol(*pawn, symbol, time, GeneralColors::red);
            ActivatePlayerMarkers(localBoard);
            UpdateInfo(localBoard, *pawn, true);
        }
        // A robot that reached its last checkpoint is no longer among the playing ones after
        // CheckPointResolution; one still found there has further checkpoints ahead and needs no
        // farewell.
        const auto& playing = localBoard.playingPawns();
        if (std::find(playing.begin(), playing.end(), pawn) != playing.end()) continue;
        Log::Info("Play: " + pawn->name + " reached final checkpoint");
        if (!graphics || !pawn->graphics) continue;
        if (gs::KillPawn* kill = pawn->graphics->KillPawn()) co_await kill->AnimateGraphics();
        // Once hidden, the robot no longer counts as shown, so PlayRemoveDeadPawnGraphics does not
        // animate its end again.
        DeactivateGraphics(*pawn);
    }
}

// Offers classes the player does not own yet, at random. With ten in the catalogue and two owned,
// eight are shuffled and cut to N_items, 3 from PlayShop; a player who lacks just two classes is
// offered both, and a negative count gives an empty offer.
std::vector<std::shared_ptr<Equipment>> PlayManager::GetShopItems(const Player& player, int N_items) {
    std::vector<std::shared_ptr<Equipment>> items;
    for (const char* className : shopCatalogue) {
        if (player.holster.IndexOfClass(className) >= 0) continue;
        if (std::unique_ptr<Equipment> item = Equipment::FromClassName(className))
            items.push_back(std::move(item));
    }
    Utility::RandomizeList(items);
    if (static_cast<int>(items.size()) > N_items) items.resize(static_cast<size_t>(std::max(N_items, 0)));
    return items;
}

void PlayManager::EquipPawnsWithWeapons(const Player& player) {
    if (!mainBoard) return;
    // Replaces the robot's holster as a whole, including the wear its equipment has taken, so this
    // does not suit a purchase in mid-round; PlayShop adds the new items one by one instead. A
    // robot out of play is left alone.
    if (Pawn* pawn = mainBoard->GetPlayingPawn(player.uid)) pawn->holster = player.holster.Copy();
}

// Visitors are served in priority order. Each is repaired by one point; a purchase also needs a
// player and graphics that are switched on. The player's holster is changed by the chooser, and
// the robot receives its share in a second pass, after the remote answers have arrived.
Routine PlayManager::PlayShop(Board& localBoard) {
    const Settings& settings = GameManager::settings();
    const std::vector<Pawn*> visitors = localBoard.SortPawnsByPriority(localBoard.ShopResolution());
    int selectionTimeLeft = PlayerActionTime();
    // One purchase for each visitor with a player; the items past the count its
    // player held before are its purchase.
    std::vector<Chooser::ItemChoice> choices;
    // At most one choice is added per visitor, so this capacity prevents reallocation, and
    // references handed to the choosers stay valid while later choices are added.
    choices.reserve(visitors.size());
    for (Pawn* pawn : visitors) {
        Log::Info("PlayShop: " + pawn->name + " is on shop for first time and gets repaired");
        pawn->RecoverHealth(1);
        // Stays 1 while this visitor is being served and returns to 0 on both ways out of the loop
        // body.
        pawn->inShoopingQueue = 1;
        const std::unique_ptr<Player>* known = updateGraphics ? players.get(pawn->uid) : nullptr;
        if (!known) {
            pawn->inShoopingQueue = 0;
            continue;
        }
        Player& player = **known;
        // Has to be taken before the choice: it marks where the new items begin. With two items
        // before and three after, the item at index 2 is the purchase. This relies on new items
        // being appended to the holster.
        const int ownedBefore = player.holster.Count();
        if (pawn->graphics) pawn->graphics->ShutdownMarker(true);
        if (speed != Settings::AnimationSpeed::OFF) {
            if (pawn->graphics) pawn->graphics->PlayAudioWorkshop();
            const std::string symbol = "InfoShop";
            co_await screens.badges->DisplayInfoSymbol(*pawn, symbol, 1.0f, GeneralColors::offWhite);
        }
        std::vector<std::shared_ptr<Equipment>> offer = GetShopItems(player, 3);
        const bool hasRoom = player.holster.Count() < settings.maxEquipmentInInventory;
        Chooser::ItemChoice& choice =
            choices.emplace_back(*pawn, player, std::move(offer), localBoard.GetShopIndex(*pawn), hasRoom,
                                 selectionTimeLeft, ownedBefore);
        // Called with a full holster too, hasRoom being false then, because a chooser may have to
        // send an answer even when nothing can be bought.
        co_await ChooserOf(player).ChooseItem(choice);
        pawn->inShoopingQueue = 0;
    }
    if (!updateGraphics) co_return;

    std::vector<Pawn*> dropped;
    co_await remoteChooser.WaitForItems(localBoard, visitors, choices, selectionTimeLeft, dropped);

    for (Pawn* pawn : visitors) {
        if (Contains(dropped, pawn)) continue;
        // The robot gets the bought items only: a fresh copy of the player's
        // holster would give back the shield points worn this round.
        for (const Chooser::ItemChoice& choice : choices) {
            // Choices are matched by the robot's address, not by index, since visitors without a
            // player have no entry in the list.
            if (&choice.pawn != pawn) continue;
            const PlayerHolster& holster = choice.player.holster;
            std::vector<const Equipment*> bought;
            for (int i = choice.ownedBefore; i < holster.Count(); ++i) bought.push_back(&holster[i]);
            for (std::unique_ptr<Equipment>& item : Equipment::Refresh(bought))
                pawn->holster.Add(std::move(item));
        }
        ActivatePlayerMarkers(localBoard);
        UpdateInfo(localBoard, *pawn, false);
    }
}

// Brings destroyed robots back in the order in which they were destroyed, so the earliest has the
// first pick of tiles. A replay returns at once unless blockHomeTile is set, and without graphics
// nobody respawns.
Routine PlayManager::PlayRespawnPawns(Board& localBoard, bool blockHomeTile, RecordPlayer* recordPlayer) {
    if (recordPlayer && !recordPlayer->record && !blockHomeTile) co_return;
    if (!updateGraphics) co_return;
    std::vector<Pawn*> destroyed;
    for (Pawn* pawn : localBoard.playingPawns())
        if (!pawn->IsAlive()) destroyed.push_back(pawn);
    std::stable_sort(destroyed.begin(), destroyed.end(),
                     [](const Pawn* a, const Pawn* b) { return a->destroyedIndex < b->destroyedIndex; });

    for (Pawn* pawn : destroyed) {
        // Computed inside the loop because a robot that has just respawned takes a tile away from
        // the ones after it.
        std::vector<Vector> candidates = localBoard.GetClosestNeighbours(pawn->homePosition);
        // Removes the home tile itself; the other candidates around it remain.
        if (blockHomeTile) std::erase(candidates, pawn->homePosition);
        // Every device sees the same board, so nobody chooses or waits for this robot:
        // it stays destroyed until the next round.
        if (candidates.empty()) {
            Log::Warning("PlayManager: no free tile to respawn " + pawn->name);
            continue;
        }
        int selectionTimeLeft = PlayerActionTime();
        const std::unique_ptr<Player>* known = players.get(pawn->uid);
        // A robot without a player is given a pose of its own.
        std::optional<Chooser::SpawnChoice> choice;
        if (known) {
            choice.emplace(*pawn, **known, localBoard, candidates, selectionTimeLeft);
            co_await ChooserOf(**known).ChooseSpawn(*choice);
        }
        // Pending means that the answer is still to come. Drawing a random pose then would get
        // ahead of it, so the default is used just for a choice that ended without a pose.
        const bool pending = choice && choice->pending;
        std::optional<SpawnPlanner::SpawnPose> pose = choice ? choice->pose : std::nullopt;
        if (!pose && !pending) {
            Log::Info("PlayManager: Assigning random spawn to pawn {" + pawn->name + "}");
            pose = RandomSpawn(candidates);
        }
        if (choice) {
            // Stored before the wait, so the remote chooser sees the pose settled here, a random
            // one included. The pose is read back afterwards because the wait can fill it in.
            choice->pose = pose;
            bool dropped = false;
            co_await remoteChooser.WaitForSpawn(*choice, dropped);
            if (dropped) continue;
            pose = choice->pose;
        }
        if (!pose) continue;

        // The board has the last word: if it refuses the pose, the robot stays destroyed and
        // neither notice nor animation follows.
        if (!localBoard.RespawnPawn(*pawn, pose->position, pose->orientation)) continue;
        screens.notices->ShowMessage({RoundEvent::Kind::RESPAWNED, pawn->name, pawn->uid});
        Log::Info("PlayManager: " + pawn->name + " has respawned to pos " + pose->position.ToString() +
                  " with " + pose->orientation.ToString());
        if (!pawn->graphics) continue;
        AnimationList animations;
        if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn)) animations.emplace_back(respawn);
        // The model was hidden when the robot was destroyed, so it has to be shown before its
        // animation is waited for.
        ActivateGraphics(*pawn);
        co_await WaitForAnimations(localBoard, animations);
    }
}

// Waits until exitCondition holds, the time is up or the screen can no longer take a choice. The
// last two call onExpiration, which has to settle the default. Without common data or with the
// player timer off there is no time limit, and onTick is not called.
Routine PlayManager::WaitForTimedSelection(std::string symbol, int selectionTime,
                                           TimedSelectionCheck exitCondition,
                                           TimedSelectionExpiration onExpiration, TimedSelectionTick onTick) {
    // Where nobody can choose (no screen, or the screen went away meanwhile)
    // the choice takes its default at once.
    auto nobodyCanChoose = [this] { return !screens.choices->CanChoose(); };
    if (nobodyCanChoose()) {
        if (onExpiration) onExpiration();
        co_return;
    }
    const double start = Clock::Current().RealTime();
    const CommonGameData* data = GameManager::commonGameData();
    auto chosen = [&exitCondition] { return exitCondition && exitCondition(); };
    if (!data || !data->usePlayerTimer) {
        while (!chosen()) {
            if (nobodyCanChoose()) {
                if (onExpiration) onExpiration();
                co_return;
            }
            co_await NextFrame();
        }
        co_return;
    }
    screens.choices->OpenClock(symbol);
    Log::Info("PlayManager: Setting timer to {selectionTime}");
    while (true) {
        // Tested before the time, so a choice made in the very frame of expiry still counts and
        // onExpiration is not called.
        if (chosen()) break;
        if (nobodyCanChoose()) {
            if (onExpiration) onExpiration();
            break;
        }
        // Rounded up, so the clock shows whole seconds: of 30 seconds, 18 are left after 12.4. It
        // reads 0 from second 30 on and -1 from second 31, and the test below for less than 0 ends
        // the choice at that point.
        const int left = static_cast<int>(std::ceil(start + selectionTime - Clock::Current().RealTime()));
        screens.choices->SetClock(left);
        if (onTick) onTick(left);
        if (left < 0) {
            if (onExpiration) onExpiration();
            break;
        }
        co_await NextFrame();
    }
    // Leaves the clock up for one more frame, whichever way the loop ended, before it is taken
    // down.
    co_await NextFrame();
    screens.choices->AbortClock();
}

// Adds a move for the playing robots on screen, not just for the one whose card was played, since
// its card may have pushed others. The mover gets the walk animation; with a null movePawn nobody
// does. Robots that are hidden or not kinematic are left out.
void PlayManager::AddAllPawnGraphics(AnimationList& animations, Board& localBoard, const Pawn* movePawn) {
    for (Pawn* pawn : localBoard.playingPawns()) {
        PawnGraphics* graphics = pawn->graphics.Get();
        if (!graphics || !graphics->Object().ActiveInHierarchy() || !graphics->IsKinematic()) continue;
        if (MovePawn* move = graphics->Move(*pawn, pawn == movePawn ? "walk" : "none"))
            animations.emplace_back(move);
    }
}

// Starts all animations of the list together and waits for the last to end. At least one frame
// passes even with an empty list. The list is emptied afterwards, so callers can refill it for
// their next step.
Routine PlayManager::WaitForAnimations(Board& localBoard, AnimationList& animations) {
    Handle<PlayManager> self(this);
    for (const Handle<ShortAnimation>& animation : animations)
        if (ShortAnimation* running = animation.Get()) StartRoutine(running->AnimateGraphics());
    while (true) {
        bool running = false;
        for (const Handle<ShortAnimation>& animation : animations)
            if (animation && animation->AnimationIsRunning()) running = true;
        // The state was read before this wait, so the loop goes on for one frame after the
        // animations were last seen running.
        co_await NextFrame();
        // The manager can be destroyed during the frame; its members must not be touched after
        // that.
        if (!self) co_return;
        if (!running) break;
    }
    animations.clear();
    const std::vector<Pawn*> pawns = localBoard.playingPawns();
    for (Pawn* pawn : pawns) UpdateInfo(localBoard, *pawn, true);
}

// Needs a robot with graphics, which both callers test through ShownGraphics. The kill animation
// is awaited before the model is hidden, as it would not be seen otherwise.
Routine PlayManager::RemovePawnGraphics(Pawn& pawn, RoundEvent::Kind ending) {
    screens.notices->ShowMessage({ending, pawn.name, pawn.uid});
    if (gs::KillPawn* kill = pawn.graphics->KillPawn()) co_await kill->AnimateGraphics();
    DeactivateGraphics(pawn);
}

// Can be called after any step without showing an end twice: a robot already hidden is no longer
// found by ShownGraphics. Both lists are copied because the removal waits for animations.
Routine PlayManager::PlayRemoveDeadPawnGraphics(Board& localBoard) {
    if (!updateGraphics) co_return;
    const std::vector<Pawn*> playing = localBoard.playingPawns();
    for (Pawn* pawn : playing)
        if (!pawn->IsAlive() && ShownGraphics(*pawn))
            co_await RemovePawnGraphics(*pawn, RoundEvent::Kind::DESTROYED);
    const std::vector<Pawn*> finished = localBoard.finishedPawns();
    for (Pawn* pawn : finished)
        if (ShownGraphics(*pawn)) co_await RemovePawnGraphics(*pawn, RoundEvent::Kind::FINISHED);
}

// Makes the screen match the given board without waiting for animations. Living robots that were
// hidden are shown again first, then all playing robots jump to their model positions, which
// corrects whatever a stop left undrawn.
Routine PlayManager::ResetGraphicsTo(Board& localBoard) {
    Log::Info("PlayManager: Reset graphics to mainBoard");
    manualControlInput = ManualControlInput::NONE;
    UpdateHUD(localBoard, false, -1);
    for (Pawn* pawn : localBoard.playingPawns()) {
        // A robot that could not respawn stays hidden.
        if (!pawn->graphics || pawn->graphics->Object().ActiveSelf() || !pawn->IsAlive()) continue;
        // Started and not awaited, so several robots reappear at the same time and the round goes
        // on meanwhile.
        if (gs::RespawnPawn* respawn = pawn->graphics->RespawnPawn(*pawn))
            StartRoutine(respawn->AnimateGraphics());
        ActivateGraphics(*pawn);
    }
    for (Pawn* pawn : localBoard.playingPawns()) {
        if (pawn->graphics) pawn->graphics->Teleport(*pawn);
        UpdateInfo(localBoard, *pawn, false);
    }
    co_return;
}

// Plays the antenna's animation before the cards of a register. It is display alone: without an
// antenna, without its graphics or at speed OFF it returns at once, and the play order is not
// affected.
Routine PlayManager::WaitForAntenna(Board& localBoard, std::vector<Pawn*> pawns, float rotationSpeed,
                                    float rayTime, float raySpeed) {
    const AntennaTile* tile = localBoard.antennaTile();
    if (!tile || speed == Settings::AnimationSpeed::OFF) co_return;
    AntennaGraphics* antenna = tile->graphics ? tile->graphics->antenna.Get() : nullptr;
    if (!antenna) co_return;
    antenna->Setup(rotationSpeed, rayTime, raySpeed, pawns, localBoard);
    AnimationList animations{Handle<ShortAnimation>(antenna)};
    co_await WaitForAnimations(localBoard, animations);
}

// The slot display follows the robot's life when there is exactly one main player; with several,
// just the highlight is set. With five slots and a life of 3 it is given 2, and a life above the
// slot count gives a negative number. A robot not found counts with the starting life. Callers
// pass -1 as instruction when no register is being played.
void PlayManager::UpdateHUD(Board& localBoard, bool showCards, int instruction) {
    const Settings& settings = GameManager::settings();
    if (mainPlayers.size() == 1) {
        const Pawn* pawn = localBoard.GetPawn(std::string_view(mainPlayers.front()->uid));
        const int life = pawn ? pawn->life : settings.startLife;
        screens.programming->DisplayRegisterSlotVisuals(showCards, settings.maxSlotSize - life);
    }
    screens.programming->HighLightRegister(instruction);
}

// Sets flags and returns; the running round reacts to them. The remaining steps of the register
// change the board without animation, then WaitForMove sees STOP and resets the graphics.
void PlayManager::ManualControl_Stop() {
    updateGraphics = false;
    manualControlInput = ManualControlInput::STOP;
    Log::Info("Manual input: Press registered: STOP");
}

// Leaves updateGraphics on, so robots are still moved on screen and shops stay open; it is the
// pauses and waits tied to the speed that fall away.
void PlayManager::ManualControl_FastForward() {
    SetPlaySpeed(Settings::AnimationSpeed::OFF);
    manualControlInput = ManualControlInput::FAST_FORWARD;
}

// Checks both directions and logs what it finds without repairing it: a playing robot whose player
// has finished, and a finished player whose robot still plays.
void PlayManager::SanityCheck_finishedPlayer() {
    if (!mainBoard) return;
    auto isFinished = [&](const Player* player) {
        return std::find(finishedPlayers.begin(), finishedPlayers.end(), player) != finishedPlayers.end();
    };
    for (Pawn* pawn : mainBoard->playingPawns()) {
        const std::unique_ptr<Player>* player = players.get(pawn->uid);
        if (player && isFinished(player->get()))
            Log::Error("PlayManager: " + pawn->name + " is playing without a player");
    }
    for (Player* player : finishedPlayers) {
        if (Board::FindPawn(mainBoard->playingPawns(), player->uid))
            Log::Error("PlayManager: " + player->name + " has finsihed but still has a pawn in play ");
    }
}

// Compares the marks on the printed map with the number of living robots, because destroyed ones
// remain in the playing list without a tile. With four playing and one destroyed, three marks are
// expected. It logs and changes nothing.
void PlayManager::SanityCheck_board(const Board& localBoard) {
    const std::string map = localBoard.PrintPawnLocationMap();
    const auto occupied = std::count(map.begin(), map.end(), '*');
    const auto& playing = localBoard.playingPawns();
    const auto alive =
        std::count_if(playing.begin(), playing.end(), [](const Pawn* pawn) { return pawn->IsAlive(); });
    if (occupied != alive)
        Log::Error("PlayManager: There are " + std::to_string(occupied) + " pawns but " +
                   std::to_string(playing.size()) + " in map");
    for (const Pawn* pawn : playing) {
        if (!pawn->IsAlive() || !pawn->graphics) continue;
        const glm::vec3 world = pawn->graphics->Object().Position();
        // The world position is converted to a board Vector before the comparison, so both sides
        // are in the same form. Destroyed robots were skipped above, as their models need not
        // stand where the model says.
        if (Vector(world) != pawn->position)
            Log::Error("PlayManager: " + pawn->name + " does not align with graphics: " +
                       pawn->position.ToString() + ", (" + std::to_string(world.x) + ", " +
                       std::to_string(world.y) + ", " + std::to_string(world.z) + ")");
    }
}

void PlayManager::SanityChecks() {
    SanityCheck_finishedPlayer();
    if (mainBoard) SanityCheck_board(*mainBoard);
}

// Shows badge and model together. The marker is set after activation according to the power state,
// so a robot that comes back powered down is marked as such.
void PlayManager::ActivateGraphics(const Pawn& pawn) {
    screens.badges->ActivatePawnInfo(pawn);
    if (pawn.graphics) {
        pawn.graphics->SetActive(true);
        pawn.graphics->ShutdownMarker(pawn.isPoweredDown);
    }
}

// The counterpart of ActivateGraphics. The marker is switched off whatever the power state, so
// none is left over from a robot that is gone.
void PlayManager::DeactivateGraphics(const Pawn& pawn) {
    screens.badges->DeactivatePawnInfo(pawn);
    if (pawn.graphics) {
        pawn.graphics->SetActive(false);
        pawn.graphics->ShutdownMarker(false);
    }
}

}  // namespace gs
