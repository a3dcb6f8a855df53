// snapshot SUBJECT ... OUT.png: renders a subject headless and writes it as a PNG.
//   snapshot assets OUT.png         every board template laid out on a sheet
//   snapshot widgets OUT.png        every widget kind, glyph and colour of the interface
//   snapshot windows OUT            the in-game windows (workshop, menu, end screens, tile
//                                   inspector) over a course, as OUT-<state>.png
//   snapshot blocks OUT             the in-game screen's blocks in their states over a
//                                   course, as OUT-<state>.png and all on OUT.png
//   snapshot menu OUT               every screen of the main menu, as OUT-<screen>.png
//   snapshot board NAME OUT.png     the board scene of a layout, bound to a game
//                                   (antenna and flag poles up), seen from the
//                                   default board camera over the board centre
//   snapshot puzzle LEVEL OUT      a puzzle level as the puzzle mode shows it, one
//                                   picture per intro step with its annotations
//                                   (OUT-1.png, ...), or OUT.png without an intro
//   snapshot tutorial OUT           each tutorial chapter at its first annotations
//                                   with the pop-up beside them (OUT-1.png, ...)
//   snapshot explosion NAME BEFORE.png AFTER.png
//                                   a course's props round a spot, before and
//                                   after a laser burst among them
//   snapshot round NAME OUT.png     a round in progress on that board (markers of
//                                   four players, damage, a powered-down robot,
//                                   trail and suggested path, aiming beams), seen
//                                   over the robots' corner a quarter second after
//                                   a robot walks, another fires and one dissolves
// --framed builds the board with its upper frame, roof and pillars too, as the
// stored course scenes have them; --seed N picks another antenna and checkpoints.
// --players N shows the markers of N players (1-6) in a round; --focus X0,Z0,X1,Z1
// frames the tiles from (X0, Z0) to (X1, Z1) instead of the robots' corner, as
// a player zooming in would see them. --frames T,T,...
// writes the round at each of those times in seconds after its start instead,
// as OUT with -T before its extension (round-0.50.png).
// Renders with SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, at
// 1280 x 720 (--size WxH changes it), and prints the draw calls and the time of
// a frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardConstruction.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "tools/snapshot/BlockSheet.h"
#include "tools/snapshot/ExplosionShots.h"
#include "tools/snapshot/MenuSheet.h"
#include "tools/snapshot/PuzzleShots.h"
#include "tools/snapshot/RoundScene.h"
#include "tools/snapshot/TutorialShots.h"
#include "tools/snapshot/WidgetSheet.h"
#include "tools/snapshot/WindowSheet.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardScenes.h"
#include "view/SceneBoardBinding.h"

using namespace gs;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: snapshot [--size WxH] assets OUT.png\n"
                 "       snapshot [--size WxH] widgets OUT.png\n"
                 "       snapshot [--size WxH] blocks OUT\n"
                 "       snapshot [--size WxH] windows OUT\n"
                 "       snapshot [--size WxH] menu OUT\n"
                 "       snapshot [--size WxH] [--framed] [--seed N] board NAME OUT.png\n"
                 "       snapshot [--size WxH] puzzle LEVEL OUT\n"
                 "       snapshot [--size WxH] tutorial OUT\n"
                 "       snapshot [--size WxH] explosion NAME BEFORE.png AFTER.png\n"
                 "       snapshot [--size WxH] [--framed] [--seed N] [--players N] [--focus X0,Z0,X1,Z1]\n"
                 "                [--frames T,T,...] round NAME OUT.png\n");
    return 2;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A camera high over the near edge, tilted down towards `target`, moved back
// until the box from `min` to `max` is inside the picture.
void FrameCamera(CameraComponent& camera, const glm::vec3& min, const glm::vec3& max, float pitch) {
    SceneObject& object = camera.Object();
    object.SetEulerAngles({pitch, 0.0f, 0.0f});
    glm::vec3 target = (min + max) * 0.5f;
    glm::vec3 back = -object.Forward();
    const glm::ivec2 size = camera.camera.PixelSize();
    for (float distance = 2.0f; distance < 200.0f; distance += 0.25f) {
        object.SetPosition(target + back * distance);
        bool inside = true;
        for (int corner = 0; corner < 8 && inside; ++corner) {
            glm::vec3 point((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                            (corner & 4) ? max.z : min.z);
            glm::vec3 screen = camera.WorldToScreenPoint(point);
            inside = screen.z > 0.0f && screen.x >= size.x * 0.02f && screen.x <= size.x * 0.98f &&
                     screen.y >= size.y * 0.02f && screen.y <= size.y * 0.98f;
        }
        if (inside) return;
    }
}

CameraComponent& AddCamera(SceneRuntime& runtime) {
    SceneObject& object = runtime.CreateObject("Main Camera");
    object.tag = CameraComponent::MAIN_TAG;
    CameraComponent& camera = object.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = 35.0f;
    camera.camera.nearClipPlane = 0.5f;
    camera.camera.farClipPlane = 300.0f;
    camera.camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    return camera;
}

void AddLights(SceneRuntime& runtime) {
    SceneObject& sun = runtime.CreateObject("Sun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    SceneObject& fill = runtime.CreateObject("Fill");
    fill.SetEulerAngles({35.0f, 200.0f, 0.0f});
    LightComponent& light = fill.AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    light.light.intensity = 0.35f;
}

// Every template on a grid, lined up as the board would turn them: tiles with
// their forward up the picture, walls facing the camera, long frame pieces
// squeezed into one cell.
bool BuildSheet(SceneRuntime& runtime, glm::vec3& min, glm::vec3& max) {
    const std::vector<std::string>& names = BoardAssets::TemplateNames();
    const int columns = 8;
    const float spacing = 1.6f;
    SceneObject& sheet = runtime.CreateObject("AssetSheet");
    int index = 0;
    for (const std::string& name : names) {
        SceneObject* copy = runtime.Instantiate(name, &sheet);
        if (!copy) return false;
        int column = index % columns, row = index / columns;
        glm::vec3 at(column * spacing, 0.0f, -row * spacing * 1.2f);
        copy->SetLocalPosition(copy->LocalPosition() + at);
        bool isWall = name == BoardAssets::THIN_WALL || name == BoardAssets::SIDE_WALL;
        bool onWall = name == BoardAssets::WALL_MOUNTED_LASER || name == BoardAssets::WALL_MOUNTED_PUSHER;
        if (isWall)
            copy->SetLocalRotation(Yaw(-90.0f) * copy->LocalRotation());  // facing back, at the camera
        else if (onWall) {
            // Shown on a wall of their own, as the construction mounts them.
            SceneObject* wall = runtime.Instantiate(BoardAssets::THIN_WALL, &sheet);
            wall->SetLocalPosition(at);
            wall->SetLocalRotation(Yaw(-90.0f) * wall->LocalRotation());
            copy->SetPositionAndRotation(wall->Position(), wall->Rotation());
            if (name == BoardAssets::WALL_MOUNTED_LASER)
                copy->SetPosition(copy->TransformPoint({0.0f, 0.4f, 0.0f}));
            else
                BoardAssets::LightPusherRegisters(*copy, false);
        } else if (name.find("Tile") != std::string::npos)
            copy->SetLocalRotation(Yaw(90.0f) * copy->LocalRotation());  // heading forward
        if (name.find("_12") != std::string::npos || name.find("_16") != std::string::npos) {
            float length = name.find("_12") != std::string::npos ? 12.0f : 16.0f;
            copy->SetLocalScale({1.2f / length, 1.0f, 1.0f});
        }
        if (name.find("Left") != std::string::npos && name.find("Belt") != std::string::npos) {
            glm::vec3 scale = copy->LocalScale();
            copy->SetLocalScale({-scale.x, scale.y, scale.z});
        }
        if (name.rfind(BoardAssets::PAWN_GRAPHICS, 0) == 0) {
            int model = std::atoi(name.c_str() + std::string(BoardAssets::PAWN_GRAPHICS).size());
            BoardAssets::SetRobotColor(*copy, BoardAssets::PlayerColor(model));
            copy->SetLocalRotation(Yaw(-90.0f));  // heading back (Vector::AsRotationY), at the camera
        }
        std::printf("%2d %s\n", index, name.c_str());
        ++index;
    }
    int rows = (index + columns - 1) / columns;
    min = glm::vec3(-0.8f, 0.0f, -(rows - 1) * spacing * 1.2f - 0.8f);
    max = glm::vec3((columns - 1) * spacing + 0.8f, 1.0f, 0.8f);
    return true;
}

// The board centre of the camera rig: the middle column, and the layout's
// camera row, or the middle row when it has none.
glm::vec3 BoardCentre(const BoardConfig& layout) {
    float z = layout.cameraZ == -1.0f ? (layout.GetTileSizeZ() - 1) * 0.5f : layout.cameraZ;
    return glm::vec3((layout.GetTileSizeX() - 1) * 0.5f, 0.0f, z);
}

// The default board camera: on the rig over the board centre, looking down
// from the near side at the widest zoom, moved back until the whole board is
// in the picture.
void PlaceBoardCamera(CameraComponent& camera, const BoardConfig& layout) {
    SceneObject& object = camera.Object();
    camera.camera.fieldOfView = 40.0f;
    object.SetEulerAngles({60.0f, 0.0f, 0.0f});
    const glm::vec3 centre = BoardCentre(layout);
    const float columns = static_cast<float>(layout.GetTileSizeX());
    const float rows = static_cast<float>(layout.GetTileSizeZ());
    const glm::ivec2 size = camera.camera.PixelSize();
    for (float distance = 4.0f; distance < 200.0f; distance += 0.25f) {
        object.SetPosition(centre - object.Forward() * distance);
        bool inside = true;
        // The board with its frame, which stands a little above the tiles.
        for (int corner = 0; corner < 8 && inside; ++corner) {
            glm::vec3 point((corner & 1) ? columns : -1.0f, (corner & 4) ? 0.6f : 0.0f,
                            (corner & 2) ? rows : -1.0f);
            glm::vec3 screen = camera.WorldToScreenPoint(point);
            inside = screen.z > 0.0f && screen.x >= size.x * 0.02f && screen.x <= size.x * 0.98f &&
                     screen.y >= size.y * 0.02f && screen.y <= size.y * 0.98f;
        }
        if (inside) return;
    }
}

// The board scene of a layout as a game binds it: built from the templates,
// then bound with the antenna tower and the flag poles put up.
std::unique_ptr<BoardConfig> BuildBoard(SceneRuntime& runtime, const std::string& name, bool framed,
                                        int seed) {
    std::unique_ptr<BoardConfig> layout = CreateLayout(name);
    if (!layout) return nullptr;
    Utility::SeedSharedGenerators(static_cast<uint64_t>(seed), static_cast<uint64_t>(seed));
    if (!BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, framed)) return nullptr;
    SceneBoardBinding binding(&runtime);
    if (!BoardConstruction(&binding).ConfigureBoard(*layout)) return nullptr;
    return layout;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int width = 1280, height = 720;
    if (args.size() >= 2 && args[0] == "--size") {
        if (std::sscanf(args[1].c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
            return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    bool framed = false;
    int seed = 1;
    int players = 4;
    std::vector<double> times;
    std::optional<glm::vec4> focus;
    while (!args.empty() && (args[0] == "--framed" || args[0] == "--seed" || args[0] == "--players" ||
                             args[0] == "--frames" || args[0] == "--focus")) {
        if (args[0] == "--framed") {
            framed = true;
            args.erase(args.begin());
            continue;
        }
        if (args.size() < 2) return Usage();
        if (args[0] == "--focus") {
            glm::vec4 tiles;
            if (std::sscanf(args[1].c_str(), "%f,%f,%f,%f", &tiles.x, &tiles.y, &tiles.z, &tiles.w) != 4)
                return Usage();
            focus = tiles;
        } else if (args[0] == "--frames") {
            times.clear();
            for (const char* at = args[1].c_str(); *at;) {
                char* end = nullptr;
                const double time = std::strtod(at, &end);
                if (end == at || time < 0.0 || time > 60.0) return Usage();
                times.push_back(time);
                at = *end == ',' ? end + 1 : end;
                if (*end && *end != ',') return Usage();
            }
            if (times.empty()) return Usage();
            std::sort(times.begin(), times.end());
        } else if (std::sscanf(args[1].c_str(), "%d", args[0] == "--seed" ? &seed : &players) != 1) {
            return Usage();
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "widgets") return RenderWidgetSheet(args[1], width, height);
    if (args.size() == 2 && args[0] == "blocks") return RenderBlockSheet(args[1], width, height);
    if (args.size() == 2 && args[0] == "windows") return RenderWindowSheet(args[1], width, height);
    if (args.size() == 3 && args[0] == "puzzle") return RenderPuzzleShots(args[1], args[2], width, height);
    if (args.size() == 2 && args[0] == "tutorial") return RenderTutorialShots(args[1], width, height);
    if (args.size() == 4 && args[0] == "explosion")
        return RenderExplosionShots(args[1], args[2], args[3], width, height);
    if (args.size() == 2 && args[0] == "menu") return RenderMenuSheet(args[1], width, height);
    bool sheet = args.size() == 2 && args[0] == "assets";
    bool board = args.size() == 3 && args[0] == "board";
    bool round = args.size() == 3 && args[0] == "round";
    if (!sheet && !board && !round) return Usage();
    const std::string out = args.back();

    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    BoardScenes::BuildSharedBoard(runtime);
    SceneRenderer renderer(runtime);
    renderer.Attach();
    UiRenderer markers;
    markers.AttachWorldCanvases(renderer, runtime);
    AddLights(runtime);
    CameraComponent& camera = AddCamera(runtime);

    if (sheet) {
        glm::vec3 min(0.0f), max(0.0f);
        if (!BuildSheet(runtime, min, max)) {
            std::fprintf(stderr, "snapshot: nothing to draw\n");
            return 1;
        }
        FrameCamera(camera, min, max, 55.0f);
    } else if (board) {
        std::unique_ptr<BoardConfig> layout = BuildBoard(runtime, args[1], framed, seed);
        if (!layout) {
            std::fprintf(stderr, "snapshot: no board %s\n", args[1].c_str());
            return 1;
        }
        PlaceBoardCamera(camera, *layout);
    } else {
        RoundScene scene;
        RoundScene::Options options;
        options.layout = args[1];
        options.players = players;
        options.seed = seed;
        options.framed = framed;
        if (!scene.Build(runtime, options)) return 1;
        if (focus)
            FrameCamera(camera, {focus->x - 0.5f, 0.0f, focus->y - 0.5f},
                        {focus->z + 0.5f, 0.6f, focus->w + 0.5f}, 55.0f);
        else
            FrameCamera(camera, scene.FocusMin(), scene.FocusMax(), 55.0f);
        runtime.Step();
        scene.Start();
        const bool sequence = !times.empty();
        if (!sequence) times = {0.25};
        const std::string stem =
            out.size() > 4 && out.ends_with(".png") ? out.substr(0, out.size() - 4) : out;
        // Each frame is a sixtieth of a second of the round.
        const int64_t started = runtime.FrameCount();
        for (double time : times) {
            while (double(runtime.FrameCount() - started) / 60.0 < time) runtime.Step();
            char suffix[32];
            std::snprintf(suffix, sizeof(suffix), "-%.2f.png", time);
            const std::string file = sequence ? stem + suffix : out;
            if (!GraphicsContext::CheckErrors("snapshot") || !ScreenCapture::CaptureScreenshot(file))
                return 1;
            std::printf("snapshot: %s at %.2f s, %d draw calls\n", file.c_str(), time,
                        renderer.GetStatistics().drawCalls);
        }
        return 0;
    }

    // The first frame merges the static board; the ones after show a frame's usual cost.
    runtime.Step();
    const int frames = 10;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) runtime.Step();
    glFinish();
    double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    const Renderer::Statistics& statistics = renderer.GetStatistics();
    std::printf("snapshot: %dx%d, %d draw calls, %zu triangles, %.2f ms per frame\n", width, height,
                statistics.drawCalls, statistics.triangles, milliseconds);
    if (!GraphicsContext::CheckErrors("snapshot")) return 1;
    return ScreenCapture::CaptureScreenshot(out) ? 0 : 1;
}
