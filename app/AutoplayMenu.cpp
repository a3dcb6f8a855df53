/*
 * Starts a classic game with computer players as soon as the menu scene starts. Start switches the
 * autoplay test mode on if needed, draws a course from Courses and passes it to FillClassicGame,
 * which checks the course, builds the seats through ClassicLaunch and writes the result into the
 * application manager's classic record. Only when that succeeds is GameManager asked to load the
 * game.
 */
#include "app/AutoplayMenu.h"

#include <algorithm>
#include <memory>

#include "app/ApplicationManager.h"
#include "app/Changelog.h"
#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/ColorConversion.h"

namespace gs {

namespace {

// The colours of the menu's colour choice, in its order.
constexpr int kColorCount = 8;
uint32_t ChoiceColor(int index) {
    return ColorToPacked(BoardAssets::PlayerColor(index));
}

}  // namespace

const std::vector<std::string>& AutoplayMenu::Courses() {
    static const std::vector<std::string> courses = {"Chess",  "Exchange", "SpinZone", "Maelstrom",
                                                     "Island", "Vault",    "Valley",   "ChopChop"};
    return courses;
}

GameLaunch AutoplayMenu::ClassicLaunch(const std::string& course, int players,
                                       const std::string& playerName) {
    GameLaunch launch;
    launch.mode = GameLaunch::CLASSIC;
    launch.course = course;
    const std::unique_ptr<BoardConfig> layout = CreateLayout(course);
    // An unknown course gives no layout and so no upper limit; the lower limit is 1, for the
    // human. With a MaxPlayers of 8, asking for 0 gives 1 and asking for 12 gives 8.
    const int count = std::max(1, std::min(players, layout ? layout->MaxPlayers() : players));

    // The human's robot is the showroom's first model in the first colour; the
    // computer players share one other model, drawn at random, and the first colour left.
    GameLaunch::Seat human;
    human.name = playerName;
    human.type = Player::Type::MAIN;
    human.model = 0;
    human.color = ChoiceColor(0);
    launch.players.push_back(human);
    std::vector<int> models;
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        if (model != human.model) models.push_back(model);
    // If the human's model is the only one, the list is empty and the computer players get that
    // model too, so no draw is made from an empty range.
    const int aiModel =
        models.empty() ? human.model
                       : models[static_cast<size_t>(Utility::Random(0, static_cast<int>(models.size())))];
    // Counts from 1 because the human has the first seat: a count of 4 adds Ai1, Ai2 and Ai3.
    for (int k = 1; k < count; ++k) {
        GameLaunch::Seat computer;
        computer.name = "Ai" + std::to_string(k);
        computer.type = Player::Type::AI;
        computer.model = aiModel;
        computer.color = ChoiceColor(1 % kColorCount);
        launch.players.push_back(computer);
    }
    // No player clock: nobody sits at the device in this mode.
    launch.playerTimer = false;
    launch.instructionSeconds = -1;
    launch.actionSeconds = -1;
    launch.aiLevel = 0;
    return launch;
}

bool AutoplayMenu::FillClassicGame(const std::string& course, int players, const std::string& playerName) {
    ApplicationManager* manager = ApplicationManager::instance;
    // ClassicLaunch accepts an unknown course, so the name is tested here by building its layout,
    // before any setting or record is changed.
    if (!manager || !CreateLayout(course)) {
        Log::Error("MainMenu: cannot set up a game on \"" + course + "\"");
        return false;
    }
    const GameLaunch launch = ClassicLaunch(course, players, playerName);
    Log::Info("MainMenu: Num of players = " + std::to_string(launch.players.size()));
    GameManager::settings().cloudBased = false;
    manager->FreshClassicGameData() = launch.NewClassicRecord();
    return true;
}

void AutoplayMenu::Start() {
    Log::Info("MainMenu: Opening Main menu ###########################");
    GameManager::settings().maxHandSize = 9;
    if (!GameManager::IsInAutoplayTestMode()) {
        Log::Info("MainMenu: there is no main menu yet; playing in the autoplay test mode");
        // Changes one flag in a copy of the current switches and sets the whole, so the others
        // keep their values.
        GameManager::Switches switches = GameManager::switches();
        switches.autoplayTestMode = true;
        GameManager::SetSwitches(switches);
    }
    Application::runInBackground = true;
    const std::vector<std::string>& courses = Courses();
    const std::string& course =
        courses[static_cast<size_t>(Utility::Random(0, static_cast<int>(courses.size())))];
    Log::Info("MainMenu: Trying to start game " + course + " with auto play test mode");
    if (FillClassicGame(course, 4, "Player")) GameManager::LoadClassic();
    // Comes after the load request and runs also when the game could not be set up; without a
    // Changelog on the object or below it, nothing happens.
    if (Changelog* changelog = Object().GetComponentInChildren<Changelog>()) changelog->Activate();
}

}  // namespace gs
