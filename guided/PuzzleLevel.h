#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/BoardConfig.h"
#include "platform/scene/Routine.h"

namespace gs {

class GuidePlayManager;
class InfoExtension;

// A puzzle level: a board layout with one start tile and one checkpoint, plus
// its script. The level sets its limits when it starts (rounds, hand size and
// start life, star thresholds, whether the round limit shows), its guide runs
// once per round (the intro annotations, each closed by a tap, then the
// level's cards dealt and the person's program executed), and it rates a win
// with one to three stars. Levels are created by their class name
// "C{collection}_Level{number}"; the class name gives the collection and the
// level number, the display name is "Level {number}".
//
// The guide operations go through the guided play manager of the scene when
// the level was made; a level made by the menu only to read its identity has
// none and never runs a guide.
class PuzzleLevel : public BoardConfig {
public:
    // The bound a level sets where it wants none: every score is below it.
    static constexpr int unbounded = 2147483647;

    // One annotation of an intro step: over a tile (with pointer and highlight)
    // or at a board point (decimal tile units; arrow only when `pointer`).
    struct Annotation {
        bool onTile = true;
        float x = 0;
        float z = 0;
        std::string size;
        std::string height;
        std::string text;
        bool pointer = true;
    };
    // The annotations one intro step shows together.
    using IntroStep = std::vector<Annotation>;

    static Annotation OnTile(int x, int z, std::string size, std::string height, std::string text);
    static Annotation AtPoint(float x, float z, std::string size, std::string height, std::string text,
                              bool pointer);

    // Parses the collection and level number from `className` and names the level.
    PuzzleLevel(std::string className, int levelVersion, float fovMax, bool hasGuide);
    ~PuzzleLevel() override;
    PuzzleLevel(const PuzzleLevel&) = delete;
    PuzzleLevel& operator=(const PuzzleLevel&) = delete;

    // "Level {levelIndex}".
    static std::string ConstructName(int levelIndex);
    // A wall grid without walls: rows x columns of "___".
    static CodeGrid NoWalls(int rows, int columns);

    // Sets the level's limits (one call of SetLimits).
    virtual void PuzzleSetup() = 0;
    // The game-wide hand size and start life become `maxHandSize`; then the
    // star thresholds, the round limit and whether it is hidden.
    void SetLimits(int maxRounds, int maxHandSize, int lim3, int lim2, bool hideRounds);
    // One round, hand size and start life 9, the thresholds, the round limit hidden.
    void SetLimits(int lim3, int lim2);

    // The level's script for one round (from 1): with `intro` the intro steps,
    // each closed by a tap; then the cards dealt (round 1) or kept (later
    // rounds), the person's programming and the execution of the program.
    virtual Routine Guide(int round, bool intro);
    // The stars of a win after register `phase` (0-based) of `round` (from 1)
    // with `damage` taken: score = phase + damage + 5 x (round - 1); three
    // stars below the first threshold, two below the second, else one.
    int GetStars(int phase, int round, int damage) const;
    // Removes the level's annotations and tile highlights.
    void Clear();

    // Guide operations.
    // Locks the camera until the person taps anywhere on the screen.
    Routine WaitForUserInteraction();
    // Round 1 deals exactly the named cards, shuffled; a later round deals
    // again the cards left of the hand. Then the person programs with fast
    // play and the program is executed.
    Routine WaitForPlayerCardSelection(int round, std::vector<std::string> newInstructionNames);
    Routine WaitForPlayerCardSelection_Keep();
    Routine WaitForPlayerMove();

    int maxRounds() const { return maxRoundCount; }
    bool hideRounds() const { return roundsHidden; }
    const std::string& guid() const { return identifier; }

    // The guided play manager of the scene it was made in, or null.
    GuidePlayManager* playManager = nullptr;
    // The level's annotations and pop-ups, without caption.
    std::unique_ptr<InfoExtension> infoExtension;
    int collection = 0;
    int levelVersion = 0;
    int levelIndex = 0;
    bool hasGuide = false;
    // Field of view of the level's camera and its upper limit.
    float fovMax = 45.0f;
    // [three-star threshold, two-star threshold].
    std::array<int, 2> starLimits{0, 0};
    // The intro steps, in order, and the names of the cards the level deals.
    std::vector<IntroStep> introSteps;
    std::vector<std::string> cardNames;

protected:
    // The level's fixed identifier, set by its constructor.
    std::string identifier;

private:
    // The guide of the level's intro steps and cards.
    Routine RunGuide(int round, bool intro);
    void ShowStep(const IntroStep& step);

    int maxRoundCount = 0;
    bool roundsHidden = true;
};

}  // namespace gs
