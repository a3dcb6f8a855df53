#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/Instructions.h"
#include "model/Player.h"

namespace gs {

class Component;
class SceneRuntime;
class SceneBoardBinding;

// A round in progress on a course board, for pictures and the render
// benchmark: robots on their start tiles and in the field, the markers of the
// first players (home, next checkpoint, every workshop not visited, some of
// them sharing a square), start boosts with their owners' names, the trail
// and suggested path of the first player's robot, a badly and a lightly
// damaged robot, a powered-down one, and every wall laser's aiming beam. Start
// then sets the round going: the first robot walks a tile with its card plate
// over it, the second fires its laser at a robot ahead, one robot dissolves
// and one materialises.
class RoundScene {
public:
    struct Options {
        std::string layout = "Maelstrom";
        // Players whose markers show (at most six), robots on the board (at most eight).
        int players = 4;
        int robots = 8;
        int seed = 1;
        // The board with its upper frame, roof and pillars.
        bool framed = false;
    };

    // Builds the board and the robots into `runtime`, whose shared board scene
    // content must be there; false (logged) for an unknown layout or a board that cannot be built.
    bool Build(SceneRuntime& runtime, const Options& options);
    // Starts the moves, the shot, the destruction and the materialising.
    void Start();

    const BoardConfig& Layout() const { return *layout; }
    Board& MainBoard() const { return *board; }
    // The robots' corner of the board, where the round's action is.
    glm::vec3 FocusMin() const { return focusMin; }
    glm::vec3 FocusMax() const { return focusMax; }

private:
    Pawn& Robot(int index) const;

    std::unique_ptr<BoardConfig> layout;
    std::unique_ptr<SceneBoardBinding> binding;
    std::unique_ptr<Board> board;
    std::vector<std::unique_ptr<Player>> people;
    Component* director = nullptr;
    glm::vec3 focusMin{0.0f};
    glm::vec3 focusMax{0.0f};
};

}  // namespace gs
