/*
 * Walks a real main menu through its screens by calling the menu's own callbacks, and saves a
 * picture of each. Before the menu is built, sample records, layouts and chapters are handed to
 * the game manager and the catalogue, and the data folder is pointed at a temporary one. A manual
 * clock at 60 frames a second lets panel movements finish without waiting in real time. The
 * screens form one continuous session: each entry starts from the panel the previous one left
 * open, so entries can't be reordered or dropped on their own. After the last picture the shared
 * pointers, the catalogue's guided layouts and the data folder are reset.
 */
#include "tools/snapshot/MenuSheet.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameManager.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats2.h"
#include "model/TutorialGameData.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/InputField.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/CloudGameLobby.h"
#include "ui/PawnCatwalk.h"
#include "ui/WaitingDisplay.h"
#include "ui/menu/CourseCatalogue.h"
#include "ui/menu/CourseInfoItem.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MainMenuScene.h"
#include "ui/menu/MainMenuSliderOption.h"
#include "widgets/GeneralText.h"

namespace gs {
namespace {

// Derives believable figures from the place and the number of rounds, so that the rows of the
// match log differ. Third place after 14 rounds gives no kills, 2 deaths, 138 of time used, 9
// damage taken and 126 tiles; only a first place gets kills.
ClassicStats::CourseEntry Entry(const char* course, int place, int rounds, int players) {
    ClassicStats::CourseEntry entry;
    entry.name = course;
    entry.placement = place;
    entry.rounds = rounds;
    entry.nPlayers = players;
    entry.kills = place == 1 ? 2 : 0;
    entry.deaths = place - 1;
    entry.timeUsed = 40 + 7 * rounds;
    entry.damageTaken = 3 * place;
    entry.damageGiven = 4;
    entry.traversedTiles = 9 * rounds;
    entry.timeSetting = 30;
    entry.aiLevel = place % 2;
    return entry;
}

// A stand-in puzzle level or tutorial board: a layout with a name and a line
// of text, for the look of the lists until the real ones exist.
class Sample : public BoardConfig {
public:
    Sample(std::string className, std::string info, std::string name)
        : BoardConfig(std::move(className), std::move(info), -1, -1, std::move(name)) {}
};

}  // namespace

int RenderMenuSheet(const std::string& out, int width, int height) {
    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;
    // The process id in the name keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gs-menu-sheet-" + std::to_string(::getpid()));
    // Leftovers of an earlier run with the same process id would otherwise show up as saved
    // records.
    std::filesystem::remove_all(folder);
    DataFolder::SetPath(folder);

    // The records the game manager would hold: a match log of a few games.
    ClassicStats stats;
    stats.courses = {Entry("Chess", 1, 9, 4), Entry("Maelstrom", 3, 14, 4), Entry("Vault", 2, 11, 6),
                     Entry("Island", 4, 16, 4)};
    ClassicGameData classic;
    PuzzleGameData puzzle;
    TutorialGameData tutorial;
    // The manager is given the addresses of these locals, so they have to outlive the menu that
    // reads them.
    GameManager::SetClassicStats(&stats);
    GameManager::SetClassicGameData(&classic);
    GameManager::SetPuzzleGameData(&puzzle);
    GameManager::SetTutorialGameData(&tutorial);

    // The courses, and sample puzzle levels and tutorial chapters drawn where the real ones will be.
    ClassRegistry<BoardConfig> layouts;
    // The name is captured by value because the factory runs later, when the loop variable is
    // gone.
    for (const std::string& name : CourseCatalogue::CourseNames())
        layouts.Add(name, [name] { return CreateLayout(name); });
    // Levels count from 1, with 18 in the first collection and 7 in the second.
    for (int collection = 0; collection < 2; ++collection)
        for (int level = 1; level <= (collection == 0 ? 18 : 7); ++level) {
            const std::string name = CourseCatalogue::PuzzleClassName(collection, level);
            layouts.Add(name, [name, level] {
                return std::unique_ptr<BoardConfig>(
                    std::make_unique<Sample>(name, "", "Level " + std::to_string(level)));
            });
        }
    layouts.Add(CourseCatalogue::TUTORIAL, [] {
        return std::unique_ptr<BoardConfig>(std::make_unique<Sample>(CourseCatalogue::TUTORIAL, "", ""));
    });
    CourseCatalogue::GuidedLayouts guided;
    // The same three chapters are returned whatever layout is asked about.
    guided.tutorialChapters = [](const BoardConfig&) {
        return std::vector<CourseCatalogue::Chapter>{{"Chapter 1: Moving", "Cards move your robot"},
                                                     {"Chapter 2: The board", "Belts, gears and pits"},
                                                     {"Chapter 3: Checkpoints", "Touch them in order"}};
    };
    CourseCatalogue::InstallGuidedLayouts(guided);
    PuzzleStats2 puzzles;
    // Levels 1, 2 and 3 of the first collection get 3, 2 and 1 stars. The other levels have no
    // entry, so the list shows solved and unsolved levels together.
    for (int level = 1; level <= 3; ++level) {
        PuzzleStats2::LevelEntry entry;
        entry.collection = 0;
        entry.levelIndex = level;
        entry.stars = 4 - level;
        puzzles.levelEntries.push_back(entry);
    }
    GameManager::SetPuzzleStats2(&puzzles);

    ManualClock frameClock(1.0 / 60.0);
    ScopedClock scopedClock(frameClock);
    int exitCode = 0;
    {
        // The block ends the runtime, and the menu with it, before the records are taken away and
        // the data folder is deleted.
        SceneRuntime runtime;
        Canvas::SetScreenSize({float(width), float(height)});
        MainMenu* menu = nullptr;
        // The builder runs inside LoadScene and hands the menu out through the captured pointer,
        // which is why the pointer is checked right after loading.
        runtime.RegisterScene("MainMenu", [&](Scene&) {
            menu = &MainMenuScene::Build(runtime, {});
            menu->layouts = &layouts;
        });
        if (!runtime.LoadScene("MainMenu") || !menu) return 1;
        runtime.Run(2);
        SceneRenderer scene(runtime);
        // The menu's canvases are still to be drawn over the scene, so the frame must not be
        // presented once the backdrop is done.
        scene.presentAfterFrame = false;
        Renderer renderer;
        UiRenderer ui;
        // Adding 0.5 rounds to the nearest whole frame: 0.5 s is 30 frames and 1.5 s is 90.
        const auto settle = [&](double seconds) { runtime.Run(int(seconds * 60.0 + 0.5)); };

        const std::vector<std::pair<std::string, std::function<void()>>> screens = {
            {"main", [&] { settle(1.0); }},
            {"classic",
             [&] {
                 menu->OpenClassicPanel_Callback(true);
                 settle(1.0);
             }},
            {"courses",
             [&] {
                 menu->OpenNewGamePanel_Callback();
                 settle(1.0);
             }},
            {"course-open",
             [&] {
                 // Without this item the picture just repeats the closed course list.
                 if (CourseInfoItem* item = menu->CourseItem("Maelstrom"))
                     menu->SelectBoardItem_Callback(*item);
                 settle(1.0);
             }},
            {"setup",
             [&] {
                 menu->SetupBoard_Callback();
                 settle(1.0);
             }},
            {"robot",
             [&] {
                 menu->OpenSelectRobot_Callback();
                 settle(0.5);
                 // The showroom is turned only after the panel has had half a second to open; the
                 // second wait lets the turn finish.
                 if (PawnCatwalk* showroom = menu->pawnCatwalk.Get()) showroom->RotateRight();
                 settle(1.0);
             }},
            {"robot-second",
             [&] {
                 menu->Back_Callback();
                 settle(0.5);
                 // Two people have to be set before the robot panel opens, since the start call
                 // below then leads on to the second person's choice instead of launching the
                 // game.
                 if (MainMenuSliderOption* humans = menu->humanPlayersOption.Get()) humans->SetValue(2);
                 if (InputField* input = menu->playerInputName.Get()) input->SetText("Anna");
                 menu->OpenSelectRobot_Callback();
                 settle(0.5);
                 menu->StartGame_Callback();
                 settle(1.0);
             }},
            {"puzzles",
             [&] {
                 // The panels opened so far are left one at a time, back to the first panel, with
                 // time for each change to finish before the next call.
                 menu->Back_Callback();
                 settle(1.5);
                 menu->Back_Callback();
                 settle(1.5);
                 menu->Back_Callback();
                 settle(1.5);
                 menu->Back_Callback();
                 settle(1.5);
                 menu->Back_Callback();
                 settle(1.5);
                 menu->OpenPuzzlePanel_Callback();
                 settle(1.0);
             }},
            {"tutorial",
             [&] {
                 menu->Back_Callback();
                 settle(1.5);
                 menu->OpenTutorialsPanel();
                 settle(1.0);
             }},
            {"matchlog",
             [&] {
                 menu->Back_Callback();
                 settle(1.5);
                 // The match log is reached through the classic panel, so that one is opened first
                 // and given time to settle.
                 menu->OpenClassicPanel_Callback(true);
                 settle(1.5);
                 menu->OpenMatchLogPanel_Callback();
                 settle(1.0);
             }},
            {"online",
             [&] {
                 menu->Back_Callback();
                 settle(1.5);
                 menu->OpenOnlineGameSelection_Callback(true);
                 settle(1.0);
             }},
            {"online-create",
             [&] {
                 // The keys are set before the panel that shows them is opened.
                 menu->SetOnlineKeys("3f2b9c1e-7a44-4d0b-9e61-2c8f5a7d0b13", "");
                 menu->OpenCreatePrivateOnlineGame_Callback();
                 settle(1.0);
             }},
            {"online-join",
             [&] {
                 menu->Back_Callback();
                 settle(1.5);
                 menu->OpenJoinPrivateOnlineGame_Callback();
                 settle(1.0);
                 if (InputField* key = menu->onlineGameInputKeyText.Get()) key->SetText("3f2b9c1e-7a44");
                 // The message is written straight into the text field, so the picture needs no
                 // join attempt that fails.
                 if (GeneralText* message = menu->joinKeyMessage.Get())
                     message->SetText("A game key has only letters, digits, '-' and '_'");
                 settle(0.5);
             }},
            {"online-lobby",
             [&] {
                 if (CloudGameLobby* lobby = menu->cloudGameLobby.Get()) {
                     // The lobby takes its names from this function. It is set before Activate, so
                     // the list is there from the start.
                     lobby->lobbyPlayers = [] { return std::vector<std::string>{"Anna", "Bert", "Cleo"}; };
                     lobby->Activate("3f2b9c1e-7a44-4d0b-9e61-2c8f5a7d0b13", true, [](int) {});
                 }
                 // The panel is shown directly, without the callbacks that a game service would
                 // answer.
                 menu->ShowPanel(MainMenu::CLOUD_LOBBY_PANEL, true);
                 settle(1.0);
             }},
            {"online-wait",
             [&] {
                 // The lobby is closed before its panel is left, just as the waiting display is
                 // stopped before the robot panel below.
                 if (CloudGameLobby* lobby = menu->cloudGameLobby.Get()) lobby->Close();
                 menu->ShowPanel(MainMenu::WAIT_ONLINE_PANEL, true);
                 if (WaitingDisplay* waiting = menu->waitForOnlineGameText.Get()) {
                     waiting->StartDisplay("Waiting for players");
                     // A fixed text in place of a running count keeps the picture the same on
                     // every run.
                     waiting->SetText("117");
                 }
                 settle(1.0);
             }},
            {"online-robot",
             [&] {
                 if (WaitingDisplay* waiting = menu->waitForOnlineGameText.Get()) waiting->StopDisplay();
                 menu->CloudGameSetup("game lobby", [] {});
                 menu->ShowPanel(MainMenu::SELECT_ROBOT_PANEL, true);
                 settle(1.0);
             }},
            {"options",
             [&] {
                 // Returns to a panel of the ordinary menu after the online ones, which were
                 // opened directly and have no trail of Back calls to undo.
                 menu->ShowPanel(MainMenu::CLASSIC_PANEL, false);
                 settle(1.0);
                 menu->OpenOptionsPanel_Callback();
                 settle(1.0);
             }},
            {"clear-data",
             [&] {
                 menu->ClearData_Callback();
                 settle(1.0);
             }},
            {"loading",
             [&] {
                 menu->ClearData_Callback();
                 settle(1.5);
                 menu->Back_Callback();
                 settle(1.5);
                 // The progress is set before the launch, so the loading bar has a value to show
                 // part of the way along.
                 GameManager::SetAsyncLoadProgress(0.4f);
                 if (const BoardConfig* chess = menu->catalogue().Course("Chess")) menu->StartClassic(*chess);
                 settle(0.5);
             }},
        };

        for (const auto& [name, enter] : screens) {
            enter();
            // The backdrop goes first and the canvases over it; the pixels are read only once both
            // are drawn.
            scene.RenderFrame();
            ui.DrawScreenCanvases(runtime, renderer);
            const Image image = ScreenCapture::ReadScreen();
            if (!GraphicsContext::CheckErrors("snapshot")) {
                // A graphics error ends the session, as later pictures would come from the same
                // context. A file that can't be written only marks the exit code, and the
                // remaining screens are still drawn.
                exitCode = 1;
                break;
            }
            if (!ScreenCapture::WritePng(out + "-" + name + ".png", image)) exitCode = 1;
            std::printf("snapshot: menu %s %dx%d\n", name.c_str(), width, height);
        }
    }
    // The catalogue and the manager are shared by the whole process, so they must not keep hold of
    // the samples after this function returns.
    CourseCatalogue::InstallGuidedLayouts({});
    GameManager::SetPuzzleStats2(nullptr);
    GameManager::SetClassicStats(nullptr);
    GameManager::SetClassicGameData(nullptr);
    GameManager::SetPuzzleGameData(nullptr);
    GameManager::SetTutorialGameData(nullptr);
    DataFolder::ResetPath();
    // Deleted only after the path has been reset, so nothing is still directed to the folder.
    std::filesystem::remove_all(folder);
    return exitCode;
}

}  // namespace gs
