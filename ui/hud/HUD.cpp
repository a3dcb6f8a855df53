// The HUD's shell: its life, the options record, the frame-rate statistics,
// the button sets, the waits, the back chain and the other button callbacks,
// the notices, the badges and the end screens.
#include "ui/hud/HUD.h"

#include <algorithm>
#include <cmath>

#include "model/Board.h"
#include "model/Consumables.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Settings.h"
#include "model/Tiles.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/InGameWindows.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/RoundTexts.h"
#include "ui/SlotContainerUi.h"
#include "ui/TextGameMessageManager.h"
#include "ui/WaitingDisplay.h"
#include "ui/hud/AutoPlayWorker.h"
#include "ui/hud/HudGame.h"
#include "view/Controller.h"
#include "view/PrefabManager.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

namespace {

// Set by the first HUD that wakes and cleared when that same HUD is destroyed, so at most one HUD
// is handed out by instance() at a time.
Handle<HUD> published;

// The seconds a fade of the help panel takes, each way.
constexpr float helpFadeTime = 0.15f;
// The least real seconds the waiting display stays up.
constexpr double waitingDisplayTime = 2.0;

}  // namespace

// --- The options record ---

HUD::Settables::Settables() : BinaryFile(kFileName, kFileVersion) {}

// The schema is built on the first call and shared by later ones. An option that is to be kept in
// the file has to be added here under its name, beside infoBarActive.
const serial::ClassSchema<HUD::Settables>& HUD::Settables::Schema() {
    static const auto schema = WithFileMembers(
        serial::ClassSchema<Settables>("HUD+Settables").Add("infoBarActive", &Settables::infoBarActive));
    return schema;
}

// --- Life ---

HUD::HUD() = default;

HUD::~HUD() = default;

// Null before a HUD has woken and after the published one is destroyed, so callers have to test
// the result.
HUD* HUD::instance() {
    return published.Get();
}

// One HUD fills all seven places of the record, so whichever screen the round asks for, the call
// ends in this object and its shared button set.
RoundScreens HUD::Screens() {
    return RoundScreens{this, this, this, this, this, this, this};
}

// A second HUD marks itself as a duplicate and has its object destroyed before it loads options or
// hides anything. Start and OnDestroy test the mark, so a duplicate does not take over the back
// action or save the options.
void HUD::Awake() {
    Log::Info("HUD: HUD awake");
    if (published && published.Get() != this) {
        duplicate = true;
        Runtime().Destroy(Object());
        return;
    }
    published = Handle<HUD>(this);
    if (helpPanel) helpPanel->SetActive(false);

    // Load is asked on a record with default values. When it brings nothing back, that record
    // itself is kept, so settables holds a value from here on and OnDestroy has something to save
    // even on a first run.
    Settables fresh;
    std::optional<Settables> loaded = fresh.Load();
    settables = loaded ? std::move(*loaded) : std::move(fresh);

    // Canvas units per screen pixel: the scaler's reference over the screen.
    if (const Canvas* canvas = Object().GetComponentInParent<Canvas>()) {
        if (const CanvasScaler* scaler = canvas->Object().GetComponent<CanvasScaler>())
            referenceSize = scaler->referenceResolution;
        // With a scale factor of 0.5, one screen pixel covers 1 / 0.5 = 2 canvas units. A factor
        // of zero or less keeps the earlier value, which avoids a division by zero.
        const float scale = canvas->ScaleFactor();
        if (scale > 0.0f) screenScaleFactor = glm::vec2(1.0f / scale);
    }
}

void HUD::Start() {
    if (duplicate) return;
    Handle<HUD> self(this);
    // The menu button and the help panel's back button share one callback; BackButton_Callback
    // decides from the state of the screen what a press means. Either button may be absent.
    for (GeneralButton* button : {menuButton.Get(), helpBackButton.Get()}) {
        if (!button) continue;
        // Callbacks set earlier are dropped first, otherwise one press would run them as well as
        // the back chain.
        button->ClearCallbacks();
        button->AddCallback([self] {
            if (self) self->BackButton_Callback();
        });
        button->SetTransparent();
        button->SetButtonSymbolWhite();
        button->scaling = false;
    }
    // The back action of the controller takes the same path as the two buttons. It outlives this
    // call, hence the handle: a press after the HUD has gone does nothing.
    Controller::SetBackAction([self] {
        if (self) self->BackButton_Callback();
    });
    SetupRegister();
    timeCounter = 0;
    // A coroutine keeps its parameters, not a lambda's captures.
    auto closeDrawer = [](Handle<HUD> hud) -> Routine {
        // Two seconds pass between the start and the next line, so both the HUD and its drawer are
        // tested again after the wait.
        co_await WaitSeconds(2.0);
        if (hud && hud->buttonDrawer) hud->buttonDrawer->Close();
    };
    StartRoutine(closeDrawer(self));
    SetMainPlayerName(nullptr);
}

void HUD::OnDestroy() {
    if (duplicate) return;
    // A search still running goes on by itself; its result is not taken.
    autoPlaySearch.reset();
    if (settables) settables->Save();
    // The back action belongs to the published HUD, so it is withdrawn together with the
    // publication. A HUD that is not the published one leaves both alone.
    if (published.Get() == this) {
        published.Reset();
        Controller::SetBackAction({});
    }
}

void HUD::Update() {
    SampleFrameRate();
}

void HUD::LateUpdate() {
    if (GameManager::IsDevelopmentRelease()) ReportWidgets();
}

void HUD::SampleFrameRate() {
    const Clock& time = Clock::Current();
    const float smooth = time.SmoothDeltaTime();
    // A running average in which a new frame weighs 0.3 percent: at an average of 60, a frame of
    // 0.04 seconds (25 per second) gives 60 * 0.997 + 25 * 0.003 = 59.895. A smoothed time of zero
    // is skipped, as it has no rate.
    if (smooth > 0.0f) averageFrameRate = averageFrameRate * 0.997f + (1.0f / smooth) * 0.003f;
    if (time.FrameCount() % 60 == 0) {
        // Both bounds at zero mean that no sample has been taken yet. The first sample sets both;
        // taken through std::min instead, the lower bound would stay at zero for good.
        if (minFrameRateSample == 0.0f && maxFrameRateSample == 0.0f) {
            minFrameRateSample = maxFrameRateSample = averageFrameRate;
        } else {
            minFrameRateSample = std::min(minFrameRateSample, averageFrameRate);
            maxFrameRateSample = std::max(maxFrameRateSample, averageFrameRate);
        }
    }
    // The warning looks at the slow average, so a short stutter does not raise it: falling from 60
    // to a steady 20 frames per second, the average needs about 690 frames, some 35 seconds, to
    // drop below 25. The flag limits it to one message per HUD.
    const Settings& settings = GameManager::settings();
    if (settings.frameRateWarning && !settings.lowQualityGraphics && !lowFrameRateMessageDisplayed &&
        averageFrameRate < 25.0f) {
        TextGameMessageManager::ShowMessage(
            "You are experiencing a low frame rate. Try lowering the graphics quality setting or turn off "
            "this message in the main menu options.",
            -1);
        lowFrameRateMessageDisplayed = true;
    }
}

// --- Shell ---

const CardSymbol* HUD::Symbol(const std::string& name) const {
    // Null when no template has this name or the template carries no CardSymbol. The button sets
    // pass the result on to AddButton untested.
    const SceneObject* root = Runtime().FindTemplate(name);
    return root ? root->GetComponent<CardSymbol>() : nullptr;
}

// Null empties the label, which is how Start leaves it until a player is known.
void HUD::SetMainPlayerName(const Player* player) {
    if (mainPlayerName) mainPlayerName->SetText(player ? player->name : std::string());
}

void HUD::ButtonDrawerStatus(bool status) {
    if (buttonDrawer) buttonDrawer->SetActive(status);
}

void HUD::ButtonDrawerHide(bool status) {
    // True shows the drawer and false takes it away. Unlike ButtonDrawerStatus, this switches the
    // drawer's whole scene object, not the drawer's own active state.
    if (buttonDrawer) buttonDrawer->Object().SetActive(status);
    // The rows under the drawer take the pointer while the drawer is away.
    if (registerParent)
        if (UiImage* image = registerParent->Object().GetComponent<UiImage>()) image->raycastTarget = !status;
    if (instructionParent)
        if (UiImage* image = instructionParent->Object().GetComponent<UiImage>())
            image->raycastTarget = !status;
}

void HUD::InGameMenuActive(bool active) {
    // BackButton_Callback reads this when there are no in-game windows: while it is true, back
    // does not quit the game.
    inGameMenuActive = active;
}

void HUD::Abort() {
    EndTurn();
    // A guided selection of this turn ends with it, and so does a wait for a press on the screen.
    ++turn;
    fastPlayTurn = false;
    // WaitForScreenPress runs on while the blocker still has a callback. Emptying the callbacks
    // therefore releases that wait although nobody pressed.
    if (screenBlocker) {
        screenBlocker->ResetCallbacks();
        screenBlocker->SetActive(false);
    }
    DisplayInstructions({});
    // The hand's cards may be gone with the step (guided play frees the cards it dealt).
    if (handUi) handUi->Reset();
    CloseHandWithInstructions();
    CreateActionPanel_Null();
}

// --- Button sets ---

void HUD::NewSet(const std::string& name) {
    // Begins the named panel that the following AddButton calls fill, so a set calls this before
    // adding its buttons. Without an action panel the sets still update their flags.
    if (actionPanel) actionPanel->NewPanel(name);
}

void HUD::CreateActionPanel_Start() {
    const PrefabManager::GUI::Symbols names;
    NewSet("Start");
    Handle<HUD> self(this);
    if (actionPanel) {
        actionPanel->AddButton(
            "Start", Symbol(names.Instruction),
            [self] {
                if (self) self->StartButton_Callback();
            },
            nullptr, std::nullopt, 1.3f, 1.0f);
        actionPanel->AddButton(
            "Shutdown", Symbol(names.ShutdownPrefab),
            [self] {
                if (self) self->ShutdownButton_Callback();
            },
            nullptr, std::nullopt, 1.0f, 1.0f);
        // The toolkit button appears when the main player's holster holds one. Its label is the
        // item's name, the same key by which UseEquipment_Callback removes the button after use.
        Player* player = game ? game->MainPlayer() : nullptr;
        if (const Consumable_Toolkit* toolkit =
                player ? player->holster.GetFirst<Consumable_Toolkit>() : nullptr) {
            // The callback keeps a plain pointer to the item in the holster, so the item has to
            // stay there for as long as the button can be pressed.
            const Equipment* item = toolkit;
            actionPanel->AddButton(
                toolkit->name, Symbol(std::string(toolkit->GetCardSymbol())),
                [self, item] {
                    if (self) self->UseEquipment_Callback(*item);
                },
                nullptr, std::nullopt, 1.0f, 1.0f);
        }
        actionPanel->AnimateButtonEntry();
    }
    accessableInventoryByClickingPawn = true;
    // The drawer may fill the screen while the player has yet to start; the waiting, execute and
    // control sets withdraw this again.
    if (buttonDrawer) buttonDrawer->allowedFullScreen = true;
    // Cleared with the new set, so that WaitForStartPress answers to a press made on these buttons
    // and not to one left from the last round.
    startPressed = false;
    Log::Info("Start Panel created");
}

void HUD::CreateActionPanel_Wait() {
    NewSet("Wait");
    accessableInventoryByClickingPawn = true;
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
}

void HUD::CreateActionPanel_Execute(bool, bool withAbort) {
    const PrefabManager::GUI::Symbols names;
    NewSet("Execute");
    Handle<HUD> self(this);
    if (actionPanel) {
        actionPanel->AddButton(
            "Execute", Symbol(names.Play),
            [self] {
                if (self) self->ExecuteButton_Callback();
            },
            nullptr, std::nullopt, 1.3f, 1.0f);
        if (withAbort)
            actionPanel->AddButton(
                "Abort", Symbol(names.Back),
                [self] {
                    // Aborting is refused once the execution has been accepted, and while a notice
                    // covers the screen.
                    if (!self || self->executeAccepted || self->NoticeShown()) return;
                    // The row is emptied first and the locked cards are put back afterwards, since
                    // they stay in their registers whatever the player takes back. Then the choice
                    // begins again with the Start set.
                    self->DisplayInstructions({});
                    if (Player* player = self->game ? self->game->MainPlayer() : nullptr)
                        self->DisplayLockedCards(*player);
                    self->CreateActionPanel_Start();
                },
                nullptr, std::nullopt, 1.0f, 1.0f);
        actionPanel->AnimateButtonEntry();
    }
    accessableInventoryByClickingPawn = true;
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
    executePressed = false;
}

void HUD::CreateActionPanel_ManualControl(bool noButtons) {
    const PrefabManager::GUI::Symbols names;
    NewSet("FastForward");
    Handle<HUD> self(this);
    if (actionPanel) {
        // The button is left out on request, or when animations are off and there is nothing to
        // speed up. FastForwardButton_Callback rebuilds the set with noButtons, so the button goes
        // away after one press.
        if (!noButtons && GameManager::settings().animationSpeed != Settings::AnimationSpeed::OFF)
            actionPanel->AddButton(
                "FastForward", Symbol(names.FastForward),
                [self] {
                    if (self) self->FastForwardButton_Callback();
                },
                nullptr, std::nullopt, 1.0f, 1.0f);
        actionPanel->AnimateButtonEntry();
    }
    accessableInventoryByClickingPawn = true;
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
}

void HUD::DisplayWaitForNextActionPanel(bool noButtons) {
    CreateActionPanel_ManualControl(noButtons);
}

// The set shown during a replay, which ReplayButton_Callback puts up once the moves are running.
// Its Stop button ends the manual control and leaves the Cleared set.
void HUD::CreateActionPanel_ManualController() {
    const PrefabManager::GUI::Symbols names;
    NewSet("Manual");
    Handle<HUD> self(this);
    if (actionPanel) {
        actionPanel->AddButton(
            "Stop", Symbol(names.Stop),
            [self] {
                if (self) self->StopButton_Callback();
            },
            nullptr, std::nullopt, 1.3f, 1.0f);
        actionPanel->AnimateButtonEntry();
    }
    accessableInventoryByClickingPawn = true;
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
}

void HUD::CreateActionPanel_Null() {
    // An empty set still gets a panel of its own name, which is what takes the previous buttons
    // away.
    NewSet("Cleared");
    accessableInventoryByClickingPawn = true;
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
}

void HUD::CreateActionPanel_Demo() {
    const PrefabManager::GUI::Symbols names;
    NewSet("Demo");
    Handle<HUD> self(this);
    if (actionPanel) {
        actionPanel->AddButton(
            "Start", Symbol(names.Instruction),
            [self] {
                // The demo raises the flag itself instead of going through StartButton_Callback,
                // so a press just releases WaitForStartPress.
                if (self) self->startPressed = true;
            },
            nullptr, std::nullopt, 1.3f, 1.0f);
        actionPanel->AddButton("Shutdown", Symbol(names.ShutdownPrefab), nullptr, nullptr, std::nullopt, 1.0f,
                               1.0f);
        actionPanel->AnimateButtonEntry();
    }
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
    startPressed = false;
}

void HUD::CreateActionPanel_Demo_Start() {
    const PrefabManager::GUI::Symbols names;
    NewSet("Demo");
    Handle<HUD> self(this);
    if (actionPanel) {
        actionPanel->AddButton(
            "Start", Symbol(names.Instruction),
            [self] {
                if (self) self->startPressed = true;
            },
            nullptr, std::nullopt, 1.3f, 1.0f);
        // The button is shown with the symbol of the player's real toolkit, but a press is merely
        // logged: the item is not used up and the button stays.
        Player* player = game ? game->MainPlayer() : nullptr;
        if (const Consumable_Toolkit* toolkit =
                player ? player->holster.GetFirst<Consumable_Toolkit>() : nullptr)
            actionPanel->AddButton(
                "Medkit", Symbol(std::string(toolkit->GetCardSymbol())),
                [] { Log::Info("Demo use toolkit"); }, nullptr, std::nullopt, 1.0f, 0.833333f);
        actionPanel->AnimateButtonEntry();
    }
    if (buttonDrawer) buttonDrawer->allowedFullScreen = false;
    startPressed = false;
}

// The caller decides what the press does. The start flag and the drawer's permission are left as
// the previous set had them.
void HUD::CreateActionPanel_Demo_Shutdown(std::function<void()> callback) {
    const PrefabManager::GUI::Symbols names;
    NewSet("Demo");
    if (actionPanel) {
        actionPanel->AddButton("Shutdown", Symbol(names.ShutdownPrefab), std::move(callback), nullptr,
                               std::nullopt, 1.3f, 1.0f);
        actionPanel->AnimateButtonEntry();
    }
}

void HUD::CreateActionPanel_Demo_Inventory(bool) {
    if (!buttonDrawer) return;
    // The permission comes before Open, because the drawer is meant to come up here at full size.
    buttonDrawer->allowedFullScreen = true;
    buttonDrawer->SetActive(true);
    buttonDrawer->Open();
}

// --- Waits ---

Routine HUD::WaitForStartPress() {
    // The coroutine resumes in later frames, when the HUD may be gone, so it goes through a handle
    // and ends in that case too. The flag is not cleared here; the next Start or Demo set does
    // that.
    Handle<HUD> self(this);
    while (self && !self->startPressed) co_await NextFrame();
}

Routine HUD::WaitForStartOrExecute() {
    // Ends on whichever press comes first. Both flags are left standing, so the caller can read
    // from them which one it was.
    Handle<HUD> self(this);
    while (self && !self->startPressed && !self->executePressed) co_await NextFrame();
}

Routine HUD::WaitForExecute() {
    Handle<HUD> self(this);
    while (self && !self->executePressed) co_await NextFrame();
}

Routine HUD::WaitForPlayerNotifier(const std::string& text) {
    // Without a notice screen there is nothing to wait for, and the round goes on at once.
    Handle<PlayerNotifierScreen> notice = playerNotifierScreen;
    if (!notice) co_return;
    notice->Setup(text);
    while (notice && notice->isActive()) co_await NextFrame();
}

Routine HUD::WaitForPlayerNotifier(const RoundEvent& event) {
    // The text is a local of this coroutine because the other overload takes it by reference and
    // may be suspended for many frames; the string has to live until that wait is over.
    const std::string text = RoundTexts::Of(event);
    co_await WaitForPlayerNotifier(text);
}

Routine HUD::WaitForScreenPress() {
    Handle<RaycastBlockerUI> blocker = screenBlocker;
    if (!blocker) co_return;
    // The flag is shared between the coroutine and the callback, so it stays valid for whichever
    // of them lasts longer.
    auto pressed = std::make_shared<bool>(false);
    blocker->SetActive(true);
    blocker->SetPointerClickCallback([pressed] { *pressed = true; });
    while (blocker && !*pressed && blocker->CallbackCount() > 0) co_await NextFrame();
    // The loop ends on a press, when Abort empties the callbacks, or when the blocker is gone. In
    // the first two cases the blocker is cleared and switched off, so that it stops catching
    // presses meant for the screen below.
    if (!blocker) co_return;
    blocker->ResetCallbacks();
    blocker->SetActive(false);
}

bool HUD::NoticeShown() const {
    // Asked by the Abort and toolkit buttons, which ignore presses while a notice is up.
    return playerNotifierScreen && playerNotifierScreen->isActive();
}

// --- Callbacks of the shell ---

void HUD::HelpButton_Callback() {
    StartRoutine(HelpPanelFade(true));
}

void HUD::ReplayButton_Callback() {
    // Without recorded moves the press has no effect; in particular the buttons are not exchanged
    // for a Stop that would have nothing to stop.
    if (!game || !game->HasReplay()) return;
    Controller::AnimateCamera_center(1.0f);
    game->ReplayMoves();
    CreateActionPanel_ManualController();
    if (buttonDrawer) buttonDrawer->Close();
}

void HUD::PriorityButton_Callback() {
    if (!game) return;
    Controller::AnimateCamera_center(1.0f);
    game->ShowPriority();
}

void HUD::LocalizeButton_Callback() {
    Player* player = game ? game->MainPlayer() : nullptr;
    const Board* board = game ? game->MainBoard() : nullptr;
    if (!player || !board) return;
    if (const Pawn* pawn = board->GetPlayingPawn(player->uid)) LocalizeButton_Callback(*pawn);
}

void HUD::LocalizeButton_Callback(const Pawn& pawn) {
    Log::Info("Localize pawn " + pawn.name);
    // A pawn that is not alive has no place to show, and disableLocalizeButton switches the camera
    // jump off for callers of either overload.
    if (!pawn.IsAlive() || disableLocalizeButton) return;
    Controller::AnimateCamera_to(30.0f, float(pawn.position.x), float(pawn.position.z), 1.0f);
}

void HUD::CheckpointButton_Callback() {
    Player* player = game ? game->MainPlayer() : nullptr;
    const Board* board = game ? game->MainBoard() : nullptr;
    const Pawn* pawn = player && board ? board->GetPlayingPawn(player->uid) : nullptr;
    if (!pawn) return;
    // When the board has no checkpoint with the pawn's next index, the camera stays where it is,
    // but the drawer still closes.
    if (const CheckpointTile* tile = board->GetCheckPointTileWithIndex(pawn->NextCptIndex()))
        Controller::AnimateCamera_to(30.0f, float(tile->position.x), float(tile->position.z), 1.0f);
    if (buttonDrawer) buttonDrawer->Close();
}

void HUD::BackButton_Callback() {
    // The chain handles one thing per press, the frontmost first: an open workshop window swallows
    // the press, then a full-screen drawer closes, then the help panel, and after these the
    // in-game menu gets its turn.
    InGameWindows* windows = InGameWindows::instance();
    if (windows && windows->ShopOpen()) return;
    if (buttonDrawer && buttonDrawer->IsFullScreen()) {
        buttonDrawer->Close();
        return;
    }
    // A running fade counts as an open panel. Pressing back while the panel is still fading in
    // queues the closing fade, which waits for the first to finish, instead of opening the menu
    // behind it.
    if ((helpPanel && helpPanel->ActiveSelf()) || helpPanelFadeIsRunning) {
        StartRoutine(HelpPanelFade(false));
        return;
    }
    // The menu opens, or leaves the game while it is open.
    if (windows) {
        windows->Back();
        return;
    }
    // Without the windows back quits only where the menu would (an inactive menu quits the game at once).
    if (!inGameMenuActive && game) {
        Log::Info("HUD: leaving the game");
        game->Quit();
    }
}

void HUD::StopButton_Callback() {
    if (game) game->ManualControl_Stop();
    CreateActionPanel_Null();
}

void HUD::FastForwardButton_Callback() {
    ++fastForwardPresses;
    if (game) game->ManualControl_FastForward();
    CreateActionPanel_ManualControl(true);
}

void HUD::UseEquipment_Callback(const Equipment& equipment) {
    Player* player = game ? game->MainPlayer() : nullptr;
    // The press is dropped while a notice is shown, so an item is not spent behind it.
    if (!player || NoticeShown()) return;
    // The name is read before the item may go.
    const std::string name = equipment.name;
    game->UseCard(equipment, *player);
    if (actionPanel) actionPanel->RemoveButton(name);
    if (actionPanel) actionPanel->AnimateButtonRelocation();
}

// The help panel is switched while the fader covers the screen: 0.15 seconds to cover it, the
// switch, and 0.15 seconds to uncover it.
Routine HUD::HelpPanelFade(bool status) {
    // Fades run one after another. The flag is tested and raised without a suspension in between,
    // so of several waiting fades one goes on and the others see it raised again.
    Handle<HUD> self(this);
    while (self && self->helpPanelFadeIsRunning) co_await NextFrame();
    if (!self) co_return;
    helpPanelFadeIsRunning = true;
    Handle<GeneralImage> fader = fullScreenFader;
    if (fader) {
        fader->SetAlpha(0.0f);
        co_await fader->WaitForFade(1.0f, helpFadeTime);
    }
    if (!self) co_return;
    // The full cover is set outright, so that the panel does not change under a fader that stopped
    // slightly short of it.
    if (fader) fader->SetAlpha(1.0f);
    if (helpPanel) helpPanel->SetActive(status);
    Log::Info(std::string("Setting help panel visibility to ") + (status ? "True" : "False"));
    // The first argument is the change in alpha: plus one from clear to covered, minus one back
    // again.
    if (fader) co_await fader->WaitForFade(-1.0f, helpFadeTime);
    if (!self) co_return;
    if (fader) fader->SetAlpha(0.0f);
    // Lowered last, since back presses and waiting fades rely on it for the whole sequence. It is
    // reached even when the fader is missing or has vanished on the way.
    helpPanelFadeIsRunning = false;
}

// --- Notices ---

void HUD::ShowMessage(const RoundEvent& event) {
    TextGameMessageManager::ShowMessage(RoundTexts::Of(event), -1);
}

void HUD::StartWaitingDisplay(const RoundEvent& event) {
    if (waitingDisplay) {
        waitingDisplay->StartDisplay(RoundTexts::Of(event));
        return;
    }
    TextGameMessageManager::ShowInfo(RoundTexts::Of(event));
    // Set when the text line stands in for the missing display. It serves both as the starting
    // time and as the sign that such a line is up.
    waitingSince = Clock::Current().RealTime();
}

void HUD::StopWaitingDisplay() {
    if (waitingDisplay) waitingDisplay->StopDisplay();
    // Without a line of its own the HUD leaves the info text alone, which might otherwise wipe out
    // somebody else's message.
    if (!waitingSince) return;
    TextGameMessageManager::ShowInfo(std::nullopt);
    waitingSince.reset();
}

Routine HUD::WaitForStopWaitingDisplay() {
    Handle<HUD> self(this);
    if (Handle<WaitingDisplay> display = waitingDisplay) {
        co_await display->WaitForStop();
        co_return;
    }
    // The line stays readable for at least two real seconds: shown at 10.0 and stopped at 11.5, it
    // goes at 12.0; stopped at 13.0, it goes at once. The wait also ends when the line has been
    // taken down meanwhile.
    while (self && self->waitingSince &&
           Clock::Current().RealTime() - *self->waitingSince < waitingDisplayTime)
        co_await NextFrame();
    if (self) self->StopWaitingDisplay();
}

// --- Badges: the robots' badges and the information drawer show them ---

void HUD::SetupPlayerInfo(const Pawn&, int) {}
void HUD::ActivatePawnInfo(const Pawn&) {}
void HUD::DeactivatePawnInfo(const Pawn&) {}
void HUD::UpdatePawnInfo(const Pawn&, bool) {}
// The co_return makes this a coroutine that finishes at once, so a caller can await it like a real
// display.
Routine HUD::DisplayInfoSymbol(const Pawn&, const std::string&, float, uint32_t) {
    co_return;
}

// --- End screens ---

void HUD::DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                    const std::vector<ClassicStats::CourseEntry>&, bool observe) {
    std::string names;
    // The separator goes before a name once the list has begun, so two players give "A, B" and one
    // gives just "A".
    for (const Player* player : players) names += (names.empty() ? "" : ", ") + player->name;
    Log::Info("HUD: the game has ended for " + names + (observe ? " (observing)" : ""));
    // The result screen is the play scene's (InGameWindows), in front of the HUD.
    EndTurn();
    CreateActionPanel_Null();
    // Back now leaves the game, as the result screen's return would.
    if (!observe) inGameMenuActive = false;
}

void HUD::DisplayDroppedFromCloud(const RoundEvent& event) {
    // Of the events passed here, DISCONNECTED alone ends the game: it gets the final text and
    // clears the buttons. Others get a temporary text and keep the buttons, as play may go on.
    const bool endGame = event.kind == RoundEvent::Kind::DISCONNECTED;
    if (CloudGameEndMenu* panel = cloudGameEndMenu.Get()) {
        panel->Activate();
        if (endGame)
            panel->SetEndText(RoundTexts::Of(event));
        else
            panel->SetTempText(RoundTexts::Of(event));
    } else {
        // Without the cloud panel the player still learns of it through an ordinary message.
        ShowMessage(event);
    }
    if (endGame) CreateActionPanel_Null();
}

}  // namespace gs
