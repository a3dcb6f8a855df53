#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "layouts/IconBackgroundGenerator.h"
#include "layouts/Layouts.h"
#include "layouts/MiniBoard.h"
#include "layouts/MiniBoardPieces.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

using Pieces = MiniBoardPieces;

const char* Name(Pieces::Piece piece) {
    return Pieces::PieceNames()[piece];
}

// A runtime with a screen-space canvas and the game's miniature templates.
struct MiniFixture {
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    MiniBoard& miniTemplate = Pieces::RegisterTemplates(runtime);

    // Copies the miniature template under the canvas and draws the layout into it.
    MiniBoard& Draw(const BoardConfig& layout) {
        MiniBoard* board = runtime.Instantiate(miniTemplate, &canvasObject);
        EXPECT_NE(board, nullptr);
        board->Init(layout);
        return *board;
    }
};

// A layout from its three grids, far row first as layouts write them.
std::unique_ptr<BoardConfig> Layout(int miniMapOffset, CodeGrid tiles, CodeGrid vertical,
                                    CodeGrid horizontal) {
    auto layout = std::make_unique<BoardConfig>("TestLayout", "", -1.0f, miniMapOffset, "");
    layout->tiles = std::move(tiles);
    layout->verticalWalls = std::move(vertical);
    layout->horizontalWalls = std::move(horizontal);
    return layout;
}

// A wall-less one-row layout of the given tile codes.
std::unique_ptr<BoardConfig> Row(const std::vector<std::string>& codes) {
    return Layout(
        0, {codes}, {std::vector<std::string>(codes.size() + 1, "___")},
        {std::vector<std::string>(codes.size(), "___"), std::vector<std::string>(codes.size(), "___")});
}

struct Placed {
    std::string name;
    glm::vec2 at;
    RectTransform* rect;
};

std::vector<Placed> PiecesOf(const MiniBoard& board) {
    std::vector<Placed> pieces;
    for (int i = 0; i < board.Object().ChildCount(); ++i) {
        SceneObject& child = board.Object().Child(i);
        RectTransform* rect = child.GetComponent<RectTransform>();
        pieces.push_back({child.Name(), rect ? rect->anchoredPosition : glm::vec2(-1.0f), rect});
    }
    return pieces;
}

int Count(const MiniBoard& board, const std::string& name) {
    int count = 0;
    for (const Placed& piece : PiecesOf(board)) count += piece.name == name;
    return count;
}

// Where a direction of a piece's unturned picture shows after its turn and mirror.
glm::vec2 Shown(const RectTransform& piece, glm::vec2 unturned) {
    const SceneObject& object = piece.Object();
    const glm::vec3 scaled = glm::vec3(unturned, 0.0f) * object.LocalScale();
    return glm::vec2(object.LocalRotation() * scaled);
}

bool Near(glm::vec2 a, glm::vec2 b) {
    return glm::length(a - b) < 1e-4f;
}

std::string Text(glm::vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

TEST(MiniBoard, SizeCoversTheColumnsAndTheRowsFromTheOffset) {
    RegisterLayouts();
    struct Case {
        const char* layout;
        glm::vec2 size;
        int floors;
    };
    // Courses leave out their four start rows; decor layouts (offset -1) show every row.
    const Case cases[] = {
        {"Chess", {1200, 1200}, 144},
        {"PandorasBox", {1000, 1200}, 120},
        {"IconBackground", {1200, 1600}, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        MiniFixture f;
        std::unique_ptr<BoardConfig> layout = CreateLayout(c.layout);
        ASSERT_NE(layout, nullptr);
        MiniBoard& board = f.Draw(*layout);
        const RectTransform& rect = *board.Object().GetComponent<RectTransform>();
        EXPECT_EQ(rect.Size(), c.size);
        EXPECT_EQ(board.Object().LocalScale(), glm::vec3(0.2f));
        EXPECT_EQ(Count(board, Name(Pieces::PLAIN)), c.floors);
        EXPECT_EQ(Count(board, Name(Pieces::ANTENNA)), 0) << "antenna cells show only their floor";
    }
}

TEST(MiniBoard, AnOffsetBeyondTheRowsShowsNothingAndSaysSo) {
    MiniFixture f;
    test::LogCapture log;
    std::unique_ptr<BoardConfig> layout = Row({"___", "1fS"});
    layout->miniMapOffset = 3;
    MiniBoard& board = f.Draw(*layout);
    EXPECT_EQ(board.Object().GetComponent<RectTransform>()->Size(), glm::vec2(200, 0));
    EXPECT_EQ(board.Object().ChildCount(), 0);
    EXPECT_TRUE(log.Contains("MiniBoard: TestLayout starts its miniature at row 3 of 1"));
}

// Four columns, three rows, the lowest row left out: every kind of cell, walls
// on all four edges of the shown area and on the hidden row.
TEST(MiniBoard, PiecesSitOnTheirTilesAndEdgesNamedAfterTheirTemplates) {
    MiniFixture f;
    std::unique_ptr<BoardConfig> layout = Layout(1,
                                                 {
                                                     {"s1_", "K1_", "A__", "C1_"},  // z 2
                                                     {"p__", "v__", "GR_", "C02"},  // z 1
                                                     {"s2_", "K2_", "p__", "GR_"},  // z 0, not shown
                                                 },
                                                 {
                                                     {"w__", "___", "___", "___", "w__"},
                                                     {"___", "___", "w1r", "___", "___"},
                                                     {"w__", "w__", "___", "___", "w__"},
                                                 },
                                                 {
                                                     {"___", "w__", "___", "___"},  // far edge, z 3
                                                     {"___", "___", "___", "___"},
                                                     {"___", "___", "wPb", "___"},  // between z 0 and 1
                                                     {"w__", "___", "___", "w__"},  // near edge, z 0
                                                 });
    MiniBoard& board = f.Draw(*layout);
    EXPECT_EQ(board.Object().GetComponent<RectTransform>()->Size(), glm::vec2(400, 200));

    std::map<std::pair<int, int>, std::vector<std::string>> found;
    for (const Placed& piece : PiecesOf(board))
        found[{int(std::lround(piece.at.x)), int(std::lround(piece.at.y))}].push_back(piece.name);
    const std::string floor = Name(Pieces::PLAIN);
    const std::string wall = Name(Pieces::WALL);
    const std::map<std::pair<int, int>, std::vector<std::string>> expected = {
        // Line 1 is board row 2.
        {{50, 150}, {floor, Name(Pieces::CHECKPOINT)}},
        {{150, 150}, {floor, Name(Pieces::SHOP)}},
        {{250, 150}, {floor}},
        {{350, 150}, {floor}},
        // Line 0 is board row 1: pit, void, gear, checkpoint candidate.
        {{50, 50}, {floor, Name(Pieces::PIT)}},
        {{150, 50}, {floor}},
        {{250, 50}, {floor, Name(Pieces::GEAR)}},
        {{350, 50}, {floor}},
        // Vertical walls on the left edge of their tile, the right edge at x = 400.
        {{0, 150}, {wall}},
        {{400, 150}, {wall}},
        {{200, 50}, {wall}},
        // Horizontal walls on the back edge of their tile: the far edge at the top,
        // the line below the first shown row at the bottom.
        {{150, 200}, {wall}},
        {{250, 0}, {wall}},
    };
    EXPECT_EQ(found, expected);

    // Walls turn with the direction they face, turned right: the picture's x axis
    // runs along the line the wall stands on.
    const std::map<std::pair<int, int>, glm::vec2> wallAxes = {
        {{0, 150}, {0, -1}},   // left edge, facing right: -90 degrees
        {{400, 150}, {0, 1}},  // right edge, facing left: +90
        {{200, 50}, {0, -1}},  // laser facing right
        {{150, 200}, {1, 0}},  // far edge, facing back: unturned
        {{250, 0}, {1, 0}},    // pusher facing back
    };
    for (const Placed& piece : PiecesOf(board)) {
        if (piece.name != wall) continue;
        const glm::vec2 axis = wallAxes.at({int(std::lround(piece.at.x)), int(std::lround(piece.at.y))});
        EXPECT_TRUE(Near(Shown(*piece.rect, {1, 0}), axis)) << "wall at " << Text(piece.at);
    }
}

TEST(MiniBoard, NearEdgeWallsFaceForwardOnceTheWholeBoardIsShown) {
    MiniFixture f;
    std::unique_ptr<BoardConfig> layout = Layout(-1, {{"___"}}, {{"___", "___"}}, {{"___"}, {"w__"}});
    MiniBoard& board = f.Draw(*layout);
    ASSERT_EQ(board.Object().ChildCount(), 2);
    const RectTransform& wall = *board.Object().Child(1).GetComponent<RectTransform>();
    EXPECT_EQ(wall.anchoredPosition, glm::vec2(50, 0));
    EXPECT_TRUE(Near(Shown(wall, {1, 0}), {-1, 0})) << "a half turn";
}

// Unturned, a belt carries to the left (-x) and a curve enters through its right
// edge (+x) and leaves through its top edge (+y). Every drawn belt must show the
// arm it enters by on the side the robot comes from and the arm it leaves by on
// the side of its exit.
TEST(MiniBoard, BeltsTurnToTheirDirectionAndLeftCurvesAreMirroredRightCurves) {
    struct Case {
        const char* code;
        Pieces::Piece piece;
        Vector entry;
        Vector exit;
        bool mirrored;
    };
    const Vector f = Vector::forward(), b = Vector::back(), r = Vector::right(), l = Vector::left();
    const std::vector<Case> cases = {
        {"1fS", Pieces::BELT_1, f, f, false},       {"2rS", Pieces::BELT_2, r, r, false},
        {"1bS", Pieces::BELT_1, b, b, false},       {"2lS", Pieces::BELT_2, l, l, false},
        {"1fR", Pieces::BELT_CURVE_1, f, r, false}, {"2lR", Pieces::BELT_CURVE_2, l, f, false},
        {"2bR", Pieces::BELT_CURVE_2, b, l, false}, {"1rR", Pieces::BELT_CURVE_1, r, b, false},
        {"2fL", Pieces::BELT_CURVE_2, f, l, true},  {"1lL", Pieces::BELT_CURVE_1, l, b, true},
        {"1bL", Pieces::BELT_CURVE_1, b, r, true},  {"2rL", Pieces::BELT_CURVE_2, r, f, true},
    };
    std::vector<std::string> codes;
    for (const Case& c : cases) codes.push_back(c.code);
    MiniFixture fixture;
    MiniBoard& board = fixture.Draw(*Row(codes));
    const std::vector<Placed> pieces = PiecesOf(board);
    ASSERT_EQ(pieces.size(), 2 * cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        const Placed& piece = pieces[2 * i + 1];
        EXPECT_EQ(piece.name, Name(c.piece));
        const glm::vec2 entrySide = -c.entry.AsVector2();
        if (c.piece == Pieces::BELT_1 || c.piece == Pieces::BELT_2) {
            EXPECT_TRUE(Near(Shown(*piece.rect, {-1, 0}), c.entry.AsVector2()))
                << "carries " << Text(Shown(*piece.rect, {-1, 0}));
            continue;
        }
        EXPECT_TRUE(Near(Shown(*piece.rect, {1, 0}), entrySide))
            << "enters " << Text(Shown(*piece.rect, {1, 0}));
        EXPECT_TRUE(Near(Shown(*piece.rect, {0, 1}), c.exit.AsVector2()))
            << "leaves " << Text(Shown(*piece.rect, {0, 1}));
        const glm::vec3 scale = piece.rect->Object().LocalScale();
        EXPECT_EQ(scale.x * scale.y < 0.0f, c.mirrored);
    }
}

TEST(MiniBoard, LeftGearsAreMirroredRightGears) {
    MiniFixture f;
    MiniBoard& board = f.Draw(*Row({"GR_", "GL_"}));
    ASSERT_EQ(board.Object().ChildCount(), 4);
    const SceneObject& right = board.Object().Child(1);
    const SceneObject& left = board.Object().Child(3);
    EXPECT_EQ(right.Name(), Name(Pieces::GEAR));
    EXPECT_EQ(left.Name(), Name(Pieces::GEAR));
    EXPECT_EQ(right.LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(left.LocalScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(left.LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(MiniBoard, MissingTemplatesAreLoggedAndSkipped) {
    MiniFixture f;
    test::LogCapture log;
    MiniBoard& board = f.Draw(*Row({"1fS"}));
    const int drawn = board.Object().ChildCount();
    board.belt1.Reset();
    board.Init(*Row({"1fS"}));
    EXPECT_EQ(board.Object().ChildCount(), drawn + 1) << "the floor is drawn, the belt left out";
    EXPECT_TRUE(log.Contains("MiniBoard: no template for a tile piece"));
}

// Draws every canvas of the fixture over a dark background.
void Render(MiniFixture& f) {
    Renderer renderer;
    Camera clear;
    clear.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    ui.DrawScreenCanvases(f.runtime, renderer);
    EXPECT_EQ(ui.BatchCount(f.canvas), 1) << "all pieces share the atlas";
}

// The screen pixel at the centre of board tile (x, z) of a miniature filling a
// 320-pixel screen 20 pixels per tile, and how the colour reads.
glm::u8vec4 TileCenter(const Image& screen, int x, int z, int columns, int rows, int pixelsPerTile) {
    const int left = (320 - columns * pixelsPerTile) / 2;
    const int bottom = (320 - rows * pixelsPerTile) / 2;
    return screen.Pixel(left + x * pixelsPerTile + pixelsPerTile / 2,
                        bottom + z * pixelsPerTile + pixelsPerTile / 2);
}
bool Dark(glm::u8vec4 p) {
    return p.r < 40 && p.g < 40 && p.b < 40;
}
bool Grey(glm::u8vec4 p) {
    return std::abs(p.r - p.b) < 20 && p.r > 90 && p.r < 170;
}
bool Blue(glm::u8vec4 p) {
    return p.b > p.r + 60;
}

TEST(MiniBoardRender, CoursesAndTheIconBackgroundDrawInOneBatch) {
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(320, 320);
    Canvas::SetScreenSize({0.0f, 0.0f});
    RegisterLayouts();
    struct Case {
        const char* layout;
        int rows;  // shown
        int pixelsPerTile;
    };
    for (const Case c : {Case{"Chess", 12, 24}, Case{"IconBackground", 16, 18}}) {
        SCOPED_TRACE(c.layout);
        MiniFixture f;
        f.canvasObject.AddComponent<CanvasScaler>().scaleFactor = c.pixelsPerTile / 20.0f;
        std::unique_ptr<BoardConfig> layout = CreateLayout(c.layout);
        f.Draw(*layout);
        Render(f);
        const Image screen = ScreenCapture::ReadScreen();
        const std::string path = ::testing::TempDir() + "miniboard_" + c.layout + ".png";
        EXPECT_TRUE(ScreenCapture::WritePng(path, screen));
        std::printf("wrote %s\n", path.c_str());
        const int first = MiniBoard::FirstRow(*layout);
        auto at = [&](int x, int z) { return TileCenter(screen, x, z - first, 12, c.rows, c.pixelsPerTile); };
        if (std::string(c.layout) == "Chess") {
            EXPECT_TRUE(Dark(at(8, 12))) << "pit";
            EXPECT_TRUE(Grey(at(0, 14))) << "plain floor";
            EXPECT_TRUE(Grey(at(4, 15))) << "the antenna cell shows its floor";
        } else {
            for (int x = 0; x < 12; ++x) {
                EXPECT_TRUE(Blue(at(x, 8))) << "express belt in column " << x;
                EXPECT_TRUE(Grey(at(x, 2))) << "plain start area in column " << x;
            }
        }
    }
}

TEST(MiniBoardRender, IconBackgroundToolDrawsHalfSizeAndSavesTheScreen) {
    ASSERT_NE(test::HeadlessContext(), nullptr);
    test::HeadlessContext()->SetSize(320, 320);
    Canvas::SetScreenSize({0.0f, 0.0f});
    MiniFixture f;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "icon-background-data";
    std::filesystem::remove_all(folder);
    DataFolder::SetPath(folder);

    SceneObject& toolObject = f.runtime.CreateObject("IconTool", &f.canvasObject);
    toolObject.AddComponent<RectTransform>();
    IconBackgroundGenerator& tool = toolObject.AddComponent<IconBackgroundGenerator>();
    tool.miniBoard = Handle<MiniBoard>(f.miniTemplate);

    MiniBoard* first = tool.GenerateIconBackground();
    ASSERT_NE(first, nullptr);
    MiniBoard* second = tool.GenerateIconBackground();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(toolObject.ChildCount(), 1) << "a new request replaces the drawn miniature at once";
    EXPECT_EQ(f.runtime.FindObject("IconBackgroundMiniboard"), &second->Object());
    EXPECT_EQ(second->Object().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(second->Object().ChildCount(), 192 + 144);

    Render(f);
    {
        test::LogCapture log;
        EXPECT_TRUE(tool.Screenshot());
        EXPECT_TRUE(log.Contains("Screeshot saved to " + folder.string()));
    }
    std::ifstream saved(folder / "background", std::ios::binary);
    char signature[4] = {};
    saved.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // A folder that cannot be made is no success.
    const std::filesystem::path blocker = folder / "file";
    std::ofstream(blocker) << "x";
    DataFolder::SetPath(blocker / "inside");
    {
        test::LogCapture log;
        EXPECT_FALSE(tool.Screenshot());
        EXPECT_FALSE(log.Contains("Screeshot saved"));
        EXPECT_TRUE(log.Contains("IconBackgroundGenerator: the screenshot could not be saved"));
    }
    DataFolder::ResetPath();

    tool.FindAndDestroy("IconBackgroundMiniboard");
    EXPECT_EQ(toolObject.ChildCount(), 0);
    tool.FindAndDestroy("IconBackgroundMiniboard");  // nothing left: nothing happens
}

}  // namespace
}  // namespace gs
