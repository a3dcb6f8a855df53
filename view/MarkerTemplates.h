#pragma once

namespace gs {

class SceneObject;
class SceneRuntime;

// Registers the marker templates of the registry's markers group, drawn from
// MarkerAssets' pictures, and the world-space marker canvas they lie on. A
// marker template is a Marker (a BoostMarker for the boosts) whose first child
// "Face" holds its picture, with an outline that is off until a player's
// colour asks for it; sizes are in world units (the canvas's scale is 1, one
// unit a tile). A template's own turn is its heading. The robot's markers turn
// with the robot: their face is turned back by a quarter, so that at a
// robot's heading their pictures point the way the robot looks; its card plate
// and power sign hover over it; the plate's face is drawn in units of 0.5 / 3.75,
// so that a card's icon (a 100-unit box) at the move marker's size 0.03 fills
// most of it. The boost's name label is turned so that it
// reads from the near side for a boost pointing forward, and lies on the
// tile's far part, where the robot waiting behind the boost does not hide it.
//
// The canvas lies just above the tiles, face up, and draws before the other
// transparent things (sorting order -2; the robots' own copies -1, over it).
class MarkerTemplates {
public:
    // How high over the tiles the canvas lies.
    static constexpr float CANVAS_HEIGHT = 0.012f;
    // The sorting orders of the board's canvas and of the robots'.
    static constexpr int BOARD_SORTING_ORDER = -2;
    static constexpr int ROBOT_SORTING_ORDER = -1;
    // The name label of a boost marker.
    static constexpr const char* BOOST_NAME = "Name";

    // Registers every marker template and the canvas, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
    // Makes the scene's main camera, when there is one, the world camera of the canvas on `canvas`.
    static void UseMainCamera(SceneObject& canvas);
};

}  // namespace gs
