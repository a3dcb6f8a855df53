#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "ui/ScreenSounds.h"
#include "ui/menu/CourseCatalogue.h"
#include "ui/menu/MainMenuSettables.h"
#include "ui/menu/PlayerLineup.h"
#include "widgets/TextAnchor.h"

namespace gs {

class ActionPanel;
class CloudGameLobby;
class WaitingDisplay;
class BoardConfig;
class CourseInfoItem;
class GeneralButton;
class GeneralRichText;
class GeneralText;
class InputField;
class Label;
class MainMenuPanels;
class MainMenuSliderOption;
class PawnCatwalk;
class PlayerNotifierScreen;
class RectTransform;
class Slider;
class Toggle;
class ToggleGroup;
class UiObjectScaler;

// The main menu, the scene the game manager loads at start and after every
// game. It switches between named panels with a history and a back action
// (the action panel's Back button or the Escape key), and runs every button
// action 0.2 s after the press through one gate that holds at most one
// pending action: presses while one is pending are dropped, so a double tap
// runs one action. It keeps the player's options in "data02" and applies them
// to the game-wide settings and the sound through its slider options at
// every start; it offers clearing the classic statistics, quitting, the store
// page, the privacy policy and, in a development release, the error log.
//
// It lists what can be played: the eight courses (a tap opens one to show
// its miniature, a second tap goes on to the game's set-up), the puzzle
// levels with their stars, opened one past the highest level solved, the
// tutorial's chapters, and the match log of the classic statistics. The
// people of a classic game are set up one after another on the robot panel
// (name, colour, robot model from the showroom), the game options decide the
// computer players and the clock, and the launch fills the game manager's
// records and asks it to load the game, showing the loading progress. It also
// resumes the saved classic game.
//
// In the autoplay test mode it launches a classic game on a random course at
// its start. Its online panels (the online selection, creating a lobby with
// its key to share, joining one by a typed key, the lobby and the waiting
// display) run the online flow of the application above it, which comes as
// callbacks (OnlineFlow) and drives the online button, the update notice and
// the robot panel back through the menu's online methods; without it the
// online button stays disabled.
//
// Every scene reference may be missing (a test builds only what it needs).
// The services above the menu (sound, the error log, the changelog, opening
// links) come as callbacks. Main thread only.
class MainMenu : public Component {
public:
    using Settables = MainMenuSettables;
    using PlayerSelectionData = PlayerLineup::PlayerSelectionData;

    // What the application above the menu does for it; a missing callback does nothing.
    struct Services {
        // Music and interface sounds on or off, and their volumes from 0 to 1.
        std::function<void(bool)> setActiveMusic;
        std::function<void(bool)> setActiveSound;
        std::function<void(float)> setMusicVolume;
        std::function<void(float)> setSoundVolume;
        // The interface sounds of the menu's buttons, items and sliders.
        std::function<void()> playClick;
        std::function<void()> playBack;
        std::function<void()> playExpand;
        std::function<void()> playSwitch;
        // The service's clip of that name ("uiClick", "uiBack") for the action
        // panel's buttons; none: the action button's own sound.
        std::function<ScreenSounds::Clip(const std::string&)> clip;
        // Opens the error-log panel.
        std::function<void()> displayLogs;
        // Lets the changelog decide whether to show itself.
        std::function<void()> activateChangelog;
        // Opens a web page; none: the desktop's handler.
        std::function<bool(std::string_view)> openUrl;
        // Switches the renderer's quality level by name; none: the game manager's.
        std::function<void(const std::string&)> setQuality;
    };

    // The online flow above the menu; a missing callback does nothing.
    struct OnlineFlow {
        // Fills the lobby keys and shows the online selection, forward or backward.
        std::function<void(bool)> openSelection;
        std::function<void()> openCreatePrivate;
        std::function<void()> openJoinPrivate;
        // Shares the create-lobby key.
        std::function<void()> share;
        // The three ways in: create a lobby, join the typed key's lobby, open matchmaking.
        std::function<void()> createWithKey;
        std::function<void()> joinWithKey;
        std::function<void()> matchmake;
        // The typed join key changed: whether it may be joined, and the message for a key that does not fit.
        std::function<std::pair<bool, std::string>(const std::string&)> editJoinKey;
        // The back action on the online waits.
        std::function<void()> back;
    };

    // The gate's delay in seconds of game time.
    static constexpr double delay = 0.2;
    // Seconds of the clear-data countdown.
    static constexpr float clearDataSeconds = 5.0f;
    // The clear-data button's text at rest.
    static constexpr const char* clearDataText = "clear saved data";

    // The panels by name.
    static constexpr const char* MAIN_PANEL = "MainPanel";
    static constexpr const char* CLASSIC_PANEL = "ClassicPanel";
    static constexpr const char* SELECT_BOARD_PANEL = "SelectBoardPanel";
    static constexpr const char* SETUP_BOARD_PANEL = "SetupBoardPanel";
    static constexpr const char* SELECT_ROBOT_PANEL = "SelectRobotPanel";
    static constexpr const char* PUZZLE_PANEL = "PuzzlePanel";
    static constexpr const char* TUTORIALS_PANEL = "TutorialsPanel";
    static constexpr const char* MATCH_LOG_PANEL = "MatchLogPanel";
    static constexpr const char* OPTIONS_PANEL = "OptionsPanel";
    static constexpr const char* ONLINE_SELECTION_PANEL = "OnlineGameSelectionPanel";
    static constexpr const char* CREATE_PRIVATE_PANEL = "CreatePrivateOnlineGamePanel";
    static constexpr const char* JOIN_PRIVATE_PANEL = "JoinPrivateOnlineGamePanel";
    static constexpr const char* CLOUD_LOBBY_PANEL = "CloudGameLobbyPanel";
    static constexpr const char* WAIT_ONLINE_PANEL = "WaitForOnlineGamePanel";
    // The action panel's set.
    static constexpr const char* ACTION_PANEL_SET = "MainMenuActionPanel";

    // Settings of the scene.
    Services services;
    // Where the layouts on offer are created from (the game's registry unless replaced).
    const ClassRegistry<BoardConfig>* layouts = nullptr;
    // The privacy policy's page and the store page.
    std::string privacyPolicyAddress = "https://gearsprint.example/privacy";
    std::string storeAddress = "https://gearsprint.example/store";
    // The templates list items are copied from (the course item, a collection's
    // title, an empty cell of the puzzle grid) and the miniature template.
    std::string courseItemTemplate;
    std::string collectionTitleTemplate;
    std::string placeholderTemplate;
    // The action panel's symbols by name (Options, RateMe, Back).
    std::string optionsSymbol;
    std::string rateMeSymbol;
    std::string backSymbol;

    // Scene references.
    Handle<MainMenuPanels> panels;
    Handle<ActionPanel> actionPanel;
    Handle<GeneralText> versionText;
    // The set-up panel's title, which names the course.
    Handle<GeneralText> setupTitle;
    Handle<Slider> progressBar;
    Handle<GeneralButton> clearDataButton;
    Handle<GeneralButton> displayLogsButton;
    Handle<GeneralButton> puzzleButton;
    Handle<GeneralButton> tutorialButton;
    Handle<UiObjectScaler> puzzleButtonScaler;
    Handle<SceneObject> courseInfoContent;
    Handle<SceneObject> puzzleInfoContent;
    Handle<SceneObject> tutorialContent;
    Handle<SceneObject> matchLogContent;
    Handle<SceneObject> matchLogHeader;
    Handle<SceneObject> matchLogNoSavedData;
    Handle<InputField> playerInputName;
    Handle<Label> playerInputPlacholderText;
    Handle<ToggleGroup> colorSelectionToggleGroup;
    Handle<GeneralButton> startGameButton;
    Handle<GeneralButton> selectRobotButton;
    Handle<GeneralButton> resumeGameButton;
    Handle<GeneralButton> openMultiplayerButton;
    Handle<PlayerNotifierScreen> playerNotifierScreen;
    Handle<PawnCatwalk> pawnCatwalk;
    Handle<MainMenuSliderOption> timeOption;
    Handle<MainMenuSliderOption> playersOption;
    Handle<MainMenuSliderOption> humanPlayersOption;
    Handle<MainMenuSliderOption> aiLevelOption;
    Handle<MainMenuSliderOption> musicVolumeOption;
    Handle<MainMenuSliderOption> soundVolumeOption;
    Handle<MainMenuSliderOption> animationOption;
    Handle<MainMenuSliderOption> doubleTapOption;
    Handle<MainMenuSliderOption> graphicsQualityOption;
    Handle<MainMenuSliderOption> showGameMessagesOption;
    Handle<MainMenuSliderOption> frameRateWarningOption;
    // The online panels: the create panel's key, the join panel's key input,
    // its join button and message, and the update notice with its text.
    OnlineFlow online;
    Handle<GeneralText> onlineGameKeyText;
    Handle<InputField> onlineGameInputKeyText;
    Handle<GeneralButton> joinOnlineButton;
    Handle<GeneralText> joinKeyMessage;
    Handle<SceneObject> promptUpdatePanel;
    Handle<GeneralText> promptUpdateText;
    // The lobby panel and the waiting display, for the online flow.
    Handle<CloudGameLobby> cloudGameLobby;
    Handle<WaitingDisplay> waitForOnlineGameText;

    MainMenu();
    ~MainMenu() override;

    // --- Shell ---

    // Shows a panel with its action-panel layout, forward or backward.
    void ShowPanel(const std::string& name, bool forward);
    // The back action of the current panel (delayed).
    void Back_Callback();
    // Runs `action` after the gate's delay, unless another action is pending (then it is dropped).
    void DelayCallback(std::function<void()> action);
    // True while an action waits in the gate.
    bool DelayedActionPending() const { return waitForDelayedCallback; }
    // The action panel's buttons for "Main", "Back" or "Default".
    void SetupActionPanel(const std::string& layout);

    // The option actions (each stores its slider's position and applies it).
    void TimeOption_Callback();
    void PlayersOption_Callback();
    void HumanPlayersOption_Callback();
    void AiLevelOption_Callback();
    void MusicVolumeOption_Callback();
    void SoundVolumeOption_Callback();
    void AnimationOption_Callback();
    void DoubleTapOption_Callback();
    void GraphicsQualityOption_Callback();
    void GameMessagesOption_Callback();
    void FrameRateWarning_Callback();

    // Buttons.
    void OpenOptionsPanel_Callback();
    void OpenPlayStore_Callback();
    void OpenPrivacyPolicy_Callback();
    void QuitGame_Callback();
    // Starts the clear-data countdown, or aborts the one running.
    void ClearData_Callback();
    bool ClearDataPending() const { return clearDataSoon; }

    // --- Lists ---

    void OpenClassicPanel_Callback(bool forward);
    void OpenNewGamePanel_Callback();
    // A tap on a course: opens it, or goes on to the set-up when it is open already.
    void SelectBoardItem_Callback(CourseInfoItem& item);
    void SetupBoard_Callback();
    void OpenPuzzlePanel_Callback();
    void OpenTutorialsPanel();
    void OpenMatchLogPanel_Callback();
    void SelectPuzzleItem_Callback(CourseInfoItem& item);
    void SelectTutorialItem_Callback(CourseInfoItem& item, int chapterIndex);
    // Scrolls a list content vertically so that item `index` is centred, within its ends.
    static void SetContentPosition(SceneObject& content, float index);

    // --- Player set-up and launches ---

    // Sets up the robot panel for the next person.
    void OpenSelectRobot_Callback();
    // Checks the name of the person on the robot panel.
    void InputPlayerName_Callback();
    // Repaints the showroom when a colour is switched on.
    void PlayerColorSelection_Callback(bool on);
    // Confirms the person on the robot panel.
    void StartGame_Callback();
    void StartClassic(const BoardConfig& layout);
    void StartPuzzle(const BoardConfig& level);
    void StartTutorial(const BoardConfig& tutorial, int chapterIndex);
    // Resumes the saved classic game (delayed).
    void ResumeGame_Callback();

    // --- Online entry points ---

    // Shows the online selection (delayed), forward or backward.
    void OpenOnlineGameSelection_Callback(bool forward);
    // The online panels' buttons (delayed, except the share).
    void OpenCreatePrivateOnlineGame_Callback();
    void OpenJoinPrivateOnlineGame_Callback();
    void ShareOnlineKeyWithFriends_Callback();
    void CreateOnlineWithKey_Callback();
    void JoinOnlineWithKey_Callback();
    void OpenJoinOpenOnlineGame_Callback();
    // The join-key input changed: the join button and the message follow the key.
    void EditJoinOnlineKeyInput_Callback();

    // What the online flow drives: the online button and its text's alpha, the update notice,
    // the keys shown on the create and join panels.
    void SetOnlineButton(bool interactable);
    void SetOnlineButtonAlpha(float alpha);
    void ShowUpdateNotice(const std::string& text);
    void SetOnlineKeys(const std::string& createKey, const std::string& joinKey);
    // Prepares the robot panel for an online player: gray robots, no colour
    // choice (the match's server gives the colours), the stored name, and the
    // start button with `label` running `start`.
    void CloudGameSetup(const std::string& label, std::function<void()> start);
    // The showroom's robot model.
    int ShowroomPawnIndex() const;

    // --- State, for the screens and tests ---

    const Settables& settables() const { return options; }
    Settables& settables() { return options; }
    const CourseCatalogue& catalogue() const { return courses; }
    const std::vector<PlayerSelectionData>& playerSelectionData() const { return selections; }
    CourseInfoItem* selectedCourseItem() const { return selectedItem.Get(); }
    const BoardConfig* selectedBoardConfig() const { return selectedLayout; }
    bool boardSelectInProgress() const { return selectInProgress; }
    // The list items by layout class name (courses, puzzle levels).
    CourseInfoItem* CourseItem(const std::string& className) const;
    CourseInfoItem* PuzzleItem(const std::string& className) const;
    // The name the robot panel would confirm now.
    std::string CurrentPlayerName() const;
    // The colour of every colour toggle, in child order.
    std::vector<uint32_t> ToggleColors() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Delayed(std::function<void()> action);
    Routine ClearDataCountdown(float seconds);
    Routine TransformCourse(Handle<CourseInfoItem> item, bool small);
    Routine UpdatePogressBar();
    // The action-panel layout of a panel.
    static std::string LayoutOf(const std::string& panel);
    void BuildLists();
    void BuildCourseList();
    void BuildPuzzleList();
    void BuildTutorialList();
    void BuildMatchLog();
    void ClearMatchLog();
    // One row of texts.
    void TextRow(float x, float y, const std::vector<std::string>& texts, const std::vector<float>& widths,
                 float rowHeight, const std::vector<TextAnchor>& anchors, int fontSize, float rotation,
                 SceneObject& parent) const;
    void InitOptions();
    void StartAutoplayGame();
    // Sets the start button's state for the name on the panel.
    void CheckPlayerName();
    Toggle* FirstActiveToggle() const;
    // Shows or hides the colour toggles with their caption.
    void ShowColorChoice(bool shown);
    std::vector<Toggle*> ColorToggles() const;
    void PlayClick() const;
    // The human-players option's value (at least 1).
    int HumanPlayers() const;
    void OpenUrl(const std::string& address) const;
    static void SetButtonEnabled(GeneralButton* button, bool enabled);
    // The puzzle levels of a collection as the progress reads them.
    std::vector<CourseCatalogue::PuzzleIdentity> Identities(int collection) const;

    Settables options;
    bool optionsLoaded = false;
    CourseCatalogue courses;
    bool waitForDelayedCallback = false;
    bool clearDataSoon = false;
    RoutineHandle clearDataRoutine;

    std::map<std::string, Handle<CourseInfoItem>> courseInfoItems;
    std::map<std::string, Handle<CourseInfoItem>> puzzleInfoItems;
    Handle<CourseInfoItem> selectedItem;
    const BoardConfig* selectedLayout = nullptr;
    bool selectInProgress = false;
    int transformsRunning = 0;

    std::vector<PlayerSelectionData> selections;
    bool editingLastFrame = false;
};

}  // namespace gs
