#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gs {

class Scene;

// The author's tool of the main-menu scene: builds the backdrop board
// ("MainMenuBoard") with its frame and roof.
class BoardMainBuilder : public CopyableComponent<BoardMainBuilder> {
public:
    std::string sceneName;
    std::string boardName;

    // Builds the backdrop board, lower and upper frame on.
    void BuildBoard();
    // The loaded scene named `sceneName`, or null.
    Scene* GetScene() const;
    // Makes that scene the active scene.
    void SetActiveScene();

    static constexpr const char* LAYOUT = "MainMenuBoard";
};

}  // namespace gs
