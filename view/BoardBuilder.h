#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gs {

class BoardConfig;
class Scene;
class SceneObject;

// The author's tool of one course scene: builds the board scene object of a
// layout with its frame and roof, puts windows, garage doors, ladders and
// loudspeakers round it ("<layout>_MakeupFrame") and fire extinguishers on its
// walls and hammers and papers on its floor ("<layout>_MakeupBoard"). Every
// draw comes from generators seeded with the component's fields, so the same
// settings always give the same decoration. The course scenes run it when
// they are built; no game code calls it.
class BoardBuilder : public CopyableComponent<BoardBuilder> {
public:
    // Date and time of the last command that built something.
    std::string lastChange;
    // The scene the tool works in; the layout's name when empty.
    std::string sceneName;
    // Class name of the layout to build.
    std::string boardConfigToBuild;
    int32_t N_fireExtinguisher = 4;
    int32_t fireExtinguisherSeed = 0;
    int32_t N_hammers = 4;
    int32_t hammerSeed = 0;
    int32_t N_papers = 4;
    int32_t paperSeed = 0;

    // Builds the board scene object of the layout, lower and upper frame on.
    void BuildBoard();
    // Decorates the surroundings: windows, garage doors, ladders, loudspeakers.
    void MakeupFrame();
    // Decorates the board: fire extinguishers on walls, hammers and papers on plain tiles.
    void MakeupBoard();
    // Makes the tool's scene the active scene.
    void SetActiveScene();
    // The loaded scene named `sceneName`, or the layout's name when that is empty; null when not loaded.
    Scene* GetScene() const;

    // Destroys at once the object called `name`, if there is one.
    static void FindAndDestroy(const std::string& name);
    // A copy of a template at a world pose under `parent`; null (logged) when there is none.
    static SceneObject* InstantiateTransform(const std::string& templateName, const glm::vec3& position,
                                             const glm::quat& rotation, SceneObject& parent);
    // Where the doors of the far edge and of the sides are centred.
    static float HorizontalDoorPosition(const BoardConfig& layout);
    static float VerticalDoorPosition(const BoardConfig& layout);
    // Whether a garage door takes the place of a window at that column of the
    // far edge (boards of 12 columns or more) or that row of the sides (16 rows or more).
    static bool HorizontalDoor(const BoardConfig& layout, const glm::vec3& position);
    static bool VerticalDoor(const BoardConfig& layout, const glm::vec3& position);

private:
    // Stores the current date and time in lastChange.
    void SetLastChange();
    std::unique_ptr<BoardConfig> Layout() const;
};

}  // namespace gs
