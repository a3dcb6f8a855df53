#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "guided/TutorialPlayManager.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/GameScope.h"
#include "platform/core/Clock.h"
#include "platform/gui/EventSystem.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/guided/PuzzleModeFixture.h"
#include "ui/HeadlessTutorialScreen.h"
#include "ui/TextPopUp.h"

namespace gs::test {

// A person at the tutorial's screen. The pop-ups are real widgets on a
// canvas of 1920 x 1080 pixels, which the person closes with the mouse
// (synthetic pointer frames to the event system, where each button shows);
// the demonstration's start and power-down buttons it presses as soon as they
// are offered; at a programming step it lays the cards named for the round;
// it shoots at the first target it is offered and buys the first item of a
// workshop. It notes what the tutorial showed it.
class TutorialPerson : public ScriptedPerson, public HeadlessTutorialScreen {
public:
    // This object in every role.
    RoundScreens Screens();

    // --- What the person does ---
    // While set, the person reads and presses nothing.
    bool idle = false;
    // The closing pop-ups: replay (true) or go on (false).
    bool replay = false;

    // --- What the tutorial showed ---
    std::vector<std::string> actionSets;
    TutorialScreen::Action shutdown;
    bool startOffered = false;
    int targetChoices = 0;
    std::vector<std::string> shopOffers;
    int damagedLocks = 0;
    bool localizeDisabled = false;

    // TutorialScreen
    void CreateActionPanel_Demo() override;
    void CreateActionPanel_Demo_Start() override;
    void CreateActionPanel_Demo_Shutdown(TutorialScreen::Action callback) override;
    void CreateActionPanel_Demo_Inventory(bool clickable) override;
    void CreateActionPanel_Null() override;
    Routine WaitForStartPress() override;
    void DisplayRegisterDamagedLock(bool status, int numberOfLocks) override;
    void DisableLocalizeButton(bool disabled) override;
    // The choices of the rounds.
    bool CanChoose() const override { return true; }
    void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) override;
    const Weapon* SelectedWeapon(const Pawn& shooter) const override;
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                       int shopIndex) override;
    bool ShoppingInProgress() const override { return false; }
    void ClearTargets(const Pawn& shooter) override;

private:
    const Weapon* aimed = nullptr;
};

// The tutorial mode in its own scene on a manual clock, launched as the main
// menu launches it, played by the person above.
class TutorialFixture {
public:
    static constexpr double FRAME = 1.0 / 16.0;

    explicit TutorialFixture(int chapter = 0, Settings::AnimationSpeed speed = Settings::AnimationSpeed::OFF);
    ~TutorialFixture();

    // Loads the game.
    void Start();
    // One frame: the person acts on what the screen shows, then the game runs.
    void Frame();
    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 20000);

    // The pop-ups on the screen, and the one whose title is shown, if any.
    std::vector<TextPopUp*> PopUps() const;
    // The title of the pop-up on the screen, or none.
    std::optional<std::string> PopUpTitle() const;
    // Clicks a button with the mouse where it shows on the screen.
    void Click(const GeneralButton& button);
    // Number of pop-ups the person closed with a next button.
    int popUpsClosed = 0;
    // The person closes pop-ups while fewer than this have been closed.
    int closeLimit = 1 << 30;
    // The person leaves the closing pop-ups and the power-down button alone.
    bool holdFinal = false;
    bool holdShutdown = false;

    // The robots on the board (every list), the robot models in the scene,
    // the annotations in the scene and the tiles showing a navigation marker.
    int RobotsOnBoard() const;
    int RobotModels() const;
    int Annotations() const;
    int HighlightedTiles() const;
    // The playing robot with the uid, or null.
    Pawn* Robot(const std::string& uid) const;

    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    LimitsGuard limits;
    std::unique_ptr<GameScope> scope;
    SceneRuntime runtime;
    TutorialPerson person;
    SceneObject* canvasObject = nullptr;
    EventSystem* events = nullptr;
    TutorialPlayManager* manager = nullptr;
    // Main-menu loads asked of the application.
    int mainMenuLoads = 0;

private:
    struct Host;
    std::unique_ptr<Host> host;
    GameManager::Host* previousHost = nullptr;
};

}  // namespace gs::test
