#pragma once

#include <memory>
#include <vector>

#include "guided/Chapter.h"
#include "guided/GuidePlayManager.h"
#include "platform/scene/Routine.h"

namespace gs {

class Equipment;
class Pawn;
class SceneBoardBinding;
class Tutorial;

// The play manager of the tutorial. It binds the tutorial's board to the 3D
// board of its scene, creates the person's player and robot and plays the
// chapters one after another from the chapter picked in the main menu; after
// each chapter the person goes on or plays it again, and past the last
// chapter the game returns to the main menu. While a chapter runs, the
// screen's level buttons go to the previous chapter, the next one or play
// this one again: the chapter's script stops wherever it waits, nothing of it
// stays on the board or the screen, and the chosen chapter starts from its
// own set-up with the person's robot as the tutorial began.
class TutorialPlayManager : public GuidePlayManager {
public:
    TutorialPlayManager();
    ~TutorialPlayManager() override;

    // Sets up the board, the person and the robot, then starts the chapter loop.
    void LoadGame() override;

    // The chapters from `chapterIndex` on, each followed by the next, the
    // previous or the same one as its status says; past the last, the main menu.
    Routine GameLoop(int chapterIndex);
    // Stops the running chapter where it is and plays the chapter `status` leads to.
    void AbortChapter(Chapter::PlayStatus status);

    // The tutorial's layout (the manager's layout), or null.
    Tutorial* tutorial() const;
    // The chapter being played, or null.
    Chapter* chapter() const;

    // The place of the chapter being played.
    int chapterIndex = 0;
    // The running chapter loop.
    RoutineHandle gameLoop;

private:
    // The person's robot on the first free start tile, equipped, shown and in the player information.
    Pawn* CreatePlayerRobot();
    // Takes every robot off the board and brings the person's robot back as the tutorial began.
    void ResetBoard();
    // The previous, next and replay buttons of the chapter being played.
    void SetupChapterController();

    std::unique_ptr<SceneBoardBinding> sceneBinding;
    // The person's equipment at the start of the tutorial.
    std::vector<std::shared_ptr<Equipment>> startEquipment;
};

}  // namespace gs
