#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guided/GuidePlayManager.h"
#include "guided/InfoExtension.h"
#include "model/Vector.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class GuideScreen;
class Instruction;
class TextPopUp;
class TutorialScreen;

// One chapter of the tutorial: a script that places robots on the tutorial's
// board, explains with annotations and pop-ups, plays scripted registers and
// waits for the person, then asks whether to go on to the next chapter or
// play this one again. A chapter is the explanation layer of its own pop-ups,
// whose caption is the chapter's name. The chapter takes the guided play
// manager running when it is made; the main menu's copies, made to list the
// chapters, have none and never run.
//
// The script is StartChapter; Start runs it and the closing question. Stop
// takes down what a chapter shows when its script is abandoned midway.
class Chapter : public InfoExtension {
public:
    // What follows the chapter.
    enum class PlayStatus { NEXT = 0, PREVIOUS = 1, REPLAY = 2 };

    // A chapter with its name (also the pop-ups' caption) and its one-line description.
    Chapter(std::string name, std::string info);
    virtual ~Chapter();

    // Runs the chapter: the script, then the closing pop-up that sets playStatus.
    Routine Start();
    // The chapter's script.
    virtual Routine StartChapter() = 0;

    // Places robot `name` on tile (x, z) facing `orientation` (none: forward); a new name makes a new robot.
    Routine SpawnPawn(std::string name, int x, int z, std::optional<Vector> orientation = {});
    // Shows a pop-up without buttons that stays until RemoveText.
    void DisplayText(const std::string& title, const std::string& text);
    // Destroys the pop-up of DisplayText, if any.
    void RemoveText();
    // Waits until the power-down demonstration button has been pressed.
    Routine WaitForShutdown();
    // The actions of the closing pop-up's two buttons.
    void nextChapterCallback();
    void replayCallback();
    // Points the camera at (x, z + 1.5) with the field of view `fov`.
    void SetCamera(int x, int z, float fov);
    // Points the camera at the board's centre with the field of view 70.
    void ResetCamera();
    // Takes down what the chapter shows and holds: annotations, pop-ups, its
    // text, its scripted cards and flags. The script must already be stopped.
    void Stop();

    // The guided play manager of the tutorial game, or null (the menu's copies).
    GuidePlayManager* playManager = nullptr;
    // The one-line description of the menu's list.
    std::string info;
    PlayStatus playStatus = PlayStatus::NEXT;
    // The button-less pop-up of DisplayText.
    Handle<TextPopUp> permanentText;
    // Raised by the power-down demonstration button.
    bool shutDownPress = false;
    // Scripted cards per robot uid for the next move; emptied by every move.
    GuidePlayManager::InstructionSet instructionSet;

protected:
    // --- What the scripts are written in ---
    // Each takes its texts as plain characters, so that no temporary string is
    // built inside an awaited call.
    // Places a robot and waits one frame.
    Routine Place(const char* robot, int x, int z, Vector orientation);
    // An annotation with pointer over tile (x, z), its tile lit.
    void Annotate(const char* text, int x, int z, glm::vec2 size, float height);
    // A pop-up with one button, waited on.
    Routine PopUp(const char* title, const char* text);
    // One register in which `robot` plays a card of `kind` ("Forward", "LTurn", ...).
    Routine Move(const char* robot, const char* kind, bool shooting);
    // Sets the scripted cards of `robot` for the next Moves.
    void Cards(const char* robot, std::initializer_list<const char*> kinds);
    // `registers` registers of the scripted cards, waited on; the cards are forgotten afterwards.
    Routine Moves(int registers, bool shooting);
    // One register in which only the board acts.
    Routine BoardOnly();
    // The tutorial's part of the screen.
    TutorialScreen& Demo() const;
    // The screen's guided part.
    GuideScreen& Guide() const;

    // Annotation sizes of the scripts.
    const glm::vec2 smallAnnotation{1.5f, 1.0f};
    const glm::vec2 mediumAnnotation{2.0f, 1.5f};
    const glm::vec2 largeAnnotation{2.5f, 2.0f};

private:
    // A new deckless card of the kind, kept until the next run of the chapter.
    Instruction* Card(const char* kind);

    std::vector<std::unique_ptr<Instruction>> cards;
};

}  // namespace gs
