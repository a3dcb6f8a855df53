#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/RoundScreens.h"

namespace gs {

class PlayManager;
class SceneObject;

// The play scene's partner of the game manager. When it wakes, it activates
// the scene objects kept inactive until then, adds to its object the play
// manager of the mode that the game manager's common record names ("Classic"
// adds ClassicPlayManager, "Puzzle" PuzzlePlayManager, "Tutorial" TutorialPlayManager) and hands it
// the play scene's screens; once every
// play scene is loaded, LoadPlayManager hands the game to that play manager.
// The first loader to wake is the instance; a later one removes its own
// object and adds no play manager, since the round engine keeps one play
// manager per scene.
class PlayManagerLoader : public Component {
public:
    // Adds a mode's play manager to an object; null when the mode has none.
    using Maker = std::function<PlayManager*(SceneObject& object, const std::string& mode)>;

    // The loader of the loaded play scene, or null.
    static PlayManagerLoader* instance();
    // Adds the play manager of one of the game's modes to `object`; null (logged) for another name.
    static PlayManager* AddPlayManager(SceneObject& object, const std::string& mode);
    // Hands the loaded game to the play scene's play manager, which builds or
    // restores the game and starts its round loop. `name` is not used.
    static void LoadPlayManager(const std::string& name);

    // The objects the scene keeps inactive until the loader wakes, activated in order.
    std::vector<Handle<SceneObject>> setTheseActiveAtStart;
    // How the play manager is added; AddPlayManager when empty.
    Maker maker;
    // The screens handed to the play manager (the do-nothing set where empty).
    RoundScreens screens;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace gs
