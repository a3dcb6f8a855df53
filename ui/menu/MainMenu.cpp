/*
 * Runs the main menu: it builds the lists, keeps the options in step with their sliders, switches
 * panels, collects the players and launches games. Start has to load the options before it sets up
 * the sliders and the name field, because those take the stored values. Most button handlers pass
 * their work through DelayCallback, a gate that holds one pending action and drops further
 * presses. For a classic game, control runs from the board choice through the set-up to the robot
 * choice, repeated per person until selections is full, and then StartClassic writes the game
 * record and loads the game. Hooks in services and online connect sounds, settings and the online
 * flow.
 */
#include "ui/menu/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats2.h"
#include "model/TutorialGameData.h"
#include "model/Utility.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/GuiTemplates.h"
#include "ui/PawnCatwalk.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/ScreenStyles.h"
#include "ui/menu/CourseInfoItem.h"
#include "ui/menu/MainMenuPanels.h"
#include "ui/menu/MainMenuSliderOption.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralText.h"
#include "widgets/UiObjectScaler.h"

namespace gs {

namespace {

// A volume slider's position as a fraction of its whole range (0 for a slider
// without one).
float VolumeOf(int position, int maxPosition) {
    return maxPosition > 0 ? float(position) / float(maxPosition) : 0.0f;
}

// Calling an empty std::function throws, so optional hooks are tested first.
void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

// --- Lifecycle ---

void MainMenu::Awake() {
    // A panel switcher assigned from outside takes precedence; otherwise the one on the menu's own
    // object is used.
    if (!panels)
        if (MainMenuPanels* own = Object().GetComponent<MainMenuPanels>())
            panels = Handle<MainMenuPanels>(*own);
    if (Slider* bar = progressBar.Get()) bar->Object().SetActive(false);
    // The catalogue creates its layouts while it is constructed, so registration has to come
    // first.
    RegisterLayouts();
    courses = layouts ? CourseCatalogue(*layouts) : CourseCatalogue();
    if (GeneralText* version = versionText.Get())
        version->SetText(Application::version() + (GameManager::IsDevelopmentRelease() ? " dev" : ""));
}

void MainMenu::Start() {
    Log::Info("MainMenu: Opening Main menu ###########################");
    if (ActionPanel* panel = actionPanel.Get()) panel->NewPanel(ACTION_PANEL_SET);
    GameManager::settings().maxHandSize = 9;
    ShowPanel(MAIN_PANEL, true);

    Log::Info("MainMenu: preloading main menu items -----------------------");
    // The items copy the sound hooks from services while the lists are built, so hooks set after
    // this point do not reach them.
    BuildLists();

    if (GeneralButton* button = clearDataButton.Get()) {
        button->AddCallback([this] { ClearData_Callback(); });
        button->SetText(clearDataText);
    }
    if (GeneralButton* button = selectRobotButton.Get())
        button->AddCallback([this] { OpenSelectRobot_Callback(); });
    if (GeneralButton* resume = resumeGameButton.Get())
        SetButtonEnabled(resume, ClassicGameData().HasValidFile());

    if (GeneralButton* logs = displayLogsButton.Get()) {
        logs->Object().SetActive(GameManager::IsDevelopmentRelease());
        logs->AddCallback([this] { Run(services.displayLogs); });
    }

    options = Settables::LoadOrDefaults();
    // OnDestroy saves only when this flag is set, so a menu destroyed before Start does not
    // overwrite the stored options with unloaded ones.
    optionsLoaded = true;
    if (InputField* input = playerInputName.Get())
        if (options.mainPlayerName != Settables::kDefaultPlayerName)
            input->SetTextWithoutNotify(options.mainPlayerName);
    for (Toggle* toggle : ColorToggles())
        toggle->onValueChanged.AddListener([this](bool on) { PlayerColorSelection_Callback(on); });

    // The sliders start from the stored positions, so the options must be loaded by now.
    InitOptions();

    // The online flow enables the online button once it is connected.
    if (GeneralButton* button = openMultiplayerButton.Get()) SetButtonEnabled(button, false);
    if (SceneObject* notice = promptUpdatePanel.Get()) notice->SetActive(false);
    if (InputField* key = onlineGameInputKeyText.Get())
        key->onValueChanged.AddListener([this](const std::string&) { EditJoinOnlineKeyInput_Callback(); });
    // Run once by hand, because the listener fires only on an edit and the join button needs its
    // state before the first one.
    EditJoinOnlineKeyInput_Callback();

    // The automatic game reads the sliders, the colours and the name, so it starts after all of
    // them are set up.
    if (GameManager::IsInAutoplayTestMode()) StartAutoplayGame();

    // The puzzle button draws attention only on a first run, while it has not been pressed and
    // there are puzzles to open. OpenPuzzlePanel_Callback ends this for good through the stored
    // option.
    if (UiObjectScaler* scaler = puzzleButtonScaler.Get())
        scaler->SetEnabled(GameManager::firstRunEver() && !options.puzzleButtonPressed &&
                           !courses.puzzleConfigs.empty());

    Run(services.activateChangelog);
}

void MainMenu::Update() {
    // Escape is the back button, unless it ended the edit of a text.
    const Input* input = Input::Current();
    const InputField* field = playerInputName.Get();
    const InputField* key = onlineGameInputKeyText.Get();
    const bool editing = (field && field->IsFocused()) || (key && key->IsFocused());
    if (input && input->EscapeDown() && !editing && !editingLastFrame) {
        Run(services.playBack);
        Back_Callback();
    }
    // The previous frame's state is kept because a field may already have lost its focus when the
    // Escape that ended the edit is seen here.
    editingLastFrame = editing;
}

void MainMenu::OnDestroy() {
    if (optionsLoaded) options.Save();
}

// --- The gate ---

void MainMenu::DelayCallback(std::function<void()> action) {
    // A press made while another action is pending is dropped, not queued, and so is one on an
    // inactive menu. Callers must not rely on the action being run.
    if (waitForDelayedCallback || !IsActiveAndEnabled()) return;
    waitForDelayedCallback = true;
    StartRoutine(Delayed(std::move(action)));
}

Routine MainMenu::Delayed(std::function<void()> action) {
    co_await WaitSeconds(delay);
    // The gate opens before the action runs, so an action may itself call DelayCallback. Back on
    // the main panel does so through QuitGame_Callback; with the flag still set, that inner call
    // would be dropped.
    waitForDelayedCallback = false;
    if (action) action();
}

// --- Panels ---

std::string MainMenu::LayoutOf(const std::string& panel) {
    if (panel == MAIN_PANEL) return "Main";
    if (panel == CLOUD_LOBBY_PANEL || panel == WAIT_ONLINE_PANEL || panel == MATCH_LOG_PANEL ||
        panel == OPTIONS_PANEL)
        return "Back";
    return "Default";
}

void MainMenu::ShowPanel(const std::string& name, bool forward) {
    SetupActionPanel(LayoutOf(name));
    if (MainMenuPanels* shown = panels.Get()) shown->Show(name, forward);
}

// Changes the button row by difference instead of rebuilding it, so buttons common to both layouts
// stay in place. Going from "Main" to the default layout removes RateMe, keeps Options and appends
// Back.
void MainMenu::SetupActionPanel(const std::string& layout) {
    ActionPanel* panel = actionPanel.Get();
    if (!panel) return;
    std::vector<std::string> wanted;
    if (layout == "Main")
        wanted = {"Options", "RateMe"};
    else if (layout == "Back")
        wanted = {"Back"};
    else
        wanted = {"Options", "Back"};
    const auto isWanted = [&](const std::string& name) {
        return std::find(wanted.begin(), wanted.end(), name) != wanted.end();
    };
    for (const std::string& name : panel->GetButtons())
        if (!isWanted(name)) panel->RemoveButton(name);
    // The names are read again after the removals, so the additions below work from what is really
    // left.
    const std::vector<std::string> shown = panel->GetButtons();
    const auto missing = [&](const char* name) {
        return std::find(shown.begin(), shown.end(), name) == shown.end();
    };
    const auto clip = [this](const char* name) {
        return services.clip ? services.clip(name) : ScreenSounds::Clip();
    };
    const SceneRuntime& runtime = Runtime();
    // Options is prepended so that it comes before a Back button that is already there, as when
    // leaving a panel with the "Back" layout.
    if (isWanted("Options") && missing("Options"))
        panel->PrependButton(
            "Options", GuiTemplates::Symbol(runtime, optionsSymbol), [this] { OpenOptionsPanel_Callback(); },
            clip("uiClick"));
    if (isWanted("RateMe") && missing("RateMe"))
        panel->AppendButton(
            "RateMe", GuiTemplates::Symbol(runtime, rateMeSymbol), [this] { OpenPlayStore_Callback(); },
            clip("uiClick"));
    if (isWanted("Back") && missing("Back"))
        panel->AppendButton(
            "Back", GuiTemplates::Symbol(runtime, backSymbol), [this] { Back_Callback(); }, clip("uiBack"));
    panel->AnimateButtonRelocation();
}

void MainMenu::Back_Callback() {
    Log::Info("MainMenu: Back pressed");
    // The panel names are read when the delayed action runs, so they describe the panel shown then
    // and not the one at the press.
    DelayCallback([this] {
        MainMenuPanels* shown = panels.Get();
        const std::string current = shown ? shown->currentPanelName() : std::string();
        std::string previous = shown ? shown->previousPanelName() : std::string();
        // Without a recorded predecessor, Back leads to the main panel.
        if (previous.empty()) previous = MAIN_PANEL;
        if (current == MAIN_PANEL) {
            QuitGame_Callback();
        } else if (current == SELECT_ROBOT_PANEL) {
            if (PlayerNotifierScreen* notice = playerNotifierScreen.Get()) notice->Close();
            // People already entered are forgotten on leaving, so the next opening starts with the
            // first player again.
            selections.clear();
            ShowPanel(previous, false);
        } else if (current == MATCH_LOG_PANEL) {
            ClearMatchLog();
            ShowPanel(previous, false);
        } else if (current == CLOUD_LOBBY_PANEL || current == WAIT_ONLINE_PANEL) {
            // The online flow leaves its wait; without one there is no connection.
            if (online.back)
                online.back();
            else
                ShowPanel(CLASSIC_PANEL, false);
        } else {
            ShowPanel(previous, false);
        }
    });
}

// --- Options ---

void MainMenu::InitOptions() {
    // One helper sets up every slider: it takes the stored position and the method to run on a
    // change. An option missing from the scene is skipped, and its stored value stays as loaded.
    const auto init = [this](const Handle<MainMenuSliderOption>& option, int stored,
                             void (MainMenu::*action)()) {
        MainMenuSliderOption* slider = option.Get();
        if (!slider) return;
        slider->switchSound = services.playSwitch;
        slider->Init(stored, [this, action] { (this->*action)(); });
    };
    init(timeOption, options.playerTimeValue, &MainMenu::TimeOption_Callback);
    init(playersOption, options.playersOptionValue, &MainMenu::PlayersOption_Callback);
    init(humanPlayersOption, options.humanPlayersOptionValue, &MainMenu::HumanPlayersOption_Callback);
    init(aiLevelOption, options.aiLevelValue, &MainMenu::AiLevelOption_Callback);
    init(musicVolumeOption, options.musicVolumeOptionValue, &MainMenu::MusicVolumeOption_Callback);
    init(soundVolumeOption, options.soundVolumeOptionValue, &MainMenu::SoundVolumeOption_Callback);
    init(animationOption, options.animationSliderValue, &MainMenu::AnimationOption_Callback);
    init(doubleTapOption, options.doubleTapSliderValue, &MainMenu::DoubleTapOption_Callback);
    init(graphicsQualityOption, options.graphicsQualitySliderValue,
         &MainMenu::GraphicsQualityOption_Callback);
    init(showGameMessagesOption, options.showGameMessagesSliderValue, &MainMenu::GameMessagesOption_Callback);
    init(frameRateWarningOption, options.frameRateWarning, &MainMenu::FrameRateWarning_Callback);
}

void MainMenu::TimeOption_Callback() {
    if (MainMenuSliderOption* option = timeOption.Get()) options.playerTimeValue = option->Value();
}

// Keeps at least two players and no fewer players than humans. With humans at 4 and players
// lowered to 3, humans are set to 3. This and HumanPlayersOption_Callback are mirror images: the
// slider just moved keeps its value and the other one gives way.
void MainMenu::PlayersOption_Callback() {
    MainMenuSliderOption* players = playersOption.Get();
    if (!players) return;
    options.playersOptionValue = players->Value();
    if (players->InterpretedValue() <= 1) players->SetValue(2);
    MainMenuSliderOption* humans = humanPlayersOption.Get();
    if (humans && players->InterpretedValue() < humans->InterpretedValue())
        humans->SetValue(humans->InterpretedValue() - 1);
    // The position after a correction made before the listeners were there.
    options.playersOptionValue = players->Value();
}

void MainMenu::HumanPlayersOption_Callback() {
    MainMenuSliderOption* humans = humanPlayersOption.Get();
    if (!humans) return;
    options.humanPlayersOptionValue = humans->Value();
    // With players at 2 and humans raised to 3, players are set to 3, so each human has a seat.
    MainMenuSliderOption* players = playersOption.Get();
    if (players && players->InterpretedValue() < humans->InterpretedValue())
        players->SetValue(players->InterpretedValue() + 1);
    options.humanPlayersOptionValue = humans->Value();
}

void MainMenu::AiLevelOption_Callback() {
    if (MainMenuSliderOption* option = aiLevelOption.Get()) options.aiLevelValue = option->Value();
}

void MainMenu::MusicVolumeOption_Callback() {
    MainMenuSliderOption* option = musicVolumeOption.Get();
    if (!option) return;
    const int position = option->Value();
    options.musicVolumeOptionValue = position;
    // Position 0 switches the music off as well as setting its volume to 0. Other positions set a
    // share of the range: 3 of 10 gives 0.3.
    if (services.setActiveMusic) services.setActiveMusic(position != 0);
    if (services.setMusicVolume) services.setMusicVolume(VolumeOf(position, option->MaxPosition()));
}

void MainMenu::SoundVolumeOption_Callback() {
    MainMenuSliderOption* option = soundVolumeOption.Get();
    if (!option) return;
    const int position = option->Value();
    options.soundVolumeOptionValue = position;
    // As with the music, position 0 both silences the sound and sets its volume to 0.
    if (services.setActiveSound) services.setActiveSound(position != 0);
    if (services.setSoundVolume) services.setSoundVolume(VolumeOf(position, option->MaxPosition()));
}

void MainMenu::AnimationOption_Callback() {
    MainMenuSliderOption* option = animationOption.Get();
    if (!option) return;
    const int position = option->Value();
    options.animationSliderValue = position;
    // Position 0 or below is normal speed, 1 is fast, and anything higher turns the animation off.
    GameManager::settings().animationSpeed = position <= 0   ? Settings::AnimationSpeed::NORMAL
                                             : position == 1 ? Settings::AnimationSpeed::FAST
                                                             : Settings::AnimationSpeed::OFF;
}

void MainMenu::DoubleTapOption_Callback() {
    MainMenuSliderOption* option = doubleTapOption.Get();
    if (!option) return;
    options.doubleTapSliderValue = option->Value();
    GameManager::settings().doubleTapZoom = options.doubleTapSliderValue != 0;
}

void MainMenu::GraphicsQualityOption_Callback() {
    MainMenuSliderOption* option = graphicsQualityOption.Get();
    if (!option) return;
    options.graphicsQualitySliderValue = option->Value();
    // Position 0 selects "Low" and every other position "Medium". The hook, when set, replaces the
    // GameManager call, so the level is applied once.
    const bool low = options.graphicsQualitySliderValue == 0;
    GameManager::settings().lowQualityGraphics = low;
    const std::string level = low ? "Low" : "Medium";
    if (services.setQuality)
        services.setQuality(level);
    else
        GameManager::SetQualitySetting(level);
}

void MainMenu::GameMessagesOption_Callback() {
    MainMenuSliderOption* option = showGameMessagesOption.Get();
    if (!option) return;
    options.showGameMessagesSliderValue = option->Value();
    GameManager::settings().showGameMessages = options.showGameMessagesSliderValue != 0;
}

void MainMenu::FrameRateWarning_Callback() {
    MainMenuSliderOption* option = frameRateWarningOption.Get();
    if (!option) return;
    options.frameRateWarning = option->Value();
    GameManager::settings().frameRateWarning = options.frameRateWarning != 0;
}

// --- Buttons ---

void MainMenu::OpenOptionsPanel_Callback() {
    // The visit is reported before the gate, so a press the gate drops is reported too.
    Analytics::ScreenVisit("OptionsPanel");
    DelayCallback([this] { ShowPanel(OPTIONS_PANEL, true); });
}

void MainMenu::OpenPlayStore_Callback() {
    Analytics::ScreenVisit("RateMe");
    DelayCallback([this] { OpenUrl(storeAddress); });
}

void MainMenu::OpenPrivacyPolicy_Callback() {
    Analytics::ScreenVisit("PrivacyPolicy");
    DelayCallback([this] { OpenUrl(privacyPolicyAddress); });
}

void MainMenu::QuitGame_Callback() {
    DelayCallback([] {
        Log::Info("MainMenu: quitting");
        Application::Quit();
    });
}

void MainMenu::OpenUrl(const std::string& address) const {
    if (services.openUrl)
        services.openUrl(address);
    else
        Application::OpenURL(address);
}

void MainMenu::ClearData_Callback() {
    DelayCallback([this] {
        // A press during the countdown aborts it: clearing the flag ends the loop in
        // ClearDataCountdown, which restores the caption and erases nothing. A press with no
        // countdown running starts one.
        if (clearDataSoon) {
            clearDataSoon = false;
            return;
        }
        clearDataRoutine = StartRoutine(ClearDataCountdown(clearDataSeconds));
    });
}

Routine MainMenu::ClearDataCountdown(float seconds) {
    clearDataSoon = true;
    float left = seconds;
    while (clearDataSoon && left > 0.0f) {
        // The caption is rewritten each frame and the time is cut to whole seconds, so 4.9 seconds
        // left reads as 4.
        if (GeneralButton* button = clearDataButton.Get())
            button->SetText("click again to abort (" + std::to_string(int(left)) + ")");
        co_await NextFrame();
        left -= Clock::Current().DeltaTime();
    }
    // The loop ends in two ways, and the flag tells them apart: still set means the time ran out,
    // cleared means the player aborted.
    if (clearDataSoon) {
        ClassicStats().Erase();
        // The record held by GameManager is a separate object from the temporary erased above.
        // Without this reset the match log would still list the old entries, because BuildMatchLog
        // reads them from it.
        if (ClassicStats* stats = GameManager::classicStats()) *stats = ClassicStats();
        ClearMatchLog();
        Log::Info("MainMenu: the match log is cleared");
    }
    if (GeneralButton* button = clearDataButton.Get()) button->SetText(clearDataText);
    clearDataSoon = false;
}

void MainMenu::PlayClick() const {
    Run(services.playClick);
}

// Changes the look and the reaction to presses together, and accepts null for buttons the scene
// lacks. SetOnlineButton and SetOnlineButtonAlpha change the two separately.
void MainMenu::SetButtonEnabled(GeneralButton* button, bool enabled) {
    if (!button) return;
    button->SetTextAlpha(enabled ? 1.0f : 0.3f);
    button->SetButtonInteractable(enabled);
}

// --- Lists ---

void MainMenu::BuildLists() {
    BuildCourseList();
    BuildPuzzleList();
    BuildTutorialList();
    // A list that turned out empty disables the button leading to it.
    SetButtonEnabled(puzzleButton.Get(), !courses.puzzleConfigs.empty());
    SetButtonEnabled(tutorialButton.Get(), !courses.chapters.empty());
}

void MainMenu::BuildCourseList() {
    SceneObject* content = courseInfoContent.Get();
    if (!content) return;
    for (const auto& layout : courses.boardConfigs) {
        SceneObject* copy = Runtime().Instantiate(courseItemTemplate, content);
        CourseInfoItem* item = copy ? copy->GetComponent<CourseInfoItem>() : nullptr;
        if (!item) continue;
        item->clickSound = services.playClick;
        item->expandSound = services.playExpand;
        item->InitClassic(*layout, true, true);
        // The callback keeps a handle and tests it, because the item can be destroyed while a tap
        // is on its way.
        Handle<CourseInfoItem> handle(*item);
        item->SetClickCallback([this, handle] {
            if (handle) SelectBoardItem_Callback(*handle);
        });
        courseInfoItems[layout->className] = handle;
    }
}

// Lays out a grid four cells wide. Each collection gets a row for its title, then its levels, then
// filler cells, so the next title starts at the beginning of a row.
void MainMenu::BuildPuzzleList() {
    SceneObject* content = puzzleInfoContent.Get();
    if (!content) return;
    SceneRuntime& runtime = Runtime();
    for (const auto& [collection, levels] : courses.puzzleConfigs) {
        if (SceneObject* title = runtime.Instantiate(collectionTitleTemplate, content)) {
            const auto name = courses.collectionNames.find(collection);
            if (GeneralText* text = title->GetComponentInChildren<GeneralText>(true))
                text->SetText(name == courses.collectionNames.end() ? std::string() : name->second);
        }
        // The title and three placeholders make up the four cells of the title row.
        for (int i = 0; i < 3; ++i) runtime.Instantiate(placeholderTemplate, content);
        for (const auto& level : levels) {
            SceneObject* copy = runtime.Instantiate(courseItemTemplate, content);
            CourseInfoItem* item = copy ? copy->GetComponent<CourseInfoItem>() : nullptr;
            if (!item) continue;
            item->clickSound = services.playClick;
            item->expandSound = services.playExpand;
            item->InitPuzzle(*level.layout);
            Handle<CourseInfoItem> handle(*item);
            item->SetClickCallback([this, handle] {
                if (handle) SelectPuzzleItem_Callback(*handle);
            });
            puzzleInfoItems[level.layout->className] = handle;
        }
        // Fills the last row: 6 levels leave 2 cells to fill, and 5 leave 3. A multiple of four
        // gives 4, not 0, so 8 levels are followed by a whole empty row.
        const int trailing = 4 - int(levels.size()) % 4;
        for (int i = 0; i < trailing; ++i) runtime.Instantiate(placeholderTemplate, content);
    }
}

void MainMenu::BuildTutorialList() {
    SceneObject* content = tutorialContent.Get();
    if (!content || !courses.tutorial) return;
    for (size_t i = 0; i < courses.chapters.size(); ++i) {
        SceneObject* copy = Runtime().Instantiate(courseItemTemplate, content);
        CourseInfoItem* item = copy ? copy->GetComponent<CourseInfoItem>() : nullptr;
        if (!item) continue;
        item->clickSound = services.playClick;
        item->expandSound = services.playExpand;
        item->InitTutorial(*courses.tutorial, courses.chapters[i].name, courses.chapters[i].info);
        Handle<CourseInfoItem> handle(*item);
        // All tutorial entries share one layout, so the index captured here is what tells the
        // chapters apart when one is tapped.
        const int chapter = int(i);
        item->SetClickCallback([this, handle, chapter] {
            if (handle) SelectTutorialItem_Callback(*handle, chapter);
        });
    }
}

// Returns null both for a name that was never listed and for an item destroyed since, as the map
// holds handles.
CourseInfoItem* MainMenu::CourseItem(const std::string& className) const {
    const auto found = courseInfoItems.find(className);
    return found == courseInfoItems.end() ? nullptr : found->second.Get();
}

CourseInfoItem* MainMenu::PuzzleItem(const std::string& className) const {
    const auto found = puzzleInfoItems.find(className);
    return found == puzzleInfoItems.end() ? nullptr : found->second.Get();
}

void MainMenu::OpenClassicPanel_Callback(bool forward) {
    DelayCallback([this, forward] { ShowPanel(CLASSIC_PANEL, forward); });
}

void MainMenu::OpenNewGamePanel_Callback() {
    DelayCallback([this] {
        ShowPanel(SELECT_BOARD_PANEL, true);
        // The list scrolls back to its start on each opening, after the panel is shown.
        if (SceneObject* content = courseInfoContent.Get()) SetContentPosition(*content, 0.0f);
    });
}

void MainMenu::SelectBoardItem_Callback(CourseInfoItem& item) {
    Handle<CourseInfoItem> chosen(item);
    DelayCallback([this, chosen] {
        if (!chosen) return;
        // The first tap on a course opens its row; a second tap on the same course goes on to the
        // set-up. That test comes before the one for a running animation, so the second tap need
        // not wait for the row to finish opening.
        if (chosen.Get() == selectedItem.Get()) {
            SetupBoard_Callback();
            return;
        }
        // A tap on another course while rows are still changing is dropped whole, before the
        // selection changes, so two sets of animations never run on the same rows.
        if (selectInProgress) return;
        selectInProgress = true;
        selectedItem = chosen;
        selectedLayout = chosen->boardConfig();
        for (const auto& [name, course] : courseInfoItems) {
            if (!course) continue;
            // Counted before the routine starts, so TransformCourse has its own entry to take off
            // however soon it ends.
            ++transformsRunning;
            StartRoutine(TransformCourse(course, course.Get() != chosen.Get()));
        }
        // With no live item, no routine would clear the flag, and course taps would stay blocked.
        if (transformsRunning == 0) selectInProgress = false;
    });
}

Routine MainMenu::TransformCourse(Handle<CourseInfoItem> item, bool small) {
    if (item) {
        Routine change = item->WaitForTransform(small);
        co_await std::move(change);
    }
    // The last routine to finish opens the list for selection again. The count goes down even when
    // the item is gone; otherwise one destroyed row would block the list.
    if (--transformsRunning <= 0) {
        transformsRunning = 0;
        selectInProgress = false;
    }
}

void MainMenu::SetupBoard_Callback() {
    DelayCallback([this] {
        if (GeneralText* title = setupTitle.Get())
            title->SetText(selectedLayout ? "Game set-up: " + selectedLayout->name
                                          : std::string("Game set-up"));
        ShowPanel(SETUP_BOARD_PANEL, true);
    });
}

// The identities keep the order of the collection's levels, which lets OpenPuzzlePanel_Callback
// pair progress and items by index. An unknown collection gives an empty list.
std::vector<CourseCatalogue::PuzzleIdentity> MainMenu::Identities(int collection) const {
    std::vector<CourseCatalogue::PuzzleIdentity> identities;
    const auto found = courses.puzzleConfigs.find(collection);
    if (found == courses.puzzleConfigs.end()) return identities;
    for (const auto& level : found->second) identities.push_back(level.identity);
    return identities;
}

void MainMenu::OpenPuzzlePanel_Callback() {
    // Noted before the gate, so the press counts even if the panel change is dropped; the option
    // is stored when the menu is destroyed.
    options.puzzleButtonPressed = true;
    if (UiObjectScaler* scaler = puzzleButtonScaler.Get()) scaler->SetEnabled(false);
    DelayCallback([this] { ShowPanel(PUZZLE_PANEL, true); });

    static const PuzzleStats2 none;
    // An empty record stands in for missing statistics. The highest solved index is then 0, so
    // outside a development release only level 1 of a collection is open.
    const PuzzleStats2* stats = GameManager::puzzleStats2() ? GameManager::puzzleStats2() : &none;
    const bool development = GameManager::IsDevelopmentRelease();
    int sum = 0;
    int completed = 0;
    for (const auto& [collection, levels] : courses.puzzleConfigs) {
        const CourseCatalogue::CollectionState state =
            CourseCatalogue::PuzzleProgress(Identities(collection), collection, *stats, development);
        for (size_t i = 0; i < levels.size() && i < state.levels.size(); ++i) {
            CourseInfoItem* item = PuzzleItem(levels[i].layout->className);
            if (!item) continue;
            item->LightStarsFromStats(state.levels[i].stars);
            if (!development) item->Interactable(state.levels[i].open);
        }
        Log::Info("MainMenu: Highest level index = " + std::to_string(state.highest));
        sum += state.highest;
        // A collection is complete when its highest solved index reaches its number of levels,
        // even if some level below was skipped.
        if (state.highest >= int(levels.size())) ++completed;
    }
    // Scrolls to about where the player stopped. A completed collection adds four, as many cells
    // as a title row takes: 10 of 10 levels and then 3 in the next collection give 13 + 4 = 17.
    if (SceneObject* content = puzzleInfoContent.Get())
        SetContentPosition(*content, float(sum + 4 * completed));
}

void MainMenu::OpenTutorialsPanel() {
    DelayCallback([this] { ShowPanel(TUTORIALS_PANEL, true); });
}

void MainMenu::SelectPuzzleItem_Callback(CourseInfoItem& item) {
    Handle<CourseInfoItem> chosen(item);
    DelayCallback([this, chosen] {
        if (chosen && chosen->boardConfig()) StartPuzzle(*chosen->boardConfig());
    });
}

void MainMenu::SelectTutorialItem_Callback(CourseInfoItem& item, int chapterIndex) {
    Handle<CourseInfoItem> chosen(item);
    DelayCallback([this, chosen, chapterIndex] {
        if (chosen && chosen->boardConfig()) StartTutorial(*chosen->boardConfig(), chapterIndex);
    });
}

void MainMenu::SetContentPosition(SceneObject& content, float index) {
    RectTransform* rect = content.GetComponent<RectTransform>();
    ScrollRect* scroll = content.GetComponentInParent<ScrollRect>(true);
    if (!rect) return;
    // The layout is brought up to date first, because the height read below may be stale for a
    // list just built or shown.
    if (Canvas* canvas = content.GetComponentInParent<Canvas>(true)) canvas->UpdateLayout();
    const float height = rect->GetRect().size.y;
    const int children = content.ChildCount();
    // Without a viewport the whole height is taken as visible, so the range is 0 and the list
    // stays at its start.
    const float viewport = scroll && scroll->viewport ? scroll->viewport->GetRect().size.y : height;
    const float range = std::max(height - viewport, 0.0f);
    // Item `index` of `children` equal rows centred in the viewport, within the list's ends.
    const float centre = children > 0 ? height * (index + 0.5f) / float(children) : 0.0f;
    // With height 1000, 10 children and a viewport of 300, index 5 has its centre at 550 and gives
    // offset 400. Index 0 gives 50 - 150 = -100, which is clamped to 0; the largest offset is 700.
    const float offset = std::clamp(centre - viewport * 0.5f, 0.0f, range);
    rect->anchoredPosition.y = offset;
}

// --- Match log ---

void MainMenu::OpenMatchLogPanel_Callback() {
    DelayCallback([this] {
        Analytics::ScreenVisit("MatchLogPanel");
        ShowPanel(MATCH_LOG_PANEL, true);
        BuildMatchLog();
    });
}

void MainMenu::BuildMatchLog() {
    // Clearing first keeps a reopened panel from showing its rows twice.
    ClearMatchLog();
    // The header and the rows share these widths, so their columns line up. Widths, titles, texts
    // and anchors must stay at twelve entries in the same order; the widths add up to 630.
    static const std::vector<float> widths = {100, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 80};
    if (SceneObject* header = matchLogHeader.Get()) {
        static const std::vector<std::string> titles = {
            "Board",       "Place",         "Destroyed bots", "Respawns",  "Time used",     "Damage taken",
            "Damage done", "Rounds played", "Traveled tiles", "N players", "Clock setting", "Ai level"};
        TextRow(0, 75, titles, widths, 40, std::vector<TextAnchor>(12, TextAnchor::LOWER_LEFT), 22, 40.0f,
                *header);
    }
    SceneObject* content = matchLogContent.Get();
    if (!content) return;
    const ClassicStats* stats = GameManager::classicStats();
    const std::vector<ClassicStats::CourseEntry> none;
    const std::vector<ClassicStats::CourseEntry>& entries = stats ? stats->courses : none;
    std::vector<TextAnchor> anchors(12, TextAnchor::MIDDLE_CENTER);
    anchors.front() = TextAnchor::MIDDLE_LEFT;
    anchors.back() = TextAnchor::MIDDLE_LEFT;
    const MainMenuSliderOption* level = aiLevelOption.Get();
    for (size_t k = 0; k < entries.size(); ++k) {
        const ClassicStats::CourseEntry& e = entries[k];
        // The AI level is shown by the slider's own label when it has one for the value, and as a
        // plain number otherwise.
        const std::string aiText = level && !level->ToString(e.aiLevel).empty() ? level->ToString(e.aiLevel)
                                                                                : std::to_string(e.aiLevel);
        const std::vector<std::string> texts = {e.name,
                                                std::to_string(e.placement),
                                                std::to_string(e.kills),
                                                std::to_string(e.deaths),
                                                std::to_string(e.timeUsed),
                                                std::to_string(e.damageTaken),
                                                std::to_string(e.damageGiven),
                                                std::to_string(e.rounds),
                                                std::to_string(e.traversedTiles),
                                                std::to_string(e.nPlayers),
                                                std::to_string(e.timeSetting),
                                                aiText};
        // Rows are 26 apart starting at 10, so row 3 lies at 10 + 78 = 88.
        TextRow(10, 10 + 26 * float(k), texts, widths, 26, anchors, 20, 0.0f, *content);
    }
    if (SceneObject* noData = matchLogNoSavedData.Get()) noData->SetActive(entries.empty());
    // The content grows with the rows so that the last one can be scrolled into view: 10 entries
    // give 326, while the last cell starts at 244 and is 36 high.
    if (RectTransform* rect = content->GetComponent<RectTransform>())
        rect->sizeDelta.y = 66.0f + 26.0f * float(entries.size());
}

void MainMenu::ClearMatchLog() {
    for (const Handle<SceneObject>& parent : {matchLogContent, matchLogHeader}) {
        SceneObject* object = parent.Get();
        if (!object) continue;
        // Counting down keeps the remaining indices valid while children are removed.
        for (int i = object->ChildCount(); i-- > 0;) Runtime().DestroyImmediate(object->Child(i));
    }
    // The notice is shown for an empty log; BuildMatchLog hides it again when there are entries.
    if (SceneObject* noData = matchLogNoSavedData.Get()) noData->SetActive(true);
}

// Lays one row of cells from left to right, x moving on by the width of each cell. Entries beyond
// the given widths or anchors get a width of 45 and centred text, so shorter lists are allowed.
void MainMenu::TextRow(float x, float y, const std::vector<std::string>& texts,
                       const std::vector<float>& widths, float rowHeight,
                       const std::vector<TextAnchor>& anchors, int fontSize, float rotation,
                       SceneObject& parent) const {
    for (size_t i = 0; i < texts.size(); ++i) {
        SceneObject& cell = parent.AddChild("Text");
        RectTransform& rect = cell.AddComponent<RectTransform>();
        // The cells hang from the parent's upper left corner, and y counts downwards, which is why
        // it is negated below.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
        ScreenStyles::Apply("caption", cell, texts[i]);
        const float width = i < widths.size() ? widths[i] : 45.0f;
        rect.anchoredPosition = {x, -y};
        rect.sizeDelta = {width, rowHeight + 10.0f};
        if (GeneralText* text = cell.GetComponent<GeneralText>()) {
            text->SetHorizontalOverflow();
            text->SetTextFont(fontSize, FontStyle::NORMAL);
            text->SetAlignment(i < anchors.size() ? anchors[i] : TextAnchor::MIDDLE_CENTER);
            text->SetColor(GeneralColors::offWhite);
        }
        cell.SetLocalEulerAngles({0.0f, 0.0f, rotation});
        x += width;
    }
}

// --- Player set-up ---

std::vector<Toggle*> MainMenu::ColorToggles() const {
    const ToggleGroup* group = colorSelectionToggleGroup.Get();
    if (!group) return {};
    // Child order of the group's object.
    std::vector<Toggle*> toggles;
    const SceneObject& object = group->Object();
    for (int i = 0; i < object.ChildCount(); ++i)
        if (Toggle* toggle = object.Child(i).GetComponent<Toggle>()) toggles.push_back(toggle);
    return toggles;
}

std::vector<uint32_t> MainMenu::ToggleColors() const {
    std::vector<uint32_t> colors;
    for (const Toggle* toggle : ColorToggles()) colors.push_back(ColorToPacked(toggle->colors.normalColor));
    return colors;
}

Toggle* MainMenu::FirstActiveToggle() const {
    for (Toggle* toggle : ColorToggles())
        if (toggle->IsOn()) return toggle;
    return nullptr;
}

// A typed name wins, then the placeholder, then the default. The placeholder counts as a real
// name: OpenSelectRobot_Callback sets it to "Player2" and so on, so people who type nothing still
// get different names.
std::string MainMenu::CurrentPlayerName() const {
    const InputField* input = playerInputName.Get();
    if (input && !input->Text().empty()) return input->Text();
    const Label* placeholder = playerInputPlacholderText.Get();
    return placeholder ? placeholder->text : std::string(Settables::kDefaultPlayerName);
}

// There is at least one human, even when the slider is missing or reads 0.
int MainMenu::HumanPlayers() const {
    const MainMenuSliderOption* humans = humanPlayersOption.Get();
    return humans ? std::max(1, humans->InterpretedValue()) : 1;
}

// Prepares the robot panel for the next person and runs once per human, the size of selections
// telling whose turn it is. With 3 humans and 1 entered, the placeholder is "Player2" and the
// button reads "Next player"; with 2 entered it reads "Start game".
void MainMenu::OpenSelectRobot_Callback() {
    const int chosen = int(selections.size());
    const int humans = HumanPlayers();
    if (Label* placeholder = playerInputPlacholderText.Get())
        placeholder->text = humans < 2 ? std::string("Player") : "Player" + std::to_string(chosen + 1);
    if (GeneralButton* start = startGameButton.Get()) {
        start->SetText(humans - chosen < 2 ? "Start game" : "Next player");
        SetButtonEnabled(start, true);
        Handle<GeneralButton> button(*start);
        // The callbacks are replaced, not added to, because this runs for each person and
        // CloudGameSetup uses the same button. Otherwise one press would take several people or
        // start the wrong kind of game.
        start->ResetCallbackTo([button] {
            if (button) button->PlayClickSound();
        });
        start->AddCallback([this] { StartGame_Callback(); });
    }

    const std::vector<Toggle*> toggles = ColorToggles();
    ShowColorChoice(true);
    if (ToggleGroup* group = colorSelectionToggleGroup.Get()) group->SetAllTogglesOff(false);
    for (Toggle* toggle : toggles) {
        // Colours are released only for the first person; for the later ones those already taken
        // stay locked.
        if (chosen == 0) toggle->SetInteractable(true);
        toggle->SetIsOnWithoutNotify(false);
    }
    for (Toggle* toggle : toggles)
        if (toggle->IsInteractable()) {
            // Here the change does notify, unlike the resets above, so
            // PlayerColorSelection_Callback paints the showroom pawn in the first free colour.
            toggle->SetIsOn(true);
            break;
        }

    InputField* input = playerInputName.Get();
    if (humans >= 2) {
        // Each of several people starts with an empty field. Writing without a notification keeps
        // this from being treated as a typed name.
        if (input) input->SetTextWithoutNotify("");
        if (PlayerNotifierScreen* notice = playerNotifierScreen.Get())
            notice->Setup("Player" + std::to_string(chosen + 1) + "\nselection");
    } else if (input && options.mainPlayerName != Settables::kDefaultPlayerName) {
        input->SetTextWithoutNotify(options.mainPlayerName);
    }
    // The name the panel opens with is checked like a typed one.
    CheckPlayerName();
    DelayCallback([this] { ShowPanel(SELECT_ROBOT_PANEL, true); });
}

void MainMenu::CheckPlayerName() {
    // The name is compared with the people already entered, so the start button depends on
    // selections as well as on the text.
    SetButtonEnabled(startGameButton.Get(), PlayerLineup::NameAllowed(CurrentPlayerName(), selections));
}

void MainMenu::InputPlayerName_Callback() {
    CheckPlayerName();
    // The name is remembered only in a game with one human; with several, each person typing would
    // overwrite the stored name.
    if (HumanPlayers() <= 1) {
        const InputField* input = playerInputName.Get();
        options.mainPlayerName = input ? input->Text() : std::string();
        Log::Info("MainMenu: Saving player name = " + options.mainPlayerName);
    }
}

void MainMenu::PlayerColorSelection_Callback(bool on) {
    // Choosing another colour also switches the old toggle off; only the one switched on matters
    // here.
    if (!on) return;
    const Toggle* toggle = FirstActiveToggle();
    if (!toggle) return;
    const uint32_t color = ColorToPacked(toggle->colors.normalColor);
    Log::Info("MainMenu: colour " + std::to_string(color));
    if (PawnCatwalk* showroom = pawnCatwalk.Get()) showroom->SetPawnColor(color);
}

void MainMenu::StartGame_Callback() {
    // While the panel's last action is pending the press is dropped whole, so
    // that no person is taken without the set-up going on.
    if (waitForDelayedCallback) return;
    GeneralButton* start = startGameButton.Get();
    // Blocked at once so that a quick second press cannot enter the same person twice.
    // CheckPlayerName sets the button again on refusal, and OpenSelectRobot_Callback does for the
    // next person.
    if (start) start->SetButtonInteractable(false);
    const std::string name = CurrentPlayerName();
    if (!PlayerLineup::NameAllowed(name, selections)) {
        Log::Warning("MainMenu: the name \"" + name + "\" cannot be taken");
        CheckPlayerName();
        return;
    }
    Toggle* toggle = FirstActiveToggle();
    // With no colour switched on, the first one still free is used.
    if (!toggle) {
        const std::vector<Toggle*> toggles = ColorToggles();
        for (Toggle* candidate : toggles)
            if (candidate->IsInteractable()) {
                toggle = candidate;
                break;
            }
    }
    const uint32_t color = toggle ? ColorToPacked(toggle->colors.normalColor) : 0xFFFFFFFFu;
    Log::Info("MainMenu: colour " + std::to_string(color));
    // A colour once taken is locked for the people who follow.
    if (toggle) toggle->SetInteractable(false);
    const PawnCatwalk* showroom = pawnCatwalk.Get();
    selections.push_back({showroom ? showroom->pawnIndex() : 0, name, color});
    DelayCallback([this] {
        // Evaluated after the delay, with this person already counted. When someone is still to
        // come, the same panel is prepared again; otherwise the game starts, provided a board was
        // chosen.
        if (int(selections.size()) >= HumanPlayers()) {
            if (selectedLayout) StartClassic(*selectedLayout);
        } else {
            OpenSelectRobot_Callback();
        }
    });
    Log::Info("MainMenu: Adding player data for " + name);
}

void MainMenu::StartAutoplayGame() {
    // Keeps the automatic game going while the application is not in front.
    Application::runInBackground = true;
    if (courses.boardConfigs.empty()) return;
    // The list was found not to be empty above; the index relies on the upper bound of Random
    // being exclusive.
    const BoardConfig& course =
        *courses.boardConfigs[size_t(Utility::Random(0, int(courses.boardConfigs.size())))];
    Log::Info("MainMenu: Trying to start game " + course.name + " with auto play test mode");
    if (MainMenuSliderOption* players = playersOption.Get()) players->SetValue(4);
    if (MainMenuSliderOption* humans = humanPlayersOption.Get()) humans->SetValue(1);
    std::string name = CurrentPlayerName();
    // The name is tested against an empty line-up, as this game has a single human, and the
    // default replaces one that is refused.
    if (!PlayerLineup::NameAllowed(name, {})) name = Settables::kDefaultPlayerName;
    const Toggle* toggle = FirstActiveToggle();
    const std::vector<uint32_t> colors = ToggleColors();
    const uint32_t color =
        toggle ? ColorToPacked(toggle->colors.normalColor) : (colors.empty() ? 0xFFFFFFFFu : colors.front());
    const PawnCatwalk* showroom = pawnCatwalk.Get();
    // Skips the panels and the gate: the line-up is replaced by one entry and the game starts
    // directly.
    selections.clear();
    selections.push_back({showroom ? showroom->pawnIndex() : 0, name, color});
    StartClassic(course);
}

// --- Launches ---

void MainMenu::StartClassic(const BoardConfig& layout) {
    PlayerLineup::Options lineup;
    const MainMenuSliderOption* players = playersOption.Get();
    const MainMenuSliderOption* time = timeOption.Get();
    lineup.players = players ? players->InterpretedValue() : 4;
    lineup.timeValue = time ? time->InterpretedValue() : -1;
    lineup.aiLevel = options.aiLevelValue;
    lineup.toggleColors = ToggleColors();
    const PawnCatwalk* showroom = pawnCatwalk.Get();
    // The number of models is kept at 1 or more, even without a showroom or with an empty one.
    lineup.modelCount = showroom && showroom->GetNumberOfPawns() > 0 ? showroom->GetNumberOfPawns() : 1;
    const GameLaunch launch = PlayerLineup::ClassicLaunch(layout, selections, lineup);

    // Portraits are taken before loading starts, while the showroom is still there. A player
    // without a portrait slot uses the seat number.
    if (PawnCatwalk* catwalk = pawnCatwalk.Get())
        for (size_t i = 0; i < launch.players.size(); ++i)
            catwalk->TakeSelfie(launch.players[i].portrait.value_or(int(i)), launch.players[i].model,
                                launch.players[i].color);
    Log::Info("MainMenu: Num of players = " + std::to_string(launch.players.size()));
    // The sliders are read into the options once more, so that what OnDestroy saves matches the
    // game started.
    TimeOption_Callback();
    PlayersOption_Callback();
    HumanPlayersOption_Callback();
    AiLevelOption_Callback();
    GameManager::settings().cloudBased = false;

    ClassicGameData* record = GameManager::classicGameData();
    // Without a record there is nothing the game could read, so the launch stops here before
    // loading.
    if (!record) {
        Log::Error("MainMenu: there is no classic record to start a game with");
        return;
    }
    *record = launch.NewClassicRecord();
    GameManager::LoadClassic();
    StartRoutine(UpdatePogressBar());
}

// A puzzle has a single seat with fixed name and model and the first colour on offer, so neither
// the line-up nor the selections are used.
void MainMenu::StartPuzzle(const BoardConfig& level) {
    GameLaunch launch;
    launch.mode = GameLaunch::PUZZLE;
    launch.course = level.className;
    const std::vector<uint32_t> colors = ToggleColors();
    GameLaunch::Seat seat;
    seat.name = "Player";
    seat.model = 0;
    seat.color = colors.empty() ? 0xFFFFFFFFu : colors.front();
    launch.players.push_back(seat);
    // The collection is found by the level's class name, and the launch gets the names of all its
    // levels in order. A level that is not in the catalogue starts without collection details.
    for (const auto& [collection, levels] : courses.puzzleConfigs)
        for (const auto& entry : levels)
            if (entry.layout->className == level.className) {
                launch.collection = collection;
                const auto name = courses.collectionNames.find(collection);
                launch.collectionName = name == courses.collectionNames.end() ? std::string() : name->second;
                for (const auto& other : levels) launch.collectionLevels.push_back(other.layout->className);
            }
    PuzzleGameData* record = GameManager::puzzleGameData();
    if (!record) {
        Log::Error("MainMenu: there is no puzzle record to start a puzzle with");
        return;
    }
    *record = launch.PuzzleRecord();
    if (PawnCatwalk* catwalk = pawnCatwalk.Get()) catwalk->TakeSelfie(0, 0, seat.color);
    // Cleared because an earlier online game may have left it set.
    GameManager::settings().cloudBased = false;
    GameManager::LoadPuzzle();
    StartRoutine(UpdatePogressBar());
}

// Works like StartPuzzle with one fixed seat, but carries the chapter index instead of a
// collection.
void MainMenu::StartTutorial(const BoardConfig& tutorial, int chapterIndex) {
    GameLaunch launch;
    launch.mode = GameLaunch::TUTORIAL;
    launch.course = tutorial.className;
    launch.tutorialChapter = chapterIndex;
    const std::vector<uint32_t> colors = ToggleColors();
    GameLaunch::Seat seat;
    seat.name = "Player";
    seat.model = 0;
    seat.color = colors.empty() ? 0xFFFFFFFFu : colors.front();
    launch.players.push_back(seat);
    TutorialGameData* record = GameManager::tutorialGameData();
    if (!record) {
        Log::Error("MainMenu: there is no tutorial record to start the tutorial with");
        return;
    }
    *record = launch.TutorialRecord();
    if (PawnCatwalk* catwalk = pawnCatwalk.Get()) catwalk->TakeSelfie(0, 0, seat.color);
    GameManager::settings().cloudBased = false;
    GameManager::LoadTutorial();
    StartRoutine(UpdatePogressBar());
}

void MainMenu::ResumeGame_Callback() {
    DelayCallback([this] {
        // Loading comes first, so the flag cleared below stays cleared whatever the loaded data
        // contains.
        GameManager::LoadData();
        // A saved game is always an offline game, whatever the last session played.
        GameManager::settings().cloudBased = false;
        GameManager::LoadClassic();
        StartRoutine(UpdatePogressBar());
    });
}

Routine MainMenu::UpdatePogressBar() {
    Slider* bar = progressBar.Get();
    if (!bar) co_return;
    bar->Object().SetActive(true);
    // The loop has no end on full progress; it runs until the bar is gone. The handle is tested
    // again after each frame, because the bar can be destroyed while the routine waits.
    Handle<Slider> handle(*bar);
    while (handle) {
        handle->SetValueWithoutNotify(GameManager::asyncLoadProgress());
        co_await NextFrame();
    }
}

// --- Online ---

void MainMenu::OpenOnlineGameSelection_Callback(bool forward) {
    // The online flow decides which panel opens when its hook is set; without it the menu shows
    // the panel itself. The two methods after this one work the same way.
    DelayCallback([this, forward] {
        if (online.openSelection)
            online.openSelection(forward);
        else
            ShowPanel(ONLINE_SELECTION_PANEL, forward);
    });
}

void MainMenu::OpenCreatePrivateOnlineGame_Callback() {
    DelayCallback([this] {
        if (online.openCreatePrivate)
            online.openCreatePrivate();
        else
            ShowPanel(CREATE_PRIVATE_PANEL, true);
    });
}

void MainMenu::OpenJoinPrivateOnlineGame_Callback() {
    DelayCallback([this] {
        if (online.openJoinPrivate)
            online.openJoinPrivate();
        else
            ShowPanel(JOIN_PRIVATE_PANEL, true);
    });
}

void MainMenu::ShareOnlineKeyWithFriends_Callback() {
    // Sharing does not go through the gate, so it also works while another action is pending.
    Run(online.share);
}

void MainMenu::CreateOnlineWithKey_Callback() {
    DelayCallback([this] { Run(online.createWithKey); });
}

void MainMenu::JoinOnlineWithKey_Callback() {
    DelayCallback([this] { Run(online.joinWithKey); });
}

void MainMenu::OpenJoinOpenOnlineGame_Callback() {
    DelayCallback([this] { Run(online.matchmake); });
}

void MainMenu::EditJoinOnlineKeyInput_Callback() {
    const InputField* input = onlineGameInputKeyText.Get();
    const std::string key = input ? input->Text() : std::string();
    // Without the hook no key is accepted: the join button is disabled and the message is emptied.
    std::pair<bool, std::string> state{false, {}};
    if (online.editJoinKey) state = online.editJoinKey(key);
    SetButtonEnabled(joinOnlineButton.Get(), state.first);
    if (GeneralText* message = joinKeyMessage.Get()) message->SetText(state.second);
}

void MainMenu::SetOnlineButton(bool interactable) {
    if (GeneralButton* button = openMultiplayerButton.Get()) button->SetButtonInteractable(interactable);
}

void MainMenu::SetOnlineButtonAlpha(float alpha) {
    if (GeneralButton* button = openMultiplayerButton.Get()) button->SetTextAlpha(alpha);
}

void MainMenu::ShowUpdateNotice(const std::string& text) {
    if (GeneralText* label = promptUpdateText.Get()) label->SetText(text);
    if (SceneObject* notice = promptUpdatePanel.Get()) notice->SetActive(true);
}

void MainMenu::SetOnlineKeys(const std::string& createKey, const std::string& joinKey) {
    if (GeneralText* key = onlineGameKeyText.Get()) key->SetText(createKey);
    // An unchanged key is not written again, because a new text can raise a change event and run
    // EditJoinOnlineKeyInput_Callback once more.
    if (InputField* input = onlineGameInputKeyText.Get())
        if (input->Text() != joinKey) input->SetText(joinKey);
}

// Prepares the robot panel for an online game, which has one local player and no colour choice. It
// resets the start button's callbacks, so OpenSelectRobot_Callback has to set them again before an
// offline game.
void MainMenu::CloudGameSetup(const std::string& label, std::function<void()> start) {
    selections.clear();
    if (PawnCatwalk* showroom = pawnCatwalk.Get()) showroom->SetPawnColor(GeneralColors::gray);
    if (Label* placeholder = playerInputPlacholderText.Get()) placeholder->text = "Player";
    if (GeneralButton* button = startGameButton.Get()) {
        button->SetText(label);
        SetButtonEnabled(button, true);
        Handle<GeneralButton> handle(*button);
        button->ResetCallbackTo([handle] {
            if (handle) handle->PlayClickSound();
        });
        button->AddCallback([this, start = std::move(start)] {
            // The name is tested at the press, not at the set-up, because it can be edited in
            // between. The gate gets a copy of the action, so the button works for more than one
            // press.
            if (!PlayerLineup::NameAllowed(CurrentPlayerName(), {})) return;
            DelayCallback(start);
        });
    }
    ShowColorChoice(false);
    if (InputField* input = playerInputName.Get())
        input->SetTextWithoutNotify(
            options.mainPlayerName != Settables::kDefaultPlayerName ? options.mainPlayerName : std::string());
    // Comes after the text is set, because writing without a notification does not update the
    // button.
    CheckPlayerName();
}

void MainMenu::ShowColorChoice(bool shown) {
    ToggleGroup* group = colorSelectionToggleGroup.Get();
    if (!group) return;
    group->Object().SetActive(shown);
    // The caption is a sibling of the toggle group, so hiding the group alone would leave it
    // standing.
    if (SceneObject* parent = group->Object().Parent())
        if (SceneObject* caption = parent->FindChild("ColorCaption")) caption->SetActive(shown);
}

int MainMenu::ShowroomPawnIndex() const {
    const PawnCatwalk* showroom = pawnCatwalk.Get();
    return showroom ? showroom->pawnIndex() : 0;
}

}  // namespace gs
