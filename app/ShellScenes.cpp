/*
 * Builds in code the scenes around the game: boot, main menu, online launch and the interface over
 * the board, plus the board's camera and lights. Register only stores the builders; each runs when
 * its scene is loaded, creating objects and filling in their links before the components wake. The
 * sound service and the error log come from the boot scene and are reached through static members,
 * while the menu and the online flow call each other through closures that test a handle before
 * use.
 */
#include "app/ShellScenes.h"

#include <utility>

#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayFabMatchmakingService.h"
#include "platform/cloud/CloudServices.h"

#include "app/ApplicationManager.h"
#include "app/AudioManager.h"
#include "app/AudioSourceComponent.h"
#include "app/Changelog.h"
#include "app/ExceptionDisplay.h"
#include "app/FrameRateDisplay.h"
#include "app/GameEndReturn.h"
#include "app/HudBinding.h"
#include "app/InGameWindowsBinding.h"
#include "app/OnlineMenuFlow.h"
#include "app/PlaySceneBuilder.h"
#include "app/PlayScenesEnd.h"
#include "app/SoundLibrary.h"
#include "guided/PuzzleCollections.h"
#include "guided/Tutorial.h"
#include "model/BoardConfig.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/Application.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/CloudGameLobby.h"
#include "ui/GuiTemplates.h"
#include "ui/InGameWindows.h"
#include "ui/OnlinePanels.h"
#include "ui/ScreenTable.h"
#include "ui/WaitingDisplay.h"
#include "ui/WidgetReport.h"
#include "ui/WindowTemplates.h"
#include "ui/hud/HUD.h"
#include "ui/hud/HudTemplates.h"
#include "ui/menu/CourseCatalogue.h"
#include "ui/menu/MainMenuScene.h"
#include "view/Controller.h"
#include "view/CustomInputDevice.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

namespace {

// The widget component T on `object`, bound to its rectangle at once: the
// scene is being built and its components wake only when it is activated.
template <class T = GeneralUiElement>
T& Element(SceneObject& object) {
    // An object that already has a rectangle keeps it, so the element and whatever else uses that
    // rectangle stay in step.
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    T& element = object.AddComponent<T>();
    element.rect = rect;
    return element;
}

// A widget placed by its upper-left corner, in canvas units from the parent's.
template <class T = GeneralUiElement>
T& PlaceAs(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    T& element = Element<T>(parent.AddChild(name));
    element.SetAnchorUpperLeft();
    element.SetSize(w, h);
    // Callers count y downwards and the canvas counts it upwards, hence the sign. The error log's
    // title, placed at 20, 14, gets the position (20, -14): 20 units right of the panel's corner
    // and 14 below it.
    element.SetPosition(x, -y);
    return element;
}

SceneObject& Place(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    return PlaceAs(parent, name, x, y, w, h).Object();
}

// Sets the colour only; a caller whose backdrop must catch the pointer sets raycastTarget on the
// result.
UiImage& Backdrop(SceneObject& object, uint32_t color) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = PackedToColor(color);
    return image;
}

// Leaves the string to the caller. With `rich` false, tags in the string are shown as written,
// which suits log lines holding arbitrary text; titles using <b> need it true.
Label& Text(SceneObject& object, int size, bool rich) {
    Label& label = object.AddComponent<Label>();
    label.settings.fontSize = size;
    label.settings.richText = rich;
    label.settings.color = GeneralColors::offWhite;
    return label;
}

GeneralButton& MakeButton(SceneObject& parent, const std::string& name, const std::string& caption, float x,
                          float y) {
    // The size is fixed at 120 by 40, and the caption below covers the same area so that centring
    // it centres it on the button. A caller that wants another corner changes the anchor
    // afterwards and must then set the position again, as x and y count from the upper left.
    GeneralButton& button = PlaceAs<GeneralButton>(parent, name, x, y, 120, 40);
    SceneObject& object = button.Object();
    UiImage& background = Backdrop(object, GeneralColors::gray);
    // The background is what the pointer hits, so the whole rectangle reacts and not just the
    // caption.
    background.raycastTarget = true;
    Button& control = object.AddComponent<Button>();
    control.targetGraphic = &background;
    SceneObject& textObject = Place(object, "text", 0, 0, 120, 40);
    Label& label = Text(textObject, 20, true);
    label.settings.horizontalAlignment = HorizontalAlignment::CENTER;
    label.settings.verticalAlignment = VerticalAlignment::MIDDLE;
    GeneralRichText& text = textObject.AddComponent<GeneralRichText>();
    text.text = &label;
    button.button = &control;
    button.background = &background;
    button.text = &text;
    button.playClickSound = GeneralButton::ClickSound::UI_CLICK;
    label.text = caption;
    return button;
}

// The overlay of every scene: the error-log panel over everything and the frame rate.
void BuildOverlay(SceneObject& parent, const ShellScenes::Options& options) {
    SceneObject& canvasObject = parent.AddChild("Overlay");
    canvasObject.AddComponent<RectTransform>();
    // The high order puts this canvas in front of those with a lower one, so the error log can
    // cover the menu or the game.
    canvasObject.AddComponent<Canvas>().sortingOrder = 1000;

    SceneObject& rate = Place(canvasObject, "FrameRate", 8, 4, 360, 28);
    Text(rate, 18, false);
    rate.AddComponent<FrameRateDisplay>();

    SceneObject& panel = canvasObject.AddChild("ErrorLog");
    GeneralUiElement& panelElement = Element(panel);
    panelElement.SetAnchorStretch();
    panelElement.SetOffset(40, 40, 40, 40);
    Backdrop(panel, PackRgba(20, 22, 26, 235)).raycastTarget = true;
    SceneObject& title = Place(panel, "Title", 20, 14, 600, 36);
    Text(title, 26, true).text = "<b>Error log</b>";
    SceneObject& lines = panel.AddChild("Lines");
    GeneralUiElement& linesElement = Element(lines);
    linesElement.SetAnchorStretch();
    // The inset of 64 keeps the lines clear of the title, which ends 14 + 36 = 50 units below the
    // panel's top edge.
    linesElement.SetOffset(20, 20, 64, 20);
    Label& text = Text(lines, 16, false);
    // A log longer than the panel is cut off instead of running out over the screen.
    text.settings.overflow = TextOverflow::TRUNCATE;

    GeneralButton& mail = MakeButton(panel, "MailButton", "Mail", 0, 12);
    mail.SetAnchorUpperRight();
    // Replaces the position given to MakeButton. The two buttons sit 280 and 140 units left of the
    // corner, 140 apart; with a width of 120 that leaves a gap of 20 between them.
    mail.SetPosition(-280, -12);
    GeneralButton& close = MakeButton(panel, "CloseButton", "Close", 0, 12);
    close.SetAnchorUpperRight();
    close.SetPosition(-140, -12);

    // The controls on the screen, for the end-to-end tests of a development release.
    canvasObject.AddComponent<WidgetReport>();

    ExceptionDisplay& display = canvasObject.AddComponent<ExceptionDisplay>();
    display.displayText = &text;
    display.background = &panel;
    display.mailButton = &mail;
    display.closeButton = &close;
    // An empty option keeps the address the component already has.
    if (!options.supportAddress.empty()) display.supportAddress = options.supportAddress;
}

void BuildOnline(Scene& scene, const CloudServices* services);

void BuildBoot(Scene& scene, const ShellScenes::Options& options) {
    SceneObject& manager = scene.CreateObject("GameManager");
    ApplicationManager& application = manager.AddComponent<ApplicationManager>();
    // Set while the scene is still being built, so the values are in place when the manager wakes.
    application.switches = options.switches;
    application.firstGame = options.firstGame;

    SceneObject& audio = scene.CreateObject("AudioManager");
    AudioSourceComponent& ui = audio.AddChild("ui").AddComponent<AudioSourceComponent>();
    AudioSourceComponent& music = audio.AddChild("music").AddComponent<AudioSourceComponent>();
    AudioManager& service = audio.AddComponent<AudioManager>();
    // The device and the sound library are tested separately, since a run may have either one
    // without the other. The sources and the service are created and linked in every case; without
    // a device they just get no mixer or output group.
    if (options.audio) {
        ui.Source().SetOutput(options.audio->Mixer().FindGroup(SoundLibrary::soundGroup));
        music.Source().SetOutput(options.audio->Mixer().FindGroup(SoundLibrary::musicGroup));
        service.audioMixer = &options.audio->Mixer();
    }
    music.Source().SetLoop(true);
    if (options.sounds) {
        music.Source().SetClip(options.sounds->Music());
        service.audioClips = AudioManager::AudioClips::FromLibrary(*options.sounds);
    }
    service.uiAudioSource = &ui;
    service.musicAudioSource = &music;

    // The event system, the pointer and the overlay stay with the game manager, which survives every load.
    manager.AddChild("EventSystem").AddComponent<EventSystem>();
    manager.AddChild("Pointer").AddComponent<CustomInputDevice>();
    BuildOverlay(manager, options);
    BuildOnline(scene, options.cloud);
}

// The online facade and its clients, on the run's services; the facade keeps its object across loads.
void BuildOnline(Scene& scene, const CloudServices* services) {
    SceneObject& object = scene.CreateObject("Online");
    FirebaseManager& firebase = object.AddComponent<FirebaseManager>();
    PlayFabMatchmakingService& matchmaking = object.AddComponent<PlayFabMatchmakingService>();
    PlayFabManager& playFab = object.AddComponent<PlayFabManager>();
    playFab.matchmakingService = Handle<PlayFabMatchmakingService>(&matchmaking);
    MultiplayerManager& online = object.AddComponent<MultiplayerManager>();
    online.firebaseManager = Handle<FirebaseManager>(&firebase);
    online.playFabManager = Handle<PlayFabManager>(&playFab);
    // Without cloud services the components still exist and are linked to one another, but they
    // get no credentials, database or backend. The links are therefore made above this return.
    if (!services) return;
    firebase.user = services->user;
    firebase.pword = services->password;
    firebase.UseDatabase(services->database);
    playFab.UseBackend(services->backend);
}

// The menu's online flow on a canvas of its own with the online panels, and the launcher that drives it.
void BuildOnlineLaunch(Scene& scene, const OnlineLauncher::Options& options) {
    SceneObject& canvas = scene.CreateObject("OnlineMenu");
    GuiTemplates::SetUpCanvas(canvas);
    // Registered ahead of the table, whose screens are built from these templates.
    OnlinePanels::Register(scene.Runtime());
    const ScreenWidgets panels = ScreenTable::Build(canvas, OnlinePanels::Screen());
    OnlinePanels::Connect(panels);
    OnlineMenuFlow& flow = canvas.AddComponent<OnlineMenuFlow>();
    flow.cloudGameLobby = panels.Get<CloudGameLobby>("CloudGameLobby");
    flow.waitForOnlineGameText = panels.Get<WaitingDisplay>("WaitingDisplay");
    Handle<SceneObject> lobbyPanel(panels.Find("CloudGameLobby"));
    // The lobby is the one panel switched here: its own name shows it and any other name hides it.
    // The direction is ignored, and the remaining services of the flow are left unset in this
    // scene.
    flow.services.showPanel = [lobbyPanel](const std::string& panel, bool) {
        if (lobbyPanel) lobbyPanel->SetActive(panel == OnlineMenuFlow::CLOUD_LOBBY_PANEL);
    };
    SceneObject& object = scene.CreateObject("OnlineLaunch");
    OnlineLauncher& launcher = object.AddComponent<OnlineLauncher>();
    launcher.options = options;
    launcher.flow = &flow;
}

// The menu's online flow on the menu's canvas, bound both ways to the menu's online panels; the
// launcher's online times and course hold for its games.
void BindOnlineFlow(MainMenu& menu, const OnlineLauncher::Options& launch) {
    OnlineMenuFlow& flow = menu.Object().AddComponent<OnlineMenuFlow>();
    // The launcher's online times and course hold for the menu's online games too.
    flow.limits = launch.limits;
    // A named course replaces the flow's list with that single entry; an empty name leaves the
    // list alone.
    if (!launch.course.empty()) flow.courses = {launch.course};
    flow.cloudGameLobby = menu.cloudGameLobby;
    flow.waitForOnlineGameText = menu.waitForOnlineGameText;
    // Stops typing at the longest key the multiplayer manager takes. The menu may lack this field,
    // so it is tested first.
    if (InputField* key = menu.onlineGameInputKeyText.Get())
        key->characterLimit = int(MultiplayerManager::maxLobbyKeyLength);
    // The closures below are stored in both components, so each could outlive the other while a
    // scene is being torn down. They hold handles and test them at each call; a call whose target
    // has gone does nothing or gives a neutral value.
    Handle<MainMenu> m(menu);
    Handle<OnlineMenuFlow> f(flow);
    OnlineMenuFlow::Services& services = flow.services;
    services.showPanel = [m, f](const std::string& panel, bool forward) {
        if (!m || !f) return;
        // The keys are handed over before the panel is shown, so it opens with the flow's present
        // ones and not those of an earlier visit.
        m->SetOnlineKeys(f->onlineGameKeyText, f->onlineGameInputKeyText);
        m->ShowPanel(panel, forward);
    };
    services.back = [m] {
        if (m) m->Back_Callback();
    };
    services.setOnlineButton = [m](bool on) {
        if (m) m->SetOnlineButton(on);
    };
    services.setOnlineButtonAlpha = [m](float alpha) {
        if (m) m->SetOnlineButtonAlpha(alpha);
    };
    services.showUpdateNotice = [m](const std::string& text) {
        if (m) m->ShowUpdateNotice(text);
    };
    services.setupRobotPanel = [m](const std::string& label, std::function<void()> start) {
        if (m) m->CloudGameSetup(label, std::move(start));
    };
    // These three are read when the flow asks, so a change made in the menu just before counts.
    // With the menu gone they give an empty name, pawn 0 and level 0.
    services.playerName = [m] { return m ? m->CurrentPlayerName() : std::string(); };
    services.pawnIndex = [m] { return m ? m->ShowroomPawnIndex() : 0; };
    services.aiLevel = [m] { return m ? m->settables().aiLevelValue : 0; };
    services.share = [](const std::string& subject, const std::string& text) {
        Application::Share(subject, text);
    };

    // The opposite direction: the menu's buttons and its key field call into the flow.
    MainMenu::OnlineFlow& online = menu.online;
    online.openSelection = [f](bool forward) {
        if (f) f->OpenOnlineGameSelection_Callback(forward);
    };
    online.openCreatePrivate = [f] {
        if (f) f->OpenCreatePrivateOnlineGame_Callback();
    };
    online.openJoinPrivate = [f] {
        if (f) f->OpenJoinPrivateOnlineGame_Callback();
    };
    online.share = [f] {
        if (f) f->ShareOnlineKeyWithFriends_Callback();
    };
    online.createWithKey = [f] {
        if (f) f->CreateOnlineWithKey_Callback();
    };
    online.joinWithKey = [f] {
        if (f) f->JoinOnlineWithKey_Callback();
    };
    online.matchmake = [f] {
        if (f) f->OpenJoinOpenOnlineGame_Callback();
    };
    online.editJoinKey = [f](const std::string& key) -> std::pair<bool, std::string> {
        // The first value tells whether the key can be joined, the second is the text to show.
        // Without a flow no key is joinable.
        if (!f) return {false, {}};
        const OnlineMenuFlow::JoinKeyState state = f->EditJoinOnlineKeyInput_Callback(key);
        return {state.joinable, state.message};
    };
    online.back = [m, f] {
        // The flow gets the first chance to step back within its own panels. Only when it reports
        // false, or has gone, does the menu return to the classic panel, shown as a backward move.
        if (f && f->Back()) return;
        if (m) m->ShowPanel(MainMenu::CLASSIC_PANEL, false);
    };
}

// The main menu with the sound service, the error log and the changelog of the shell.
void BuildMainMenu(Scene& scene, const ShellScenes::Options& options) {
    MainMenuScene::Options menu;
    menu.backdrop = options.menuBackdrop;
    menu.privacyPolicyAddress = options.privacyPolicyAddress;
    MainMenu::Services& services = menu.services;
    services.setActiveMusic = AudioManager::SetActiveMusic;
    services.setActiveSound = AudioManager::SetActiveSound;
    services.setMusicVolume = AudioManager::SetMusicVolume;
    services.setSoundVolume = AudioManager::SetSoundVolume;
    services.playClick = AudioManager::PlayUiClick;
    services.playBack = AudioManager::PlayUiBack;
    services.playExpand = AudioManager::PlayUiExpand;
    services.playSwitch = AudioManager::PlayUiSwitch;
    // Only "uiBack" gives the back sound; every other name, a misspelt one included, gives the
    // click. The clips are read at each call and not when the menu is built, so the closure
    // follows a later change of the shared set.
    services.clip = [](const std::string& name) {
        return name == "uiBack" ? AudioManager::clips.uiBack : AudioManager::clips.uiClick;
    };
    services.displayLogs = [] {
        // The display belongs to the boot scene's overlay, so a menu built without that scene has
        // none and the command does nothing.
        if (ExceptionDisplay::instance) ExceptionDisplay::instance->DisplayLogs();
    };
    MainMenu& built = MainMenuScene::Build(scene.Runtime(), menu);
    // The changelog is a child of the menu's object and can only be made once the menu exists. Its
    // service is therefore set on the built menu, as the options have already been used by then.
    Handle<Changelog> changelog(ShellScenes::BuildChangelog(built.Object()));
    built.services.activateChangelog = [changelog] {
        if (changelog) changelog->Activate();
    };
    BindOnlineFlow(built, options.online);
}

// The game's camera and lights in the shared board scene.
void BuildBoardView(SceneRuntime& runtime) {
    // Runs as the shared board's extra step, after the board's templates and registries are built
    // and before the play manager's loader is created.
    CameraComponent& camera = *Controller::BuildRig(runtime).mainCamera;
    // Anything nearer than 0.5 or farther than 300 units from the camera is not drawn, so a larger
    // board or a wider zoom has to stay within that range.
    camera.camera.nearClipPlane = 0.5f;
    camera.camera.farClipPlane = 300.0f;
    camera.camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);

    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    SceneObject& fill = runtime.CreateObject("Fill");
    // Turned 200 - 25 = 175 degrees from the sun about the vertical axis, so it shines from nearly
    // the opposite side and, at a lower intensity, lifts the faces the sun leaves dark.
    fill.SetEulerAngles({35.0f, 200.0f, 0.0f});
    fill.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.35f;
}

}  // namespace

// The in-game interface: the end-of-game return of the test mode, the HUD and
// the windows over the board in front of the HUD's screens. Without the HUD the
// windows get a canvas of their own with the message strips (where the tile
// inspector writes).
void ShellScenes::BuildGui(SceneRuntime& runtime, Scene& scene, bool hud) {
    SceneObject& gui = scene.CreateObject("GUI");
    // The end-of-game return of the test mode.
    gui.AddComponent<GameEndReturn>();
    // Has to sit in this scene, because its destruction along with the scene is the signal that
    // ends the game.
    gui.AddComponent<PlayScenesEnd>();
    GuiTemplates::Register(runtime);
    if (!hud) {
        SceneObject& canvas = scene.CreateObject("Windows");
        GuiTemplates::SetUpCanvas(canvas);
        ScreenTable::Build(
            canvas,
            std::vector<ScreenNode>{
                {"Messages", "", GuiTemplates::GAME_MESSAGES, ScreenAnchor::STRETCH, {}, "", "", ""}});
        // With no HUD to take Escape, the windows handle the back key themselves, hence true; the
        // call at the end of this method passes false so that one key press is not handled twice.
        // No menu actions are given, as they all lead to the HUD.
        ShellScenes::BuildWindows(canvas, gui, true);
        return;
    }
    HudTemplates::Register(runtime);
    SceneObject& canvas = scene.CreateObject("HUD");
    GuiTemplates::SetUpCanvas(canvas);
    HUD& built = HudTemplates::Build(canvas);
    gui.AddComponent<HudBinding>().hud = &built;
    // The windows over the HUD's blocks, in front of its screens; the HUD takes Escape.
    Handle<HUD> shown(&built);
    // Turns a HUD method into an action without arguments. For example,
    // call(&HUD::HelpButton_Callback) gives a function that runs HelpButton_Callback on the HUD
    // when the menu entry is chosen, or does nothing if the HUD has been destroyed by then.
    auto call = [shown](void (HUD::*command)()) {
        return [shown, command] {
            if (shown) ((*shown).*command)();
        };
    };
    InGameMenu::Actions actions;
    actions.help = call(&HUD::HelpButton_Callback);
    actions.replay = call(&HUD::ReplayButton_Callback);
    actions.priority = call(&HUD::PriorityButton_Callback);
    actions.localizePlayer = call(&HUD::LocalizeButton_Callback);
    actions.localizeCheckpoint = call(&HUD::CheckpointButton_Callback);
    ShellScenes::BuildWindows(canvas, gui, false, std::move(actions));
}

void ShellScenes::UseSounds(const SoundLibrary& sounds) {
    AudioManager* service = AudioManager::instance;
    // Gives a running sound service the same clips and music that the boot scene takes from its
    // options. Before the service exists the call has no effect and the sounds are not kept for
    // later.
    if (!service) return;
    AudioManager::SetClips(AudioManager::AudioClips::FromLibrary(sounds));
    if (AudioSourceComponent* music = service->musicAudioSource.Get())
        music->Source().SetClip(sounds.Music());
}

InGameWindows& ShellScenes::BuildWindows(SceneObject& canvas, SceneObject& gui, bool backKey,
                                         InGameMenu::Actions menuActions) {
    SceneRuntime& runtime = canvas.Runtime();
    // BuildGui has registered these templates already, but this method can also be called on its
    // own. The test spares a second registration in the first case and supplies the templates in
    // the second.
    if (!runtime.FindTemplate(GuiTemplates::GAME_MESSAGES)) GuiTemplates::Register(runtime);
    WindowTemplates::Register(runtime);
    InGameWindows& windows = InGameWindows::Build(canvas, gui);
    InGameWindowsBinding& binding = gui.AddComponent<InGameWindowsBinding>();
    binding.windows = Handle<InGameWindows>(&windows);
    binding.backKey = backKey;
    // The actions are moved into the binding, so the parameter must not be read after this.
    binding.menuActions = std::move(menuActions);
    return windows;
}

Changelog& ShellScenes::BuildChangelog(SceneObject& canvas) {
    SceneObject& panel = canvas.AddChild("Changelog");
    Changelog& changelog = Element<Changelog>(panel);
    changelog.SetAnchorCenter();
    changelog.SetSize(760, 400);
    Backdrop(panel, PackRgba(30, 34, 40, 240));
    SceneObject& title = Place(panel, "Title", 24, 16, 600, 36);
    Text(title, 28, true).text = "<b>What is new</b>";
    SceneObject& textObject = panel.AddChild("Text");
    GeneralUiElement& textElement = Element(textObject);
    textElement.SetAnchorStretch();
    textElement.SetOffset(24, 24, 64, 64);
    changelog.text = &Text(textObject, 20, true);
    // The sum of the text's two insets of 64 given above, the part of the panel's height that is
    // not text: 400 - 128 = 272 units remain. Change it together with those insets.
    changelog.heightOffset = 128;
    GeneralButton& close = MakeButton(panel, "CloseButton", "Close", 0, 0);
    close.SetAnchorBottomCenter();
    // The button reaches from 12 to 12 + 40 = 52 units above the bottom edge and so stays inside
    // the 64 kept free below the text.
    close.SetPosition(0, 12);
    // A plain reference is enough here: the button is a child of the changelog's own panel and is
    // destroyed with it.
    close.AddCallback([&changelog] { changelog.Close_Callback(); });
    return changelog;
}

void ShellScenes::Register(SceneRuntime& runtime, const Options& options) {
    // The menu lists the puzzle levels with what the saved results know them by.
    CourseCatalogue::GuidedLayouts guided;
    guided.puzzleIdentity = [](const BoardConfig& layout) -> std::optional<CourseCatalogue::PuzzleIdentity> {
        const std::optional<PuzzleCollections::Identity> identity = PuzzleCollections::IdentityOf(layout);
        // A layout that is in no puzzle collection gets no identity, which tells the catalogue
        // that it is not a puzzle level.
        if (!identity) return std::nullopt;
        return CourseCatalogue::PuzzleIdentity{identity->collection, identity->levelIndex,
                                               identity->levelVersion, identity->guid};
    };
    // And the tutorial's chapters with their names and descriptions.
    guided.tutorialChapters = [](const BoardConfig& layout) {
        std::vector<CourseCatalogue::Chapter> chapters;
        // Any layout other than a tutorial gives an empty list. Null chapters are left out, so a
        // position in this list equals the chapter's index in the tutorial only while none is
        // null.
        if (const Tutorial* tutorial = dynamic_cast<const Tutorial*>(&layout))
            for (const std::unique_ptr<Chapter>& chapter : tutorial->chapters)
                if (chapter) chapters.push_back({chapter->name, chapter->info});
        return chapters;
    };
    CourseCatalogue::InstallGuidedLayouts(std::move(guided));
    // This builder and the next two keep a reference to `options` and read it at each load, so the
    // caller's object must live as long as the scenes can be loaded, and a temporary must not be
    // passed. Values changed in it later take effect at the next load.
    runtime.RegisterScene(bootScene, [&options](Scene& scene) { BuildBoot(scene, options); });
    runtime.RegisterScene(mainMenuScene, [&options](Scene& scene) { BuildMainMenu(scene, options); });
    runtime.RegisterScene(OnlineLauncher::sceneName,
                          [&options](Scene& scene) { BuildOnlineLaunch(scene, options.online); });
    // No maker and no screens are set, so the loader falls back on AddPlayManager and the
    // do-nothing screens; the HUD is bound separately in BuildGui. The local may go out of scope
    // because PlaySceneBuilder::Register copies what it needs.
    PlaySceneBuilder::Options play;
    play.sharedBoardExtras = BuildBoardView;
    PlaySceneBuilder::Register(runtime, play);
    // Registering this name is what makes PlaySceneBuilder load an interface between the shared
    // board and the board scene, since it asks HasScene first. `hud` is copied, so unlike the
    // builders above this one keeps the value it had at registration.
    runtime.RegisterScene(PlaySceneBuilder::GUI, [&runtime, hud = options.hud](Scene& scene) {
        ShellScenes::BuildGui(runtime, scene, hud);
    });
}

}  // namespace gs
