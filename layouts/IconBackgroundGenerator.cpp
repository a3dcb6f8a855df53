/*
 * Draws one fixed layout as a miniature under this object and captures the screen to a file. The
 * two are separate calls, and the capture takes whatever the screen shows, so the drawing has to
 * come first.
 */
#include "layouts/IconBackgroundGenerator.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <glm/vec3.hpp>

#include "layouts/IconBackground.h"
#include "layouts/MiniBoard.h"
#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

MiniBoard* IconBackgroundGenerator::GenerateIconBackground() {
    const IconBackground layout;
    // Runs before the template is checked, so a failed call leaves no earlier miniature standing.
    FindAndDestroy(miniboardName);
    const MiniBoard* original = miniBoard.Get();
    if (!original) {
        Log::Error("IconBackgroundGenerator: no miniature template to draw with");
        return nullptr;
    }
    MiniBoard* drawn = Runtime().Instantiate(*original, &Object());
    if (!drawn) {
        Log::Error("IconBackgroundGenerator: the miniature template could not be copied");
        return nullptr;
    }
    drawn->Init(layout);
    // Set after Init because it replaces the fifth scale that Init leaves.
    drawn->Object().SetLocalScale(glm::vec3(0.5f));
    drawn->Object().SetName(miniboardName);
    return drawn;
}

bool IconBackgroundGenerator::Screenshot() {
    const std::optional<std::filesystem::path> path = DataFolder::FilePath("background");
    if (!path) return false;
    std::error_code error;
    // With an error code this call reports failure without throwing; a folder that could not be
    // made shows as a failed capture below.
    std::filesystem::create_directories(DataFolder::Path(), error);
    if (!ScreenCapture::CaptureScreenshot(path->string())) {
        Log::Error("IconBackgroundGenerator: the screenshot could not be saved to " +
                   DataFolder::Path().string());
        return false;
    }
    Log::Info("Screeshot saved to " + DataFolder::Path().string());
    return true;
}

void IconBackgroundGenerator::FindAndDestroy(const std::string& objectName) {
    if (SceneObject* found = Runtime().FindObject(objectName)) Runtime().DestroyImmediate(*found);
}

}  // namespace gs
