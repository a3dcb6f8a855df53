/*
 * Checks the shell's displays, from the log panel, its mail report, the changelog and the frame
 * rate to the window's own events. Most tests boot the shell through the shared fixture, then
 * drive it with log lines, saved records or counted frames and read the label text back. Starting
 * again in the same test means dropping the runtime and booting a new one on the same data folder,
 * which is how the saved version list carries over. One test draws the canvases and counts pixels,
 * and the last needs no shell because it works on the application's static state. Hooks and static
 * flags that a test sets are put back before it ends.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/Changelog.h"
#include "app/DesktopLoop.h"
#include "app/ExceptionDisplay.h"
#include "app/FrameRateDisplay.h"
#include "app/ShellScenes.h"
#include "model/ApplicationData.h"
#include "platform/core/Url.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

using ShellDisplays = test::ShellFixture;

// The panel's lines, without the trailing empty ones of a ring not yet full.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A text that ends in a line break gives no extra empty line here, since getline stops at the
    // end of the stream. Blank lines between others are kept, so indices still match the panel's
    // rows.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST_F(ShellDisplays, KeepsTheLast50LinesNewestFirstAndOpensOnlyOnAnError) {
    Boot();
    ExceptionDisplay& display = *ExceptionDisplay::instance;
    EXPECT_FALSE(display.IsShowing()) << "hidden at start";
    for (int i = 1; i <= 51; ++i) Log::Info("Test: line " + std::to_string(i));
    Log::Warning("Test: a warning");
    EXPECT_FALSE(display.IsShowing()) << "a warning does not open the panel";

    const std::vector<std::string> lines = Lines(display.PanelText());
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "Test: a warning");
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i)], "Test: line " + std::to_string(52 - i));

    Log::Error("Test: it broke");
    ASSERT_TRUE(display.IsShowing());
    // From here the label itself is read rather than PanelText(), which shows that opening the
    // panel also filled it.
    EXPECT_EQ(Lines(display.displayText->text)[0], "Test: it broke");
    EXPECT_EQ(Lines(display.displayText->text)[1], "Test: a warning");
    display.DeactivateLogs();
    EXPECT_FALSE(display.IsShowing());
    // The development button opens it with what has been logged, without a trace.
    display.DisplayLogs();
    EXPECT_TRUE(display.IsShowing());
}

using ErrorLogThreads = test::ShellFixture;

// The error is logged on a worker, yet subscribers must hear of it from the main thread during the
// next frame. A default thread id equals no running thread's id, so the last comparison also fails
// if the subscriber was never called.
TEST_F(ErrorLogThreads, AnErrorOfAWorkerThreadReachesThePanelOnTheMainThreadOnly) {
    Boot();
    ExceptionDisplay& display = *ExceptionDisplay::instance;
    std::thread::id panelThread;
    // The callback writes to a local variable by reference, so it has to be unsubscribed before
    // the test returns.
    const int watch = Log::Subscribe([&](const Log::Line& line) {
        if (line.text == "Worker: failed") panelThread = std::this_thread::get_id();
    });
    std::thread worker([] { Log::Error("Worker: failed"); });
    // Joining first makes the next check certain: the line has been logged by then, and what is
    // still to come is the main thread's frame.
    worker.join();
    EXPECT_FALSE(display.IsShowing()) << "nothing reaches the panel off the main thread";
    runtime->Step();
    EXPECT_TRUE(display.IsShowing());
    EXPECT_EQ(Lines(display.displayText->text)[0], "Worker: failed");
    EXPECT_EQ(panelThread, std::this_thread::get_id());
    Log::Unsubscribe(watch);
}

TEST_F(ShellDisplays, TheMailReportCarriesThePanelToTheSupportAddress) {
    options.supportAddress = "help@example.org";
    Boot();
    std::string opened;
    // The opener stands in for the system's mail program. It copies the link, because a
    // string_view need not outlive the call, and returns true so that SendMail() reports success.
    Url::SetOpener([&](std::string_view link) {
        opened = link;
        return true;
    });
    Log::Error("Test: a & b = 100%");
    EXPECT_TRUE(ExceptionDisplay::instance->SendMail());
    // The opener refers to the local string, so it is cleared as soon as the link has been caught.
    Url::SetOpener({});
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means
    // "begins with". The body opens with the newest line: "a & b" becomes "a%20%26%20b", and the
    // line break after it becomes %0A.
    EXPECT_EQ(opened.rfind("mailto:help@example.org?subject=GearsprintErrorReport%20%2B%20" +
                               Application::version() + "&body=Test%3A%20a%20%26%20b%20%3D%20100%25%0A",
                           0),
              0u)
        << opened;
    // Spaces must be written as %20, since a mail link takes a plus sign literally; the real plus
    // in the subject is %2B.
    EXPECT_EQ(opened.find('+'), std::string::npos);
}

// A changelog panel with its text label, on a screen canvas of the test's runtime.
Changelog& MakeChangelog(SceneRuntime& runtime) {
    // The runtime owns the panel, so the returned reference ends with that runtime and a test that
    // boots again has to build a new one.
    SceneObject& panel = runtime.CreateObject("Changelog");
    panel.AddComponent<RectTransform>();
    Changelog& changelog = panel.AddComponent<Changelog>();
    changelog.SetSize(720, 400);
    SceneObject& text = panel.AddChild("Text");
    text.AddComponent<RectTransform>().sizeDelta = {680, 300};
    changelog.text = &text.AddComponent<Label>();
    changelog.heightOffset = 80;
    return changelog;
}

// The versions a changelog text lists, in order.
std::vector<std::string> Versions(const std::string& text) {
    std::vector<std::string> versions;
    // The opening tag with its label is 12 characters long. For "<b>Version: 2.03</b>" at position
    // 0 the closing tag is at 16, and 16 - 0 - 12 leaves the four characters of "2.03".
    for (size_t at = text.find("<b>Version: "); at != std::string::npos;
         at = text.find("<b>Version: ", at + 1))
        versions.push_back(text.substr(at + 12, text.find("</b>", at) - at - 12));
    return versions;
}

TEST_F(ShellDisplays, TheChangelogListsWholeVersionsUpToTwelveChangesSinceTheLastKnown) {
    Boot();
    Changelog& changelog = MakeChangelog(*runtime);
    // Ten changes; with "1.5" there would be fourteen.
    const std::vector<std::string> newestTen = {"2.03", "2.02", "2.01", "2.0", "1.61", "1.6"};
    // The two names hold the same list for different reasons: one is cut by the limit on changes,
    // the other ends because 1.5 has already been seen.
    const std::vector<std::string>& sinceOneSix = newestTen;
    const struct {
        std::vector<std::string> seen;
        bool all;
        std::vector<std::string> shown;
    } table[] = {
        {{}, true, newestTen},
        {{"2.03"}, true, newestTen},
        {{"1.5"}, false, sinceOneSix},
        {{"1.5", "0.1.0"}, false, sinceOneSix},
        {{"0.5", "9.9"}, false, newestTen},
        {{"2.01"}, false, {"2.03", "2.02"}},
        {{"2.03"}, false, {}},
    };
    // The flag asks for the list whatever has been seen, so 2.03 as the last version gives the
    // full list with it and nothing without it. An unknown last entry such as 9.9 does not empty
    // the list.
    for (const auto& row : table) {
        SCOPED_TRACE(row.seen.empty() ? "none" : row.seen.back());
        EXPECT_EQ(Versions(changelog.ChangesText(row.seen, row.all)), row.shown);
    }
    // Pins the exact markup: a bold version line, then a bullet with an indented text for each
    // change, with a line break after every line.
    const std::string text = changelog.ChangesText({"2.02"}, false);
    EXPECT_EQ(
        text,
        "<b>Version: 2.03</b>\n\u2022<indent=1em>Fixes for random crashes after last API update.</indent>\n"
        "\u2022<indent=1em>Fixing resume game crashes.</indent>\n");
}

TEST_F(ShellDisplays, TheChangelogShowsOncePerVersionAndNotOnTheFirstRun) {
    // First run ever: no panel, the version recorded and saved.
    Boot();
    // A pointer rather than a reference, because it is aimed at a new panel after each restart.
    Changelog* changelog = &MakeChangelog(*runtime);
    changelog->Activate();
    EXPECT_FALSE(changelog->Object().ActiveSelf());
    ASSERT_TRUE(ApplicationData().Load());
    EXPECT_EQ(ApplicationData().Load()->applicationVersion, std::vector<std::string>{Application::version()});
    // The write time serves as proof for the second start: if it has not moved, the record was not
    // saved again.
    const auto saved = std::filesystem::last_write_time(folder / "ApplicationData");

    // A second start of the same version: nothing shown, nothing saved.
    runtime.reset();
    Boot();
    changelog = &MakeChangelog(*runtime);
    changelog->Activate();
    EXPECT_FALSE(changelog->Object().ActiveSelf());
    EXPECT_EQ(std::filesystem::last_write_time(folder / "ApplicationData"), saved);

    // After an update from 1.5: the changes since, sized to the text.
    runtime.reset();
    // The older record is written while no runtime exists, so the next boot finds it as if left by
    // an earlier release.
    ApplicationData older;
    older.applicationVersion = {"1.5"};
    older.Save();
    Boot();
    changelog = &MakeChangelog(*runtime);
    changelog->Activate();
    EXPECT_TRUE(changelog->Object().ActiveSelf());
    EXPECT_EQ(Versions(changelog->text->text).front(), "2.03");
    const float height = changelog->GetHeight();
    // The 80 is the height offset given in MakeChangelog(), so the text itself must account for
    // more than 100.
    EXPECT_GT(height, 80.0f + 100.0f);
    EXPECT_LE(height, Changelog::maxHeight);
    // The running version is appended and the earlier one stays, which keeps the history in order
    // with the latest last.
    EXPECT_EQ(ApplicationData().Load()->applicationVersion,
              (std::vector<std::string>{"1.5", Application::version()}));
}

TEST_F(ShellDisplays, TheFrameRateShowsOncePerSecondInADevelopmentReleaseOnly) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development);
        options.switches.releaseType =
            development ? GameManager::ReleaseType::DEVELOPMENT : GameManager::ReleaseType::PRODUCTION;
        // The old runtime goes first, since Boot() builds the new one before its assignment would
        // release the old, and two would briefly exist together.
        runtime.reset();
        Boot();
        Label* label = runtime->FindObject("FrameRate")->GetComponent<Label>();
        // At 60 frames a second, 30 frames are half a second. The 45 that follow bring the total
        // to about 1.25 seconds, past the first update but short of a second one.
        runtime->Run(30);
        EXPECT_EQ(label->text, "") << "not before a second has passed";
        runtime->Run(45);
        EXPECT_EQ(label->text, development ? "Frame rate = 60" : "");
    }
}

// Draws the interface of the runtime on black and reads the screen back.
Image DrawInterface(SceneRuntime& runtime, const std::string& png) {
    Renderer renderer;
    Camera clear;
    clear.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // An empty render list still clears the screen, so a pixel that is not black afterwards was
    // drawn by the interface.
    renderer.Render(clear, RenderList{});
    UiRenderer interface;
    interface.DrawScreenCanvases(runtime, renderer);
    Image image = ScreenCapture::ReadScreen();
    ScreenCapture::WritePng(png, image);
    return image;
}

// Pixels of a rectangle (origin at the bottom left) whose colour is `rgb` within 6, and
// bright ones (text), out of all.
struct Census {
    int matching = 0;
    int bright = 0;
    int all = 0;
};
// The upper bounds are exclusive, so 0 to 200 covers 200 columns. Matching and bright are counted
// independently, and callers interested in text alone may pass any colour.
Census Count(const Image& image, int x0, int y0, int x1, int y1, glm::ivec3 rgb) {
    Census census;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = image.Pixel(x, y);
            ++census.all;
            census.matching +=
                std::abs(p[0] - rgb.r) <= 6 && std::abs(p[1] - rgb.g) <= 6 && std::abs(p[2] - rgb.b) <= 6;
            census.bright += p[0] > 180 && p[1] > 180 && p[2] > 180;
        }
    return census;
}

TEST_F(ShellDisplays, TheChangelogAndTheErrorLogDrawOverEverything) {
    GraphicsContext* context = test::HeadlessContext();
    ASSERT_NE(context, nullptr);
    // Sets the size that the pixel coordinates below rely on. The context does not belong to the
    // test, so the size is set back at the end.
    context->SetSize(1280, 720);
    ApplicationData older;
    older.applicationVersion = {"1.5"};
    older.Save();
    Boot();
    SceneObject& canvas = runtime->CreateObject("Menu");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Changelog& changelog = ShellScenes::BuildChangelog(canvas);
    changelog.Activate();
    runtime->Step();
    ASSERT_TRUE(changelog.Object().ActiveSelf());

    // The panel at the centre of the screen, its height fitted to the text, the text on it.
    const Image menu = DrawInterface(*runtime, "shell-changelog.png");
    ASSERT_EQ(menu.width, 1280);
    // The screen's middle row is 360. A panel 300 high gives a half of 150 and rows 214 to 506,
    // the 4 pixels at either end keeping the edges out of the count.
    const int half = static_cast<int>(changelog.GetHeight() / 2);
    const Census panel = Count(menu, 260, 360 - half + 4, 1020, 360 + half - 4, {30, 34, 40});
    EXPECT_GT(panel.matching, panel.all / 2) << "the panel's backdrop";
    EXPECT_GT(panel.bright, 2000) << "its text";
    const Census outside = Count(menu, 0, 0, 200, 720, {0, 0, 0});
    EXPECT_EQ(outside.matching, outside.all);

    // An error: the error log covers the screen but its margin, the newest line at its top.
    Log::Error("Test: shown on top");
    runtime->Step();
    const Image error = DrawInterface(*runtime, "shell-error-log.png");
    const Census cover = Count(error, 60, 60, 1220, 600, {20, 22, 26});
    // A fifth of the area is left for the glyphs and their soft edges, which do not match the
    // backdrop.
    EXPECT_GT(cover.matching, cover.all * 8 / 10);
    // Rows count from the bottom, so 560 to 620 is a strip near the top of the 720.
    EXPECT_GT(Count(error, 60, 560, 700, 620, {0, 0, 0}).bright, 300) << "the lines at the top";
    context->SetSize(160, 120);
}

// A true result means the window has used the event up, false that the game still gets it. Idling
// follows from two separate conditions, lost focus without leave to run in the background, or a
// minimised window.
TEST(WindowEvents, TheWindowsOwnKeysFocusAndMinimiseAreTakenOutOfTheGamesInput) {
    auto key = [](SDL_Keycode code, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        return event;
    };
    EXPECT_TRUE(DesktopLoop::HandleWindowEvent(key(SDLK_F11, 0), nullptr));
    EXPECT_TRUE(DesktopLoop::HandleWindowEvent(key(SDLK_RETURN, KMOD_LALT), nullptr));
    EXPECT_FALSE(DesktopLoop::HandleWindowEvent(key(SDLK_RETURN, 0), nullptr)) << "Enter alone is the game's";
    EXPECT_FALSE(DesktopLoop::HandleWindowEvent(key(SDLK_ESCAPE, 0), nullptr));

    auto window = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    Application::runInBackground = false;
    EXPECT_FALSE(Application::ShouldIdle());
    DesktopLoop::HandleWindowEvent(window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr);
    EXPECT_TRUE(Application::ShouldIdle());
    Application::runInBackground = true;
    EXPECT_FALSE(Application::ShouldIdle()) << "allowed to run in the background";
    DesktopLoop::HandleWindowEvent(window(SDL_WINDOWEVENT_MINIMIZED), nullptr);
    EXPECT_TRUE(Application::ShouldIdle()) << "a minimised window draws nothing";
    DesktopLoop::HandleWindowEvent(window(SDL_WINDOWEVENT_RESTORED), nullptr);
    DesktopLoop::HandleWindowEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr);
    // Leave to run in the background would hide a focus still counted as lost, so it is withdrawn
    // before the final check.
    Application::runInBackground = false;
    EXPECT_FALSE(Application::ShouldIdle());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(DesktopLoop::HandleWindowEvent(quit, nullptr));
    EXPECT_TRUE(Application::QuitRequested());
    // The quit request is static state and would otherwise still be set for tests run later in the
    // process.
    Application::ResetQuit();
}

}  // namespace
}  // namespace gs
