/*
 * Builds a board's scene graphics from a named layout and decorates them in two independent
 * passes, one for the frame around the board and one for props on it. Each pass loads the layout
 * afresh, replaces the root object left by its previous run and finally stamps the time of the
 * change. Props are placed by seeded shuffles, so the same layout, seeds and counts give the same
 * arrangement. The helpers look up the current SceneRuntime at each call and do nothing without
 * one.
 */
#include "view/BoardBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardSceneConstruction.h"
#include "view/PrefabManager.h"

namespace gs {
namespace {

// A positive angle turns +Z towards +X. The frame uses 0, 90, 180 and 270 so that each window's +Z
// axis points into the board.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// glm applies the x angle first, then y, then z, all about the fixed axes.
glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

// Pads to at least two digits: 7 becomes "07", while 100 stays "100". The buffer holds any 32-bit
// int.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

// A new empty static object called `name`, replacing one of that name.
SceneObject* FreshRoot(const std::string& name) {
    // The old object goes first, so a later search by name cannot find it instead of the new one.
    BoardBuilder::FindAndDestroy(name);
    SceneRuntime* runtime = SceneRuntime::Current();
    if (!runtime) return nullptr;
    SceneObject& root = runtime->CreateObject(name);
    root.AddComponent<StaticObject>();
    return &root;
}

}  // namespace

std::unique_ptr<BoardConfig> BoardBuilder::Layout() const {
    std::unique_ptr<BoardConfig> layout = CreateLayout(boardConfigToBuild);
    if (!layout) Log::Error("BoardBuilder: no layout " + boardConfigToBuild);
    return layout;
}

void BoardBuilder::BuildBoard() {
    // A missing layout has already been logged by Layout, and lastChange then keeps its old value.
    if (std::unique_ptr<BoardConfig> layout = Layout()) {
        BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true);
        SetLastChange();
    }
}

void BoardBuilder::MakeupFrame() {
    std::unique_ptr<BoardConfig> layout = Layout();
    PrefabManager* prefabs = PrefabManager::Instance();
    // Both checks come before FreshRoot, so a failed run leaves the earlier frame standing.
    if (!layout || !prefabs) return;
    const PrefabManager::Makeup& makeup = prefabs->makeup;
    SceneObject* root = FreshRoot(boardConfigToBuild + "_MakeupFrame");
    if (!root) return;
    SceneObject& windows = root->AddChild("Windows");
    // Tiles are centred on whole coordinates, so the board spans -0.5 to columns - 0.5 and -0.5 to
    // rows - 0.5. Doors stand on that edge, windows 0.1 outside it.
    const int columns = layout->GetTileSizeX(), rows = layout->GetTileSizeZ();
    auto window = [&](glm::vec3 at, float angle, const std::string& name) {
        if (SceneObject* pane = InstantiateTransform(makeup.window, at, Yaw(angle), windows))
            pane->SetName(name);
    };
    auto door = [&](glm::vec3 at, float angle) {
        if (SceneObject* piece = InstantiateTransform(makeup.garageDoorOpen, at, Yaw(angle), *root))
            piece->SetLocalScale({0.65f, 0.65f, 1.0f});
    };

    // The near side gets windows only, one for each column without a wall; column 3 makes
    // "Window_0300_H".
    for (int x = 0; x < columns; ++x)
        if (!layout->IsWall_H(Vector(x, 0)))
            window({float(x), 0.0f, -0.6f}, 0.0f, "Window_" + TwoDigits(x) + "00_H");
    bool farDoor = false;
    for (int x = 0; x < columns; ++x) {
        // Index rows, one past the last tile, addresses the wall on the far edge.
        if (layout->IsWall_H(Vector(x, rows))) continue;
        if (HorizontalDoor(*layout, {float(x), 0.0f, float(rows)})) {
            // One door spans two columns, and the flag places it once while both columns go
            // without a window. With 12 columns these are 5 and 6, and the door stands at 5.5.
            if (!farDoor) door({float(columns / 2) - 0.5f, 0.0f, rows - 0.5f}, 180.0f);
            farDoor = true;
        } else
            window({float(x), 0.0f, rows - 0.4f}, 180.0f, "Window_" + TwoDigits(x) + TwoDigits(rows) + "_H");
    }
    bool sideDoors = false;
    for (int z = 0; z < rows; ++z) {
        // Here the door test comes before the wall tests, so walls do not hold back a side door.
        // The first matching row places the doors of both sides, and each matching row skips its
        // two windows.
        if (VerticalDoor(*layout, {0.0f, 0.0f, float(z)})) {
            if (!sideDoors) {
                float v = VerticalDoorPosition(*layout);
                door({-0.5f, 0.0f, v}, 90.0f);
                door({columns - 0.5f, 0.0f, v}, -90.0f);
            }
            sideDoors = true;
            continue;
        }
        if (!layout->IsWall_V(Vector(0, z)))
            window({-0.6f, 0.0f, float(z)}, 90.0f, "Window_00" + TwoDigits(z) + "_V");
        if (!layout->IsWall_V(Vector(columns, z)))
            window({columns - 0.4f, 0.0f, float(z)}, 270.0f,
                   "Window_" + TwoDigits(columns) + TwoDigits(z) + "_V");
    }
    // The ladder positions are fixed numbers that fit this one board size, so other sizes get
    // none.
    if (columns == 12 && rows == 16) {
        const struct {
            glm::vec3 at;
            float angle;
        } ladders[] = {
            {{-1, 0.3f, 4}, 180.0f}, {{2, 0.3f, 16}, -90.0f}, {{9, 0.3f, 16}, -90.0f}, {{12, 0.3f, 4}, 0.0f}};
        for (const auto& ladder : ladders)
            if (SceneObject* piece = InstantiateTransform(makeup.ladder, ladder.at, Yaw(ladder.angle), *root))
                piece->SetLocalScale(glm::vec3(0.5f));
    }
    InstantiateTransform(makeup.loudSpekar, {-0.5f, 1.5f, rows - 0.5f}, Euler(10.0f, 145.0f, 0.0f), *root);
    InstantiateTransform(makeup.loudSpekar, {columns - 0.5f, 1.5f, rows - 0.5f}, Euler(10.0f, -135.0f, 0.0f),
                         *root);
    SetLastChange();
}

void BoardBuilder::MakeupBoard() {
    PrefabManager* prefabs = PrefabManager::Instance();
    std::unique_ptr<BoardConfig> layout = Layout();
    if (!layout || !prefabs) return;
    SceneObject* root = FreshRoot(boardConfigToBuild + "_MakeupBoard");
    if (!root) return;
    const PrefabManager::Makeup& makeup = prefabs->makeup;
    const int columns = layout->GetTileSizeX(), rows = layout->GetTileSizeZ();

    // Candidates are walls between two rows, as both outer edges are left out, with at most one
    // wall laser and no pusher.
    std::vector<Vector> walls;
    for (int x = 0; x < columns; ++x)
        for (int z = 1; z < rows; ++z) {
            Vector cell(x, z);
            if (layout->IsWall_H(cell) && layout->WallLaserCount_H(cell) <= 1 &&
                !layout->HasWallPusher_H(cell))
                walls.push_back(cell);
        }
    // Taking the front of a shuffled list gives distinct walls without any check for repeats.
    Utility::RandomizeList(walls, fireExtinguisherSeed);
    // A negative setting counts as 0, and a setting of 5 with 3 suitable walls gives 3.
    const int extinguishers = std::min<int>(std::max(N_fireExtinguisher, 0), static_cast<int>(walls.size()));
    // The wall lies at z - 0.5, so the extinguisher hangs 0.1 off it, on the side of the lower
    // row.
    for (int i = 0; i < extinguishers; ++i)
        InstantiateTransform(makeup.fireExtinguisher, {walls[i].x - 0.3f, 0.5f, walls[i].z - 0.6f},
                             Yaw(90.0f), *root);

    // Loose props go on plain tiles only, and row 0 stays free of them.
    std::vector<Vector> spots;
    for (int x = 0; x < columns; ++x)
        for (int z = 1; z < rows; ++z)
            if (layout->IsPlain(Vector(x, z))) spots.push_back(Vector(x, z));

    Utility::RandomizeList(spots, hammerSeed);
    // Offsets and angles come from separate generators, so an extra draw from one would not shift
    // the values of the other.
    Utility::RandomFloat a(hammerSeed), b(hammerSeed);
    const int hammers = std::min<int>(std::max(N_hammers, 0), static_cast<int>(spots.size()));
    for (int i = 0; i < hammers; ++i) {
        float dx = a.Next(-0.3f, 0.3f), dz = a.Next(-0.3f, 0.3f);
        InstantiateTransform(makeup.hammer, {spots[i].x + dx, 0.023f, spots[i].z + dz},
                             Euler(-90.0f, 0.0f, b.Next(0.0f, 360.0f)), *root);
    }

    // This shuffles the list the hammers have already shuffled, so paperSeed alone does not fix
    // the papers' places; hammerSeed matters too. A paper may land on a hammer's tile.
    Utility::RandomizeList(spots, paperSeed);
    Utility::RandomFloat c(paperSeed), d(paperSeed);
    // An empty template list gives a count of 0, which keeps front() below from being called on
    // it.
    const int papers =
        makeup.papers.empty() ? 0 : std::min<int>(std::max(N_papers, 0), static_cast<int>(spots.size()));
    for (int i = 0; i < papers; ++i) {
        float dx = c.Next(-0.4f, 0.4f), dz = c.Next(-0.4f, 0.4f);
        InstantiateTransform(makeup.papers.front(), {spots[i].x + dx, 0.0f, spots[i].z + dz},
                             Yaw(d.Next(0.0f, 360.0f)), *root);
    }
    SetLastChange();
}

Scene* BoardBuilder::GetScene() const {
    SceneRuntime* runtime = SceneRuntime::Current();
    // An empty sceneName stands for the layout's name, here and in SetActiveScene.
    return runtime ? runtime->FindScene(sceneName.empty() ? boardConfigToBuild : sceneName) : nullptr;
}

void BoardBuilder::SetActiveScene() {
    if (SceneRuntime* runtime = SceneRuntime::Current())
        runtime->SetActiveScene(sceneName.empty() ? boardConfigToBuild : sceneName);
}

void BoardBuilder::FindAndDestroy(const std::string& name) {
    SceneRuntime* runtime = SceneRuntime::Current();
    // Without a runtime the object is null as well, so the runtime pointer is not used.
    if (SceneObject* object = runtime ? runtime->FindObject(name) : nullptr)
        runtime->DestroyImmediate(*object);
}

SceneObject* BoardBuilder::InstantiateTransform(const std::string& templateName, const glm::vec3& position,
                                                const glm::quat& rotation, SceneObject& parent) {
    // The result can be null, which is passed on; callers must test it before naming or scaling
    // the piece.
    SceneObject* copy = BoardSceneConstruction::ConditionalInstantiate(templateName, &parent);
    if (copy) copy->SetPositionAndRotation(position, rotation);
    return copy;
}

float BoardBuilder::HorizontalDoorPosition(const BoardConfig& layout) {
    // The middle of the tile indices: 12 columns give 5.5, between columns 5 and 6.
    return (layout.GetTileSizeX() - 1) * 0.5f;
}

float BoardBuilder::VerticalDoorPosition(const BoardConfig& layout) {
    // The middle of the rows from 4 upwards: 16 rows give 11 * 0.5 + 4 = 9.5.
    return (layout.GetTileSizeZ() - 4 - 1) * 0.5f + 4.0f;
}

bool BoardBuilder::HorizontalDoor(const BoardConfig& layout, const glm::vec3& position) {
    if (layout.GetTileSizeX() < 12) return false;
    // Truncation picks the lower of the two door columns. The exact float comparison works because
    // callers pass whole tile numbers.
    const int d = static_cast<int>(HorizontalDoorPosition(layout));
    return position.x == d || position.x == d + 1;
}

bool BoardBuilder::VerticalDoor(const BoardConfig& layout, const glm::vec3& position) {
    // Boards with fewer than 16 rows have no side doors; with 16 the door rows are 9 and 10.
    if (layout.GetTileSizeZ() < 16) return false;
    const int d = static_cast<int>(VerticalDoorPosition(layout));
    return position.z == d || position.z == d + 1;
}

void BoardBuilder::SetLastChange() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own struct, unlike localtime, which may share a static one.
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local);
    lastChange = text;
}

}  // namespace gs
