#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/GameWindow.h"

namespace gs::e2e {
namespace {

// The camera's pose as the game logs it when the camera comes to rest.
struct Pose {
    float x = 0, z = 0, fov = 0, yaw = 0;
};

constexpr const char* REST = "Controller: camera at rest at ";
constexpr const char* FLIGHT = "Start camera animation";

// The game in a window of its own X server, launched through the main menu,
// with the camera's rests read from its log.
class RunningGame {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 640;

    explicit RunningGame(const std::filesystem::path& folder) : window(folder, WIDTH, HEIGHT) {}

    bool Started() const { return window.Started(); }
    std::filesystem::path log() const { return window.log(); }
    // A classic game started from the menu.
    bool Launch() { return window.LaunchClassicThroughMenu("Anna"); }

    // Waits at most `seconds` for a log line holding `text` after the last line read.
    bool WaitForLine(const std::string& text, double seconds) {
        return window.WaitForLine(
            [&](const std::string& line) {
                if (line.find(FLIGHT) != std::string::npos) ++flights;
                return line.find(text) != std::string::npos;
            },
            seconds);
    }

    // The next pose logged after the last line read, within `seconds`.
    std::optional<Pose> NextRest(double seconds) {
        std::optional<Pose> pose;
        window.WaitForLine(
            [&](const std::string& line) {
                if (line.find(FLIGHT) != std::string::npos) ++flights;
                const size_t at = line.find(REST);
                if (at == std::string::npos) return false;
                Pose p;
                if (std::sscanf(line.c_str() + at + std::string(REST).size(), "x %f z %f fov %f yaw %f", &p.x,
                                &p.z, &p.fov, &p.yaw) != 4)
                    return false;
                pose = p;
                return true;
            },
            seconds);
        return pose;
    }

    // The game window's id.
    std::optional<std::string> Window() { return window.WindowId(); }
    // Runs xdotool with these commands.
    bool Xdotool(const std::vector<std::string>& commands) { return window.Xdotool(commands); }
    // The window as the X server shows it, also written to `name`.png beside the log.
    Picture Screenshot(const std::string&, const std::string& name) { return window.Screenshot(name); }

    // Camera flights begun so far (each game opens with one).
    int flights = 0;

private:
    GameWindow window;
};

// The game under a real X server, launched from the main menu: a left-button drag on the board
// moves the board with the pointer, and the wheel turned towards the user
// zooms in about the pointer. The pictures are the X server's own, and each
// step waits for the game's log line that the camera has come to rest.
TEST(DesktopCamera, AMouseDragAndTheWheelOnTheGameWindowMoveTheCamera) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::filesystem::path folder = std::filesystem::current_path() / "camera_gestures";
    std::filesystem::create_directories(folder);
    RunningGame game(folder);
    ASSERT_TRUE(game.Started()) << "no X server or no game";
    ASSERT_TRUE(game.Launch()) << "no game launched from the menu; see " << game.log();

    // The first game opens with a flight to the board centre at the widest zoom.
    ASSERT_TRUE(game.WaitForLine("Stop camera animation", 45)) << "no game began; see " << game.log();
    const std::optional<Pose> opened = game.NextRest(30);
    ASSERT_TRUE(opened) << "no camera came to rest; see " << game.log();
    EXPECT_EQ(opened->fov, 80.0f);
    const int flights = game.flights;
    const std::optional<std::string> window = game.Window();
    ASSERT_TRUE(window);
    const Picture before = game.Screenshot(*window, "1-opened");
    ASSERT_GT(before.width, 0);

    // 120 pixels right and 80 up; the button stays down until the camera
    // rests, so nothing glides on after the release.
    ASSERT_TRUE(game.Xdotool({"mousemove", "--window", *window, "450", "400", "mousedown", "1", "mousemove",
                              "--window", *window, "570", "320"}));
    const std::optional<Pose> dragged = game.NextRest(20);
    ASSERT_TRUE(dragged);
    const Picture afterDrag = game.Screenshot(*window, "2-dragged");
    ASSERT_TRUE(game.Xdotool({"mouseup", "1"}));
    EXPECT_LT(dragged->x, opened->x - 1.0f) << "the camera moves against the drag";
    EXPECT_LT(dragged->z, opened->z - 1.0f);
    const Shift shift = BestShift(before, afterDrag, 240);
    EXPECT_GE(shift.dx, 60) << "the board follows the pointer to the right";
    EXPECT_LE(shift.dy, -24) << "and up";
    EXPECT_LE(shift.dx, 180);

    ASSERT_TRUE(game.Xdotool({"mousemove", "--window", *window, "512", "320", "click", "5"}));
    const std::optional<Pose> zoomed = game.NextRest(20);
    ASSERT_TRUE(zoomed);
    const Picture afterWheel = game.Screenshot(*window, "3-zoomed");
    EXPECT_LT(zoomed->fov, dragged->fov - 5.0f) << "the wheel towards the user narrows the view";
    const float scale =
        BestScale(afterDrag, afterWheel, 512, 320, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.8f});
    EXPECT_GE(scale, 1.2f) << "the board grows about the pointer";

    EXPECT_EQ(game.flights, flights) << "one game all along (a new game would open with a flight of its own)";
}

}  // namespace
}  // namespace gs::e2e
