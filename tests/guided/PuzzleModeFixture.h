#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guided/PuzzlePlayManager.h"
#include "model/GameLaunch.h"
#include "model/GameScope.h"
#include "model/PuzzleStats2.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/guided/GuidedTestSupport.h"
#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessScreens.h"

namespace gs::test {

// A person at the puzzle screen who plays a script: at each guided
// programming step it lays the cards named for the next round (taken from
// the hand by kind) and presses Execute; it taps the screen at once when an
// explanation asks for it. It notes what the mode showed it.
class ScriptedPerson : public HeadlessScreens, public HeadlessGuideScreen {
public:
    // This object in every role.
    RoundScreens Screens();

    // --- What the person does ---
    // The cards of the rounds to come, each used by one programming step; with
    // none left it executes without laying a card.
    std::deque<std::vector<std::string>> rounds;
    // Where the pop-ups go; none shows none.
    SceneObject* popUpLayer = nullptr;
    // While set, a programming step waits (the person thinks), and so does a tap on the screen.
    bool hold = false;
    bool holdPress = false;

    // --- What the mode showed ---
    int programmingSteps = 0;
    int screenPresses = 0;
    int aborts = 0;
    // The hand of each programming step, as card kinds in hand order.
    std::vector<std::vector<std::string>> hands;
    std::vector<PuzzleLabels> labels;
    std::vector<int> damageShown;
    struct EndMenu {
        int stars = 0;
        Action next;
        Action restart;
    };
    std::vector<EndMenu> endMenus;
    struct Controller {
        Action previous, next, restart;
    };
    std::vector<Controller> controllers;
    // The robots whose entries the player information holds.
    std::multiset<std::string> playerInfo;
    // The cards in the register slots.
    std::vector<Instruction*> slots;

    Routine WaitForPlayerCardSelection_Demo(const Player& player, bool fastPlay) override;
    Routine WaitForScreenPress() override;
    void Abort() override;
    TextPopUp* DisplayTextPopUpMessage() override;
    void RemovePlayerInfo(const Pawn& pawn) override;
    void ShowPuzzleLevel(const PuzzleLabels& shown) override { labels.push_back(shown); }
    void ShowPuzzleDamage(int damage) override { damageShown.push_back(damage); }
    void ActivatePuzzleLevelController(Action previous, Action next, Action restart) override;
    void DisplayPuzzleEndMenu(int stars, Action next, Action restart) override;
    void SetupPlayerInfo(const Pawn& pawn, int selfieIndex) override;
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override { slots = instructions; }
    std::vector<Instruction*> GetCardsInRegister() const override { return slots; }
};

// The puzzle mode in a play scene of its own on a manual clock, played by a
// scripted person, with the saved results in a data folder of the test's own.
class PuzzleModeFixture {
public:
    static constexpr double FRAME = 1.0 / 16.0;

    // The collection's levels in order; the game starts on `level` (a class name).
    PuzzleModeFixture(int collection, const std::string& level,
                      Settings::AnimationSpeed speed = Settings::AnimationSpeed::OFF);
    ~PuzzleModeFixture();

    // Loads the game.
    void Start();
    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 20000);
    // Runs until the end screen has been shown `count` times.
    bool RunUntilWins(size_t count, int limit = 20000);

    // The robots on the board (every list) and the robot models in the scene.
    int RobotsOnBoard() const;
    int RobotModels() const;
    // The annotations in the scene and the tiles showing a navigation marker.
    int Annotations() const;
    int HighlightedTiles() const;

    std::filesystem::path folder;
    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    LimitsGuard limits;
    PuzzleStats2 stats;
    std::unique_ptr<GameScope> scope;
    SceneRuntime runtime;
    ScriptedPerson person;
    PuzzlePlayManager* manager = nullptr;
};

}  // namespace gs::test
