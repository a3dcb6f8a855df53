#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace gs {

class Board;
class BoardConfig;
class BoardConstruction;
class Material;
class SceneBoardBinding;

// The board behind the main menu: the menu's decor layout built as a logical
// board bound to the 3D board of the menu scene (built when the scene starts,
// once its registries of templates are there), its express belts running.
// Normally its wall lasers show no sights; with the menu's mini game switched
// on, a cardboard box drops onto the near or the far row every 30 frames,
// never within three columns of the side edges.
class PlayMainScene : public Component {
public:
    // The layout's class name.
    std::string boardName = "MainMenuBoard";

    PlayMainScene();
    ~PlayMainScene() override;

    // The logical board, once built.
    const Board* board() const { return mainBoard.get(); }
    // The belt surface that scrolls, once bound.
    const std::shared_ptr<Material>& beltMaterial() const { return sharedBeltRubber2; }
    // Boxes dropped so far by the mini game.
    int BoxesDropped() const { return boxes; }

protected:
    void Start() override;
    void Update() override;

private:
    void DropBox();

    std::unique_ptr<SceneBoardBinding> binding;
    std::unique_ptr<BoardConstruction> boardConstruction;
    std::unique_ptr<BoardConfig> boardConfig;
    std::unique_ptr<Board> mainBoard;
    std::shared_ptr<Material> sharedBeltRubber2;
    int boxes = 0;
};

}  // namespace gs
