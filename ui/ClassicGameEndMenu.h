#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "model/ClassicStats.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/EndMenu.h"

namespace gs {

class BoardConfig;
class CardSymbol;
class GeneralText;
class Player;
class RaycastBlockerUI;
class SceneObject;

// The classic result screen over the board: the course played on a card at
// the top and one flag per listed player in the colour of the player, with
// its placing on the cloth and its name below, the winner first. The flags
// grow in one after another, each with the finish sound (the last place of the
// race its own sound), and each is logged ("ClassicGameEndMenu: place 1
// NAME"), and so is the end of the sequence. A click anywhere leaves for the main menu; while
// observing (an online game that goes on after this device's players have
// finished) a click only hides the screen so the race can be watched on, and
// the screen is shown again, afresh, when the game ends. In the automatic test
// mode it does at once what a click would.
//
// Every showing starts clean: the sequence of an earlier showing is stopped
// and everything it made is removed, whether it had finished or not, and a
// player listed twice gets one flag. Main thread only.
class ClassicGameEndMenu : public CopyableComponent<ClassicGameEndMenu, EndMenu> {
public:
    // A flag's place: its centre (anchored at the screen's bottom centre) and its final scale.
    struct FlagPlace {
        glm::vec2 position{0.0f};
        float scale = 1.0f;
    };
    // Seconds a flag grows.
    static constexpr float flagGrowTime = 0.8f;
    // The width of a name under a flag, before the flag's scale: three flags
    // side by side keep their names apart.
    static constexpr float nameWidth = 64.0f;
    // The smallest font size a long name is set in.
    static constexpr int minimumNameSize = 6;
    // Where the course card hangs from the top.
    static constexpr float courseCardTop = -50.0f;

    Handle<RaycastBlockerUI> raycastBlocker;
    // Where the course card goes.
    Handle<SceneObject> boardInfoParent;
    // Where the flags go (the screen itself when empty).
    Handle<SceneObject> flagParent;
    // The line under the flags that says what a click does.
    Handle<GeneralText> hint;
    std::array<Handle<CardSymbol>, 3> starsOnText;
    // What the running or last showing made: the course card, the flags and their labels.
    std::vector<Handle<SceneObject>> artifacts;

    ClassicGameEndMenu() = default;
    // A copy takes the wiring, not a showing.
    ClassicGameEndMenu(const ClassicGameEndMenu& other);

    // The places of n flags, the first for the winner; none for no player or more than six.
    static std::vector<FlagPlace> FlagPlaces(size_t n);

    // Shows the result of the players, each with its course entry at the same
    // index (its placing and the race's size); with `observe` a click hides the screen.
    void Activate(const std::vector<Player*>& players, const std::vector<ClassicStats::CourseEntry>& entries,
                  bool observe);
    // True while the flags are still coming in.
    bool SequenceRunning() const { return sequence.IsRunning(); }

    void RemapReferences(const CloneMap& map) override;

protected:
    // Greys the stars; no preload of the main menu.
    void Awake() override;

private:
    struct Pair {
        const Player* player;
        ClassicStats::CourseEntry entry;
    };
    Routine ResultSequence(std::vector<Pair> pairs, std::string course);
    Routine ShowFlag(Pair pair, FlagPlace place);
    // The course card for the layout, or null.
    SceneObject* CourseCard(const BoardConfig& layout);
    void ClearArtifacts();

    RoutineHandle sequence;
};

}  // namespace gs
