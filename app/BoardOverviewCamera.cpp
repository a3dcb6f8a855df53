/*
 * Fits the whole board into view by trial: for a new screen size it sets a fixed downward tilt,
 * then backs away from the board's centre until the corners of a box around the board land inside
 * the screen. Frames with an unchanged size return early.
 */
#include "app/BoardOverviewCamera.h"

#include <memory>

#include "layouts/Layouts.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void BoardOverviewCamera::LateUpdate() {
    CameraComponent* camera = Object().GetComponent<CameraComponent>();
    const CommonGameData* common = GameManager::commonGameData();
    if (!camera || !common) return;
    const glm::ivec2 size = camera->camera.PixelSize();
    if (size.x <= 0 || size.y <= 0 || (size.x == placedWidth && size.y == placedHeight)) return;
    const std::unique_ptr<BoardConfig> layout = CreateLayout(common->boardConfigName);
    if (!layout) return;
    // Recorded only once a layout exists, so a frame without one is tried again.
    placedWidth = size.x;
    placedHeight = size.y;

    SceneObject& object = Object();
    object.SetEulerAngles({60.0f, 0.0f, 0.0f});
    const float columns = static_cast<float>(layout->GetTileSizeX());
    const float rows = static_cast<float>(layout->GetTileSizeZ());
    const float centreZ = layout->cameraZ == -1.0f ? (rows - 1.0f) * 0.5f : layout->cameraZ;
    const glm::vec3 centre((columns - 1.0f) * 0.5f, 0.0f, centreZ);
    // If no distance fits, the camera stays at the last one tried, 199.75.
    for (float distance = 4.0f; distance < 200.0f; distance += 0.25f) {
        object.SetPosition(centre - object.Forward() * distance);
        bool inside = true;
        // The board with its frame, which stands a little above the tiles.
        for (int corner = 0; corner < 8 && inside; ++corner) {
            // The bits of corner pick the sides: 5 is binary 101, so x is columns, z is -1 and y
            // is 0.6.
            const glm::vec3 point((corner & 1) ? columns : -1.0f, (corner & 4) ? 0.6f : 0.0f,
                                  (corner & 2) ? rows : -1.0f);
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            inside = screen.z > 0.0f && screen.x >= size.x * 0.02f && screen.x <= size.x * 0.98f &&
                     screen.y >= size.y * 0.02f && screen.y <= size.y * 0.98f;
        }
        if (inside) return;
    }
}

}  // namespace gs
