/*
 * Shows one robot's name, life, checkpoints and items in a drawer, beside a row of badges for the
 * robots added. Add and Remove keep pawns, pawnInfo, circles, actionDisplay and hasFinalSymbol in
 * step, so one index means the same robot in all five. A tap on a badge or name button starts
 * SwitchTo, which swaps the details under a closed cover, while DisplayPawn swaps them at once;
 * both call MakeActive, then UpdateInfo and UpdateEquipment. LateUpdate turns the circles and
 * periodically compares the active robot with its last recorded numbers to redraw what changed.
 */
#include "ui/PlayerInfoUi.h"

#include <algorithm>
#include <cmath>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/UtilityMotion.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/BadgeTemplates.h"
#include "ui/EquipmentItemUi.h"
#include "ui/GuiTemplates.h"
#include "ui/PawnInfo.h"
#include "view/PawnGraphics.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralColors.h"
#include "widgets/UiSounds.h"

namespace gs {

namespace {

// With anchors and pivot all at one half, the position is an offset from the parent's centre to
// the object's own centre.
void Anchor(SceneObject& object, glm::vec2 position) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        rect->anchoredPosition = position;
    }
}

std::uint32_t WithAlpha(std::uint32_t color, int alpha) {
    return PackRgba(PackedChannel(color, 0), PackedChannel(color, 1), PackedChannel(color, 2), alpha);
}

// The number of visible children of a symbol parent laid out in a row, and their places.
void RowPlaces(const std::vector<Handle<CardSymbol>>& symbols, float spacing) {
    const int n = int(symbols.size());
    // The row is centred on the parent: four symbols at a spacing of 46 land at -69, -23, 23 and
    // 69. A symbol that is gone leaves a gap, since its index still counts.
    for (int i = 0; i < n; ++i)
        if (CardSymbol* symbol = symbols[size_t(i)].Get())
            Anchor(symbol->Object(), {spacing * (float(i) - float(n - 1) * 0.5f), 0.0f});
}

}  // namespace

// Robots, badges, symbols, item cards and the game hooks stay with the original; the copy has to
// be filled through Add.
PlayerInfoUi::PlayerInfoUi(const PlayerInfoUi& other)
    : CopyableComponent<PlayerInfoUi, InfoDrawerContent>(other),
      leftButton(other.leftButton),
      rightButton(other.rightButton),
      fader(other.fader),
      healthPoints(other.healthPoints),
      healthSymbolParent(other.healthSymbolParent),
      checkpointsPoints(other.checkpointsPoints),
      checkpointSymbolParent(other.checkpointSymbolParent),
      inventoryFullItemParent(other.inventoryFullItemParent),
      nameLeftPosition(other.nameLeftPosition),
      nameCenterPosition(other.nameCenterPosition),
      nameRightPosition(other.nameRightPosition),
      euipmentItemSlots(other.euipmentItemSlots),
      pawnInfoParent(other.pawnInfoParent),
      pawnInfoFader(other.pawnInfoFader),
      portraits(other.portraits) {}

// Each scene handle taken by the copy constructor is remapped here, so a new handle member belongs
// in both places. The portraits are textures, not scene objects, and need no remapping.
void PlayerInfoUi::RemapReferences(const CloneMap& map) {
    InfoDrawerContent::RemapReferences(map);
    for (auto* handle : {&leftButton, &rightButton}) map.Remap(*handle);
    for (auto* handle : {&fader, &pawnInfoFader}) map.Remap(*handle);
    for (auto* handle : {&healthPoints, &checkpointsPoints}) map.Remap(*handle);
    for (auto* handle : {&healthSymbolParent, &checkpointSymbolParent, &inventoryFullItemParent,
                         &nameLeftPosition, &nameCenterPosition, &nameRightPosition, &pawnInfoParent})
        map.Remap(*handle);
    for (Handle<SceneObject>& slot : euipmentItemSlots) map.Remap(slot);
}

// This snapshot is what KeepCurrent compares to find changes. The equipment is a list of pointers
// to the held items, not copies of them.
PlayerInfoUi::KeyNumbers PlayerInfoUi::GetKeyNumbers(const Pawn& pawn) {
    KeyNumbers numbers;
    numbers.pawnLife = pawn.life;
    numbers.pawnCheckpoints = pawn.NumberOfVisitedCheckpoints();
    numbers.pawnEquipment = pawn.holster.GetAll<Equipment>();
    return numbers;
}

// Returns null, after a warning, when the template is missing or carries no CardSymbol, so callers
// test the result before using it.
CardSymbol* PlayerInfoUi::CopySymbol(std::string_view name, SceneObject& parent) const {
    const SceneObject* original = Runtime().FindTemplate(name);
    const CardSymbol* shape = original ? original->GetComponent<CardSymbol>() : nullptr;
    if (!shape) {
        Log::Warning("PlayerInfoUi: no symbol " + std::string(name));
        return nullptr;
    }
    return Runtime().Instantiate(*shape, &parent);
}

// --- Set-up ---

void PlayerInfoUi::Awake() {
    InfoDrawerContent::Awake();
    // Children that came with these parents are removed before Init and Add put the real symbols
    // and badges there.
    for (const Handle<SceneObject>& parent : {healthSymbolParent, checkpointSymbolParent, pawnInfoParent})
        if (SceneObject* object = parent.Get()) Utility::DeleteChildren(*object);
    if (pawnInfoFader) StartRoutine(Entry(pawnInfoFader));
}

// The alpha follows elapsed clock time, not a frame count: a quarter of entryTime gives 0.25 at
// any frame rate. The clamp makes the last step exactly 1, the value at which LateUpdate stops
// turning the circles. The cover is tested after each wait because it may be destroyed in between.
Routine PlayerInfoUi::Entry(Handle<GeneralImage> cover) {
    const double start = Clock::Current().Time();
    cover->SetAlpha(0.0f);
    while (true) {
        co_await NextFrame();
        if (!cover) co_return;
        const float elapsed = float(Clock::Current().Time() - start);
        cover->SetAlpha(std::clamp(elapsed / entryTime, 0.0f, 1.0f));
        if (elapsed >= entryTime) co_return;
    }
}

void PlayerInfoUi::Init() {
    // Add calls this for each robot. A second pass would double the symbols and attach the name
    // button callbacks twice.
    if (initDone) return;
    initDone = true;
    if (SceneObject* parent = healthSymbolParent.Get())
        for (int i = 0; i < GameManager::settings().maxHandSize; ++i)
            if (CardSymbol* symbol = CopySymbol("InfoHealth", *parent)) {
                symbol->SetSizeXSmall();
                healthSymbols.emplace_back(symbol);
            }
    RowPlaces(healthSymbols, 46.0f);
    // The count stays 0 without common data or a layout of that name, which leaves the checkpoint
    // row empty. The layout is built just to be counted and is freed again at once.
    int checkpoints = 0;
    if (const CommonGameData* common = GameManager::commonGameData())
        if (std::unique_ptr<BoardConfig> layout = CreateLayout(common->boardConfigName))
            checkpoints = layout->CheckpointsCount();
    if (SceneObject* parent = checkpointSymbolParent.Get())
        for (int i = 0; i < checkpoints; ++i)
            if (CardSymbol* symbol = CopySymbol("InfoFlag", *parent)) {
                symbol->SetSizeXSmall();
                checkpointSymbols.emplace_back(symbol);
            }
    RowPlaces(checkpointSymbols, 46.0f);

    for (const Handle<SceneObject>& place : {nameLeftPosition, nameCenterPosition, nameRightPosition})
        if (SceneObject* object = place.Get()) Utility::DeleteChildren(*object);
    pawnNames.clear();
    // One label each for the previous, active and next robot. They stay hidden until UpdateInfo
    // puts them under their places and gives them text.
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = Runtime().Instantiate(GuiTemplates::COOL_TEXT, &Object());
        GeneralRichText* label = copy ? copy->GetComponent<GeneralRichText>() : nullptr;
        if (!label) continue;
        label->SetAnchorCenter();
        label->SetSize(664.0f, 140.0f);
        label->SetCharacterSpace(5.0f);
        label->SetColor(GeneralColors::offWhite);
        copy->SetActive(false);
        pawnNames.emplace_back(label);
    }
    const Handle<PlayerInfoUi> self(this);
    if (GeneralButton* left = leftButton.Get())
        left->AddCallback([self] {
            if (self) self->LeftNameButton_Callback();
        });
    if (GeneralButton* right = rightButton.Get())
        right->AddCallback([self] {
            if (self) self->RightNameButton_Callback();
        });
}

// --- Robots ---

void PlayerInfoUi::LayoutBadges() {
    const int n = int(pawnInfo.size());
    // Centred like RowPlaces: three badges stand at minus badgeSpacing, 0 and plus badgeSpacing.
    // Adding or removing a robot shifts the whole row, so both call this.
    for (int i = 0; i < n; ++i)
        if (PawnInfo* badge = pawnInfo[size_t(i)].Get())
            badge->SetPosition(badgeSpacing * (float(i) - float(n - 1) * 0.5f), 0.0f);
}

// The robot is kept by pointer and must live until Remove. Adding it does not make it active; that
// takes DisplayPawn or a switch.
void PlayerInfoUi::Add(const Pawn& pawn, int portraitIndex) {
    Init();
    Log::Info("Adding new pawn " + pawn.name + " to info ui");
    SceneObject* parent = pawnInfoParent.Get();
    SceneObject* copy = parent ? Runtime().Instantiate(BadgeTemplates::PAWN_INFO, parent) : nullptr;
    PawnInfo* badge = copy ? copy->GetComponent<PawnInfo>() : nullptr;
    // This exit comes before the first push, so a failed badge leaves the parallel lists at equal
    // length.
    if (!badge) {
        Log::Warning("PlayerInfoUi: no badge for " + pawn.name);
        if (copy) Runtime().Destroy(*copy);
        return;
    }
    pawns.push_back(&pawn);
    badge->Init(pawn);
    const Handle<PlayerInfoUi> self(this);
    const Pawn* robot = &pawn;
    // This is the badge's callback until SetCallbacks replaces it; a robot added after such a call
    // starts with this one again.
    badge->SetCallback([self, robot] {
        if (self) self->PawnInfoInventory_Callback(*robot);
    });
    badge->SetNameFont(175.0f, 35);
    badge->healthColor = GeneralColors::darkGreen;
    badge->damageColor = GeneralColors::darkYellow;
    copy->SetLocalScale(glm::vec3(badgeScale));
    badge->SetAnchorCenter();
    badge->SetHeight(200.0f);
    pawnInfo.emplace_back(badge);

    // Without a playerColor hook, or when it knows no colour for the uid, the circle takes
    // GeneralColors::ai. The alpha becomes 150 in either case.
    std::optional<std::uint32_t> color = game.playerColor ? game.playerColor(pawn.uid) : std::nullopt;
    CardSymbol* circle = CopySymbol("PlayerCircle", *copy);
    if (circle) {
        circle->SetSizeCustom(1.7f);
        circle->SetColor(WithAlpha(color.value_or(GeneralColors::ai), 150));
        // As first child the circle is drawn behind the rest of the badge.
        circle->Object().SetSiblingIndex(0);
    }
    // Pushed even when null, as is the image below, to hold this robot's index in the list.
    circles.emplace_back(circle);

    SceneObject* portrait = Runtime().Instantiate(BadgeTemplates::PAWN_ACTION_DISPLAY, copy);
    RawImage* image = portrait ? portrait->GetComponent<RawImage>() : nullptr;
    // An index outside the list, such as -1, leaves the template's own texture in place.
    if (image && portraitIndex >= 0 && portraitIndex < int(portraits.size()))
        image->texture = portraits[size_t(portraitIndex)];
    actionDisplay.emplace_back(image);
    hasFinalSymbol.push_back(false);
    LayoutBadges();
}

void PlayerInfoUi::Remove(const Pawn& pawn) {
    Log::Info("Removing pawn from player info ui: " + pawn.name);
    const auto found = std::find(pawns.begin(), pawns.end(), &pawn);
    if (found == pawns.end()) return;
    // The index is taken before the erase and then used on the other four lists; skipping one
    // would pair later robots with the wrong badge or circle.
    const size_t i = size_t(found - pawns.begin());
    pawns.erase(found);
    if (PawnInfo* badge = pawnInfo[i].Get()) Runtime().Destroy(badge->Object());
    pawnInfo.erase(pawnInfo.begin() + long(i));
    circles.erase(circles.begin() + long(i));
    actionDisplay.erase(actionDisplay.begin() + long(i));
    hasFinalSymbol.erase(hasFinalSymbol.begin() + long(i));
    // Indices behind the removed robot have shifted, so the stored one can't be kept. The first
    // remaining robot becomes active, even if another one was on display. With none left, -1 and
    // null mark that there is no active robot.
    if (pawns.empty()) {
        activePawnIndex = -1;
        activePawn = nullptr;
    } else
        MakeActive(0);
    // The fade begun by AddFinalSymbol is filed under the robot's pointer, so its entry has to go
    // with the robot.
    if (const auto fade = fadeRoutines.find(&pawn); fade != fadeRoutines.end()) {
        fade->second.Stop();
        fadeRoutines.erase(fade);
    }
    LayoutBadges();
    UpdateInfo();
    UpdateEquipment();
}

PawnInfo* PlayerInfoUi::BadgeOf(const Pawn& pawn) const {
    const auto found = std::find(pawns.begin(), pawns.end(), &pawn);
    return found == pawns.end() ? nullptr : pawnInfo[size_t(found - pawns.begin())].Get();
}

// The index must be valid, as it is not checked here. Taking the numbers now keeps KeepCurrent
// from seeing the switch itself as a change, so the caller has to redraw with UpdateInfo and
// UpdateEquipment.
void PlayerInfoUi::MakeActive(int index) {
    activePawnIndex = index;
    activePawn = pawns[size_t(index)];
    activePawnKeyNumbers = GetKeyNumbers(*activePawn);
}

void PlayerInfoUi::DisplayMainPawn() {
    if (!game.mainPawn) return;
    if (const Pawn* main = game.mainPawn()) DisplayPawn(*main);
}

// Switches without the cover's fade. A robot that was never added changes nothing.
void PlayerInfoUi::DisplayPawn(const Pawn& pawn) {
    const auto found = std::find(pawns.begin(), pawns.end(), &pawn);
    if (found == pawns.end()) return;
    MakeActive(int(found - pawns.begin()));
    UpdateInfo();
    UpdateEquipment();
}

void PlayerInfoUi::DisplayInfoSymbol(const Pawn& pawn, const std::string& symbolTemplate, float time,
                                     std::uint32_t color) {
    PawnInfo* badge = BadgeOf(pawn);
    // The routine belongs to the badge, not to this panel. A request for a badge that is inactive
    // or disabled is dropped, not kept for later.
    if (badge && badge->IsActiveAndEnabled())
        badge->StartRoutine(badge->WaitForDisplaySymbol(symbolTemplate, time, color));
}

// --- Details ---

void PlayerInfoUi::UpdateInfo() {
    if (!activePawn) return;
    const Pawn& pawn = *activePawn;
    const int n = int(pawns.size());
    const int a = activePawnIndex;
    // The neighbours wrap round the list: with four robots, index 0 shows 3, 0, 1 and index 3
    // shows 2, 3, 0. With a single robot all three are 0.
    const int shown[3] = {a == 0 ? n - 1 : a - 1, a, a == n - 1 ? 0 : a + 1};
    const Handle<SceneObject> places[3] = {nameLeftPosition, nameCenterPosition, nameRightPosition};
    const int sizes[3] = {24, 50, 24};
    for (size_t i = 0; i < pawnNames.size() && i < 3; ++i) {
        GeneralRichText* label = pawnNames[i].Get();
        if (!label) continue;
        label->Object().SetActive(true);
        if (SceneObject* place = places[i].Get()) label->Object().SetParent(place, false);
        label->SetPosition(0.0f, 0.0f);
        label->SetText(pawns[size_t(shown[i])]->name, sizes[i]);
    }
    // A life of 3 colours the first three symbols dark green and the others dark yellow.
    for (size_t i = 0; i < healthSymbols.size(); ++i)
        if (CardSymbol* symbol = healthSymbols[i].Get())
            symbol->SetColor(int(i) < pawn.life ? GeneralColors::darkGreen : GeneralColors::darkYellow);
    if (GeneralText* counter = healthPoints.Get())
        counter->SetText(std::to_string(pawn.life) + " / " + std::to_string(healthSymbols.size()));
    // Each symbol asks for its own checkpoint, so gaps are possible: with 0 and 2 visited, the
    // first and third are red and the second stays off-white.
    for (size_t i = 0; i < checkpointSymbols.size(); ++i)
        if (CardSymbol* symbol = checkpointSymbols[i].Get())
            symbol->SetColor(pawn.IsCptVisited(int(i)) ? GeneralColors::red : GeneralColors::offWhite);
    if (GeneralText* counter = checkpointsPoints.Get())
        counter->SetText(std::to_string(pawn.NumberOfVisitedCheckpoints()) + " / " +
                         std::to_string(checkpointSymbols.size()));
}

void PlayerInfoUi::UpdateEquipment() {
    if (!activePawn) return;
    // The cards are about to be numbered anew, so the remembered index would no longer point at
    // the same item.
    activeItemId = -1;
    for (const Handle<EquipmentItemUi>& item : items)
        if (EquipmentItemUi* card = item.Get()) Runtime().Destroy(card->Object());
    items.clear();
    const std::vector<const Equipment*> held = activePawn->holster.GetAll<Equipment>();
    for (size_t i = 0; i < held.size(); ++i) {
        // Item i goes into slot i. The first missing slot ends the loop, so the items after it are
        // not shown either.
        if (i >= euipmentItemSlots.size() || !euipmentItemSlots[i]) {
            Log::Warning("PlayerInfoUi: no place for item " + std::to_string(i) + " of " + activePawn->name);
            break;
        }
        SceneObject* copy = Runtime().Instantiate(GuiTemplates::EQUIPMENT_ITEM, euipmentItemSlots[i].Get());
        EquipmentItemUi* card = copy ? copy->GetComponent<EquipmentItemUi>() : nullptr;
        if (!card) continue;
        card->Setup(*held[i], true);
        card->SetAnchorCenter();
        card->SetPosition(0.0f, 0.0f);
        items.emplace_back(card);
        const Handle<PlayerInfoUi> self(this);
        // The click callback keeps this plain pointer, so the item must exist for as long as its
        // card can be clicked.
        const Equipment* item = held[i];
        const int index = int(i);
        if (RaycastBlockerUI* blocker = card->clickBlocker.Get())
            blocker->SetPointerClickCallback([self, item, index] {
                if (self) self->ItemClick_Callback(*item, index);
            });
    }
}

// --- Taps ---

void PlayerInfoUi::PawnInfoInventory_Callback(const Pawn& pawn) {
    // Taps during a running switch are dropped, so two switches never work the same cover at once.
    if (updateIsRunning) return;
    ClearEquipmentLargeItem();
    const auto found = std::find(pawns.begin(), pawns.end(), &pawn);
    if (found != pawns.end()) StartRoutine(SwitchTo(int(found - pawns.begin())));
}

void PlayerInfoUi::LeftNameButton_Callback() {
    if (updateIsRunning || pawns.empty()) return;
    ClearEquipmentLargeItem();
    // Steps back with a wrap: with four robots, index 0 leads to 3. Going right wraps the other
    // way, from 3 to 0.
    StartRoutine(SwitchTo(activePawnIndex - 1 < 0 ? int(pawns.size()) - 1 : activePawnIndex - 1));
}

void PlayerInfoUi::RightNameButton_Callback() {
    if (updateIsRunning || pawns.empty()) return;
    ClearEquipmentLargeItem();
    StartRoutine(SwitchTo(activePawnIndex + 1 >= int(pawns.size()) ? 0 : activePawnIndex + 1));
}

Routine PlayerInfoUi::SwitchTo(int index) {
    // The switch ends, stopped or not, with the cover open and taps taken again.
    struct Running {
        // A handle, because the coroutine's frame, and this object with it, may be destroyed after
        // the panel.
        Handle<PlayerInfoUi> owner;
        ~Running() {
            if (PlayerInfoUi* info = owner.Get()) {
                info->updateIsRunning = false;
                if (GeneralImage* cover = info->fader.Get()) cover->SetAlpha(0.0f);
            }
        }
    } running{Handle<PlayerInfoUi>(this)};
    updateIsRunning = true;
    const Handle<GeneralImage> cover = fader;
    // The cover fades shut, the details change behind it, and a second fade from 1 to 1 merely
    // holds it shut for another switchFadeTime. It then opens in one step, when running is
    // destroyed. Without a cover the details change straight away.
    if (cover) {
        cover->SetAlpha(0.0f);
        Routine closing = cover->WaitForFade(1.0f, switchFadeTime);
        co_await std::move(closing);
        // Panel or cover may have gone during the wait, and everything below uses members of the
        // panel.
        if (!running.owner || !cover) co_return;
        cover->SetAlpha(1.0f);
    }
    // The index was worked out before the fade. Robots removed since then may have put it past the
    // end, in which case the old details stay.
    if (index >= 0 && index < int(pawns.size())) {
        MakeActive(index);
        UpdateInfo();
        UpdateEquipment();
    }
    if (cover) {
        cover->SetAlpha(1.0f);
        Routine holding = cover->WaitForFade(1.0f, switchFadeTime);
        co_await std::move(holding);
    }
}

void PlayerInfoUi::ItemClick_Callback(const Equipment& item, int index) {
    // Clicking the item already open does nothing. ClearEquipmentLargeItem sets the index to -1,
    // after which the same item can be opened again.
    if (index == activeItemId) return;
    UiSounds::PlayUiClick();
    activeItemId = index;
    SceneObject* parent = inventoryFullItemParent.Get();
    SceneObject* copy = parent ? Runtime().Instantiate(GuiTemplates::EQUIPMENT_ITEM, parent) : nullptr;
    EquipmentItemUi* card = copy ? copy->GetComponent<EquipmentItemUi>() : nullptr;
    if (!card) return;
    card->Setup(item, false);
    card->SetAnchorCenter();
    card->SetPosition(0.0f, 0.0f);
}

// The tap handlers call this before they start a switch, so the enlarged item of the previous
// robot does not stay over the next one's details.
void PlayerInfoUi::ClearEquipmentLargeItem() {
    activeItemId = -1;
    if (SceneObject* parent = inventoryFullItemParent.Get()) Utility::DeleteChildren(*parent);
}

// --- The drawer's calls ---

void PlayerInfoUi::SetCallbacks(const std::function<void(const Pawn&)>& action) {
    for (size_t i = 0; i < pawnInfo.size(); ++i) {
        PawnInfo* badge = pawnInfo[i].Get();
        if (!badge) continue;
        // An empty action is not wrapped, because calling an empty std::function throws. The badge
        // gets an empty callback instead, with no click sound.
        if (!action) {
            badge->SetCallback({});
            continue;
        }
        // The same index gives badge and robot, which holds because Add and Remove change both
        // lists together.
        const Pawn* robot = pawns[i];
        badge->SetCallback([action, robot] {
            UiSounds::PlayUiClick();
            action(*robot);
        });
    }
}

void PlayerInfoUi::SetPawnInfoCallbackNull() {
    SetCallbacks({});
}

void PlayerInfoUi::SetPawnInfoCallbackLocation() {
    // The hook is copied here, so a later change of game.localize reaches the badges only through
    // another call of this method.
    const auto localize = game.localize;
    SetCallbacks([localize](const Pawn& pawn) {
        if (localize) localize(pawn);
    });
}

void PlayerInfoUi::SetPawnInfoCallbackInventory() {
    const Handle<PlayerInfoUi> self(this);
    SetCallbacks([self](const Pawn& pawn) {
        if (self) self->PawnInfoInventory_Callback(pawn);
    });
}

void PlayerInfoUi::SetLargeInfoAlpha(float alpha) {
    // During a switch the cover belongs to SwitchTo; an alpha set from outside would uncover the
    // details halfway through.
    if (updateIsRunning) return;
    if (GeneralImage* cover = fader.Get()) cover->SetAlpha(alpha);
}

void PlayerInfoUi::SetSmallInfoAlpha(float alpha) {
    if (GeneralImage* cover = pawnInfoFader.Get()) cover->SetAlpha(alpha);
}

// --- Keeping current ---

void PlayerInfoUi::LateUpdate() {
    // Comparing and refreshing on each frame would be wasted work; at 60 frames a second this runs
    // twice a second.
    if (Clock::Current().FrameCount() % 30 == 0) KeepCurrent();
    // A closed cover also keeps taps off the details under it.
    if (GeneralImage* details = fader.Get())
        if (UiImage* image = details->image.Get()) image->raycastTarget = details->GetAlpha() > 0.5f;
    const GeneralImage* cover = pawnInfoFader.Get();
    // A fully closed cover hides the circles, so turning them can be left out.
    if (cover && cover->GetAlpha() >= 1.0f) return;
    CameraComponent* camera = CameraComponent::Main(Runtime());
    const SceneObject* rig = camera ? camera->Object().Parent() : nullptr;
    const float rigYaw = rig ? rig->EulerAngles().y : 0.0f;
    for (size_t i = 0; i < pawns.size(); ++i) {
        CardSymbol* circle = circles[i].Get();
        if (!circle) continue;
        const Pawn& pawn = *pawns[i];
        float yaw = 1.0f;
        if (pawn.inGame && pawn.graphics) {
            // The heading is measured against the camera's parent. fmod keeps the sign of its
            // first argument, so negative results are lifted by 360: a robot at 30 with the rig at
            // 90 gives -60, then 300, and a rotation of -210, the same as 150. A robot facing the
            // rig's way gets 90.
            yaw = std::fmod(pawn.graphics->Object().EulerAngles().y - rigYaw, 360.0f);
            if (yaw < 0.0f) yaw += 360.0f;
        }
        circle->Object().SetLocalEulerAngles({0.0f, 0.0f, 90.0f - yaw});
    }
}

void PlayerInfoUi::KeepCurrent() {
    if (activePawn) {
        KeyNumbers now = GetKeyNumbers(*activePawn);
        const KeyNumbers& shown = activePawnKeyNumbers;
        const size_t shownItems = shown.pawnEquipment ? shown.pawnEquipment->size() : 0;
        // The number of items counts here too, beside life and checkpoints, though the items
        // themselves are redrawn by the comparison below.
        if (now.pawnLife != shown.pawnLife || now.pawnCheckpoints != shown.pawnCheckpoints ||
            now.pawnEquipment->size() != shownItems)
            UpdateInfo();
        // The lists are compared item by item, so swapping one item for another redraws the cards
        // although the count is unchanged.
        if (!shown.pawnEquipment)
            Log::Warning("Error pawn info equipment not set");
        else if (*now.pawnEquipment != *shown.pawnEquipment) {
            UpdateEquipment();
            Log::Info("Updating equipment");
        }
        // This must come last: shown refers to this very member, and the comparisons above need
        // its old values.
        activePawnKeyNumbers = std::move(now);
    }
    const Board* board = game.board ? game.board() : nullptr;
    // Without a board there are no placements to read; the active robot's details above are kept
    // current all the same.
    if (!board) return;
    const OrderedMap<Pawn*, int> placement = board->PawnPlacement();
    for (size_t i = 0; i < pawns.size(); ++i) {
        const Pawn& pawn = *pawns[i];
        // The map's keys are non-const pointers; the cast serves the lookup and nothing is changed
        // through it.
        const int* found = placement.get(const_cast<Pawn*>(&pawn));
        const int place = found ? *found : -1;
        // A robot with no place that isn't frozen is still racing, so its badge is refreshed. One
        // that has a place or is frozen gets its final symbol once and is no longer refreshed
        // here.
        if (place < 0 && !pawn.frozen) {
            if (PawnInfo* badge = pawnInfo[i].Get()) badge->UpdateInfo(pawn, false);
        } else if (!hasFinalSymbol[i]) {
            AddFinalSymbol(int(i), place);
        }
    }
}

void PlayerInfoUi::AddFinalSymbol(int index, int place) {
    // Set before any early return, so the symbol is tried once per robot even when the badge or
    // flag can't be made.
    hasFinalSymbol[size_t(index)] = true;
    PawnInfo* badge = pawnInfo[size_t(index)].Get();
    if (!badge) return;
    // The running fade is stored so that Remove can stop it.
    if (badge->IsActiveAndEnabled())
        fadeRoutines[pawns[size_t(index)]] = badge->StartRoutine(badge->WaitForFade(0.7f));
    // A robot out of the race without a place (frozen) fades and gets no number.
    if (place < 1) return;
    // The flag hangs on the badge and the number on the flag, so both go when Remove destroys the
    // badge. A robot in second place gets a red flag with a 2 on it.
    CardSymbol* flag = CopySymbol("InfoFlag", badge->Object());
    if (!flag) return;
    flag->SetSizeCustom(2.5f);
    flag->EnableOutline(true);
    flag->SetColor(GeneralColors::red);
    SceneObject* copy = Runtime().Instantiate(GuiTemplates::COOL_TEXT, &flag->Object());
    if (GeneralRichText* label = copy ? copy->GetComponent<GeneralRichText>() : nullptr) {
        label->SetAnchorCenter();
        label->SetAlignment(TextAnchor::MIDDLE_CENTER);
        label->SetSize(100.0f, 100.0f);
        label->SetPosition(4.0f, 5.0f);
        label->SetText(std::to_string(place), 30);
        label->SetColor(GeneralColors::offWhite);
    }
}

}  // namespace gs
