#pragma once

#include <glm/vec2.hpp>

namespace gs {

class SceneObject;

// The pointer as the overlays of the HUD follow it, read from the current
// event system's last events: the mouse (id -1) or a finger, its screen
// position in pixels from the bottom left, whether it is down; and the screen
// rectangles of interface nodes. A lifted finger reads as up where it was last
// seen. Main thread only.
class ScreenPointer {
public:
    // Whether pointer `id` is down now.
    static bool Down(int id);
    // Where pointer `id` is (or was last seen), in screen pixels.
    static glm::vec2 Position(int id);
    // The drag threshold of the current event system, in pixels.
    static int DragThreshold();
    // The centre of a node's rectangle on the screen, in pixels from the bottom
    // left, through its canvas (screen space, or world space seen by its event camera).
    static glm::vec2 Centre(const SceneObject& node);
    // The node's rectangle on the screen (min x, min y, max x, max y), pixels from the bottom left.
    static bool ScreenBox(const SceneObject& node, glm::vec2& min, glm::vec2& max);
};

}  // namespace gs
