#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardScenes.h"

namespace gs::test {

// A runtime with the board templates and the two registries a play scene holds.
struct BoardViewScene {
    BoardViewScene() { BoardScenes::BuildSharedBoard(runtime); }

    // Every layout: the ten courses and the three decor boards.
    static std::vector<std::string> AllLayoutNames() {
        std::vector<std::string> names = CourseLayoutNames();
        names.insert(names.end(), DecorLayoutNames().begin(), DecorLayoutNames().end());
        return names;
    }

    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
};

// A layout from code grids, rows from the far edge, as the layouts write them.
class SmallLayout : public BoardConfig {
public:
    SmallLayout(CodeGrid tileCodes, CodeGrid vertical, CodeGrid horizontal, std::string name = "SmallLayout")
        : BoardConfig(std::move(name), "", -1.0f, -1, "") {
        tiles = std::move(tileCodes);
        verticalWalls = std::move(vertical);
        horizontalWalls = std::move(horizontal);
    }
};

}  // namespace gs::test
