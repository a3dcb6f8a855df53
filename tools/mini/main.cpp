// mini [--pixels N] LAYOUT OUT.png: draws the miniature of a layout headless,
// as a course card shows it, and writes it as a PNG; N screen pixels per tile
// (40 unless told). Renders with SDL's offscreen driver unless SDL_VIDEODRIVER
// says otherwise and prints the pieces drawn and the draw calls.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "layouts/MiniBoard.h"
#include "layouts/MiniBoardPieces.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"

using namespace gs;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mini [--pixels N] LAYOUT OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int pixelsPerTile = 40;
    if (args.size() >= 2 && args[0] == "--pixels") {
        pixelsPerTile = std::atoi(args[1].c_str());
        if (pixelsPerTile <= 0 || pixelsPerTile > 200) return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2) return Usage();

    std::unique_ptr<BoardConfig> layout = CreateLayout(args[0]);
    if (!layout) return 1;
    const int columns = layout->GetTileSizeX();
    const int rows = layout->GetTileSizeZ() - MiniBoard::FirstRow(*layout);
    // Walls on the outer edges reach a little beyond the miniature.
    const int margin = pixelsPerTile / 4 + 2;
    const int width = columns * pixelsPerTile + 2 * margin;
    const int height = rows * pixelsPerTile + 2 * margin;
    if (width <= 2 * margin || height <= 2 * margin) {
        std::fprintf(stderr, "mini: %s shows no tiles\n", args[0].c_str());
        return 1;
    }

    std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(width, height);
    if (!context) return 1;

    ManualClock clock(1.0 / 60.0);
    ScopedClock scopedClock(clock);
    SceneRuntime runtime;
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // The drawing shrinks the miniature to a fifth: 20 canvas units per tile.
    canvasObject.AddComponent<CanvasScaler>().scaleFactor = pixelsPerTile / (MiniBoard::TILE_UNITS / 5.0f);

    MiniBoard& templateBoard = MiniBoardPieces::RegisterTemplates(runtime);
    MiniBoard* board = runtime.Instantiate(templateBoard, &canvasObject);
    if (!board) return 1;
    board->Init(*layout);
    canvas.UpdateLayout();
    std::printf("%s: %d pieces on %d x %d tiles\n", layout->className.c_str(), board->Object().ChildCount(),
                columns, rows);

    Renderer renderer;
    Camera clear;
    clear.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    ui.DrawScreenCanvases(runtime, renderer);
    std::printf("draw calls: %d\n", ui.BatchCount(canvas));
    if (!ScreenCapture::CaptureScreenshot(args[1])) return 1;
    std::printf("wrote %s (%d x %d)\n", args[1].c_str(), width, height);
    return 0;
}
