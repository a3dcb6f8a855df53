/*
 * Clears and refills the two groups of a layout in one pass through Place. It sorts the cells into
 * plain ones and carried ones (belts and gears), then draws cells from each list and removes them
 * as they are used. The lamps come last and take no random numbers, as their spots follow from the
 * board's size alone. The draws share one generator, so adding, removing or reordering one shifts
 * the props after it for the same seed.
 */
#include "view/SceneryProps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "model/BoardConfig.h"
#include "model/Utility.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardBuilder.h"
#include "view/PrefabManager.h"

namespace gs {

namespace {

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A uniform whole number in [0, count) from `random`.
int Below(Utility::RandomFloat& random, int count) {
    // The cast drops the fraction, so with a count of 5 a draw of 4.7 gives 4; the min turns a
    // draw that lands on 5.0 into 4 too. The count must be at least 1, since 0 would give -1.
    return std::min(static_cast<int>(random.Next(0.0f, static_cast<float>(count))), count - 1);
}

}  // namespace

void SceneryProps::Place(const BoardConfig& layout, uint64_t seed) {
    PrefabManager* prefabs = PrefabManager::Instance();
    SceneRuntime* runtime = SceneRuntime::Current();
    // Leaves before anything is destroyed, so groups already in the scene stay as they are.
    if (!prefabs || !runtime) return;
    const PrefabManager::Makeup& makeup = prefabs->makeup;
    const std::string& name = layout.className;
    BoardBuilder::FindAndDestroy(BoxesGroup(name));
    BoardBuilder::FindAndDestroy(LampsGroup(name));
    SceneObject& boxes = runtime->CreateObject(BoxesGroup(name));
    SceneObject& lamps = runtime->CreateObject(LampsGroup(name));
    // Keeps the low 31 bits, so the int is never negative; seeds that differ only in higher bits
    // dress a course alike.
    Utility::RandomFloat random(static_cast<int>(seed & 0x7FFFFFFF));

    int count = 0;
    // One counter serves all kinds, as in Cardboard_00 then PlasticBarrel_01, and a failed
    // instantiation uses up no number.
    auto place = [&](const std::string& templateName, const char* kind, const glm::vec3& at, float yaw) {
        SceneObject* prop = BoardBuilder::InstantiateTransform(templateName, at, Yaw(yaw), boxes);
        if (!prop) return;
        char label[48];
        std::snprintf(label, sizeof label, "%s_%02d", kind, count++);
        prop->SetName(label);
    };
    const std::string cardboard =
        makeup.cardboardBoxes.empty() ? std::string() : makeup.cardboardBoxes.front();

    const int columns = layout.GetTileSizeX(), rows = layout.GetTileSizeZ();
    std::vector<Vector> plain, carried;
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z) {
            const Vector cell(x, z);
            if (layout.IsPlain(cell)) plain.push_back(cell);
            if (layout.IsBelt(cell) || layout.IsGear(cell)) carried.push_back(cell);
        }
    // About one prop to every fourteen tiles, on tiles of their own.
    const int props = std::min<int>(static_cast<int>(plain.size()), std::max(1, columns * rows / 14));
    // A 12 by 12 layout gives 144 / 14 = 10 rounds and a 3 by 3 one gives 0, raised to 1. The cap
    // at the plain cells means Below never gets an empty list here.
    for (int i = 0; i < props; ++i) {
        const int pick = Below(random, static_cast<int>(plain.size()));
        const Vector cell = plain[pick];
        plain.erase(plain.begin() + pick);
        const glm::vec3 at(cell.x + random.Next(-0.2f, 0.2f), 0.0f, cell.z + random.Next(-0.2f, 0.2f));
        const float yaw = random.Next(0.0f, 360.0f);
        const float kind = random.Next(0.0f, 1.0f);
        // The limits are cumulative: 0.8 fails the first two tests and gives a metallic barrel,
        // which covers 0.75 to 0.9.
        if (kind < 0.55f) {
            place(cardboard, "Cardboard", at, yaw);
            // Now and then a second box on the first.
            if (random.Next(0.0f, 1.0f) < 0.35f)
                place(cardboard, "Cardboard", at + glm::vec3(0.0f, 0.3f, 0.0f),
                      yaw + random.Next(-25.0f, 25.0f));
        } else if (kind < 0.75f)
            place(makeup.plasticBarrel, "PlasticBarrel", at, yaw);
        else if (kind < 0.9f)
            place(makeup.metallicBarrel, "MetallicBarrel", at, yaw);
        else
            place(makeup.metallicCannister, "MetallicCannister", at, yaw);
    }
    // A few boxes where the belts and gears will carry them off.
    for (int i = 0; i < 3 && !carried.empty(); ++i) {
        const int pick = Below(random, static_cast<int>(carried.size()));
        const Vector cell = carried[pick];
        carried.erase(carried.begin() + pick);
        place(cardboard, "Cardboard", glm::vec3(cell.x, 0.02f, cell.z), random.Next(0.0f, 360.0f));
    }

    // Lamps hang over the side frames and flicker under the far one.
    auto lamp = [&](const std::string& templateName, const glm::vec3& at, float yaw) {
        BoardBuilder::InstantiateTransform(templateName, at, Yaw(yaw), lamps);
    };
    for (float share : {0.25f, 0.75f}) {
        const float z = (rows - 1) * share;
        // Tile centres are whole numbers, so both lamps hang 0.75 outside the centre of an outer
        // column.
        lamp(makeup.swingingLamp, {-0.75f, 2.0f, z}, 0.0f);
        lamp(makeup.swingingLamp, {columns - 0.25f, 2.0f, z}, 0.0f);
    }
    for (float share : {0.3f, 0.7f})
        lamp(makeup.flickeringLamp, {(columns - 1) * share, 1.65f, rows - 0.3f}, 0.0f);
}

}  // namespace gs
