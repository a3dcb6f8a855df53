#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/UiImage.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/InfoDrawerContent.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"

namespace gs {

class Board;
class Equipment;
class EquipmentItemUi;
class Pawn;
class PawnInfo;
class SceneObject;
class Texture;

// The information drawer's content: a row of small badges, one per robot in
// the game, each with the robot's portrait on a circle in its player's colour
// that turns with the robot's heading and, once the robot has finished, a red
// flag with its place; and for one robot at a time (the active robot) a name
// carousel (previous, active, next robot) with left and right buttons, its
// health and checkpoint rows with their counters, and its equipment as small
// cards, a tap on which shows the full card. What a tap on a badge does
// depends on the drawer's height: nothing while closed, a camera flight to the
// robot while open, and the robot's details while full. Every 30th frame the
// drawer compares the active robot's figures with the ones shown and
// refreshes what changed, and refreshes the badges of the robots still racing.
//
// What the drawer needs of the game reaches it through `game`, which the
// screen that owns the drawer fills. The robots are owned by their board: the
// screen removes a robot before it goes.
class PlayerInfoUi : public CopyableComponent<PlayerInfoUi, InfoDrawerContent> {
public:
    // The figures of a robot the drawer compares to see what changed.
    struct KeyNumbers {
        int pawnLife = 0;
        int pawnCheckpoints = 0;
        // Every item of the holster; none until first taken.
        std::optional<std::vector<const Equipment*>> pawnEquipment;
    };
    // What the drawer asks of the game.
    struct Game {
        // The colour of the player whose robot has this uid; none when no player has it.
        std::function<std::optional<std::uint32_t>(const std::string& uid)> playerColor;
        // The robot of the main player on the main board, or null.
        std::function<const Pawn*()> mainPawn;
        // The main board, or null while no game runs.
        std::function<const Board*()> board;
        // The camera flight to a robot.
        std::function<void(const Pawn&)> localize;
    };

    // Seconds of the badge row's entry and of each half of a switch's cover.
    static constexpr float entryTime = 0.2f;
    static constexpr float switchFadeTime = 0.2f;
    // The badges' scale and spacing in the row, and the places' count.
    static constexpr float badgeScale = 0.5f;
    static constexpr float badgeSpacing = 130.0f;

    Handle<GeneralButton> leftButton;
    Handle<GeneralButton> rightButton;
    // Covers over the details and over the badge row; alpha 1 hides them.
    Handle<GeneralImage> fader;
    Handle<GeneralText> healthPoints;
    Handle<SceneObject> healthSymbolParent;
    Handle<GeneralText> checkpointsPoints;
    Handle<SceneObject> checkpointSymbolParent;
    Handle<SceneObject> inventoryFullItemParent;
    Handle<SceneObject> nameLeftPosition;
    Handle<SceneObject> nameCenterPosition;
    Handle<SceneObject> nameRightPosition;
    std::vector<Handle<SceneObject>> euipmentItemSlots;
    Handle<SceneObject> pawnInfoParent;
    Handle<GeneralImage> pawnInfoFader;
    // The textures of the robots' portraits, by portrait index.
    std::vector<std::shared_ptr<Texture>> portraits;
    Game game;

    // Carousel labels: previous, active, next.
    std::vector<Handle<GeneralRichText>> pawnNames;
    // Index-parallel: the robots shown, their badges, circles, portraits and place flags.
    std::vector<const Pawn*> pawns;
    std::vector<Handle<PawnInfo>> pawnInfo;
    std::vector<Handle<CardSymbol>> circles;
    std::vector<Handle<RawImage>> actionDisplay;
    std::vector<bool> hasFinalSymbol;
    std::map<const Pawn*, RoutineHandle> fadeRoutines;
    const Pawn* activePawn = nullptr;
    int activePawnIndex = -1;
    int activeItemId = -1;
    std::vector<Handle<EquipmentItemUi>> items;
    std::vector<Handle<CardSymbol>> checkpointSymbols;
    std::vector<Handle<CardSymbol>> healthSymbols;
    bool updateIsRunning = false;
    bool initDone = false;
    KeyNumbers activePawnKeyNumbers;

    PlayerInfoUi() = default;
    // A copy takes the layout's parts, not the robots.
    PlayerInfoUi(const PlayerInfoUi& other);

    static KeyNumbers GetKeyNumbers(const Pawn& pawn);

    // Adds a robot and its badge, with portrait `portraitIndex`.
    void Add(const Pawn& pawn, int portraitIndex);
    // Removes a robot and everything made for it.
    void Remove(const Pawn& pawn);
    // Makes a robot the active one at once.
    void DisplayPawn(const Pawn& pawn);
    // Starts the shrinking symbol on the robot's badge, when the robot is in the drawer.
    void DisplayInfoSymbol(const Pawn& pawn, const std::string& symbolTemplate, float time,
                           std::uint32_t color);
    // The drawer badge of `pawn`, or null.
    PawnInfo* BadgeOf(const Pawn& pawn) const;
    // Redraw the active robot's details and equipment cards.
    void UpdateInfo();
    void UpdateEquipment();

    // Tap actions.
    void PawnInfoInventory_Callback(const Pawn& pawn);
    void LeftNameButton_Callback();
    void RightNameButton_Callback();
    void ItemClick_Callback(const Equipment& item, int index);

    // What the drawer asks of its content.
    void SetPawnInfoCallbackInventory() override;
    void SetPawnInfoCallbackLocation() override;
    void SetPawnInfoCallbackNull() override;
    void SetLargeInfoAlpha(float alpha) override;
    void SetSmallInfoAlpha(float alpha) override;
    void ClearEquipmentLargeItem() override;
    void DisplayMainPawn() override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Init();
    // Stands the badges side by side, centred.
    void LayoutBadges();
    void SetCallbacks(const std::function<void(const Pawn&)>& action);
    // The switch of the details to robot `index`, under the cover.
    Routine SwitchTo(int index);
    void MakeActive(int index);
    // Every 30th frame: the active robot's figures and the racing robots' badges.
    void KeepCurrent();
    // The place flag on a finished robot's badge.
    void AddFinalSymbol(int index, int place);
    CardSymbol* CopySymbol(std::string_view name, SceneObject& parent) const;
    static Routine Entry(Handle<GeneralImage> cover);
};

}  // namespace gs
