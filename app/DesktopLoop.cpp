#include "app/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "ai/AiPlanners.h"
#include "app/ApplicationManager.h"
#include "app/OnlineLauncher.h"
#include "app/ShellScenes.h"
#include "app/SoundLibrary.h"
#include "guided/PuzzleLevels.h"
#include "guided/Tutorial.h"
#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoardDigest.h"
#include "model/GameLaunch.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "platform/audio/AudioDevice.h"
#include "platform/cloud/CloudServices.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Screen.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/UiRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "ui/hud/AutoPlayWorker.h"
#include "ui/menu/MainMenu.h"

namespace gs {

namespace {

// Tells the screen services what the window has now.
void ReportScreen(GraphicsContext& context, Input* input) {
    const glm::ivec2 pixels = context.Size();
    Screen::SetSize(pixels.x, pixels.y);
    Screen::SetReportedDpi(context.DisplayDpi());
    if (input) input->SetScreenSize(pixels, context.WindowPoints());
}

// The rounds and placings of the autoplay games, one line each, on stdout.
class GameReport {
public:
    void AfterFrame() {
        PlayManager* manager = PlayManager::instance();
        if (manager != watched) {
            watched = manager;
            lastRound = manager ? manager->round : 0;
            reported = false;
        }
        if (!manager || !manager->mainBoard || reported) return;
        if (manager->round != lastRound) {
            // The round counter starts at 1 when the game is loaded; each step on ends a round.
            if (lastRound >= 1) {
                std::printf("round %d: %s  board %s\n", lastRound, Standings(*manager, false).c_str(),
                            BoardDigest::Text(*manager->mainBoard).c_str());
                std::fflush(stdout);
            }
            lastRound = manager->round;
        }
        if (manager->gameIsFinished) {
            reported = true;
            ++games;
            std::printf("game %d on %s after %d rounds: %s  board %s\n", games,
                        (manager->boardConfig ? manager->boardConfig->className.c_str() : "?"),
                        manager->round, Standings(*manager, true).c_str(),
                        BoardDigest::Text(*manager->mainBoard).c_str());
            std::fflush(stdout);
        }
    }

private:
    static std::string Standings(PlayManager& manager, bool placings) {
        std::vector<std::pair<const Pawn*, int>> order;
        for (const auto& [pawn, place] : manager.mainBoard->PawnPlacement()) order.push_back({pawn, place});
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return (a.second < 0 ? 1000 : a.second) < (b.second < 0 ? 1000 : b.second);
        });
        std::string text;
        for (const auto& [pawn, place] : order) {
            if (!text.empty()) text += placings ? "  " : ", ";
            if (placings)
                text += (place > 0 ? std::to_string(place) : std::string("-")) + ". " + pawn->name;
            else
                text +=
                    pawn->name + (place > 0 ? " finished " + std::to_string(place)
                                            : " " + std::to_string(pawn->NextCptIndex()) + " checkpoints");
        }
        return text;
    }

    PlayManager* watched = nullptr;
    int lastRound = 0;
    bool reported = false;
    int games = 0;
};

}  // namespace

bool DesktopLoop::HandleWindowEvent(const SDL_Event& event, GraphicsContext* context) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            const bool toggle = key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
            if (!toggle) return false;
            if (!event.key.repeat && context) context->ToggleFullscreen();
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SetMinimised(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    Application::SetMinimised(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            return true;
        default:
            return false;
    }
}

int DesktopLoop::Run(const LaunchOptions& options, const CloudServices& services) {
    // The log: to a file when asked, with the terminal kept quiet then.
    std::ofstream logFile;
    int logSubscription = 0;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::trunc);
        if (!logFile) {
            std::fprintf(stderr, "gearsprint: cannot write the log to %s\n", options.logFile.c_str());
            return 1;
        }
        Log::SetEcho(false);
        logSubscription = Log::Subscribe([&logFile](const Log::Line& line) {
            // Line by line, so that whoever follows the file (a test, another device's
            // operator) reads each line as it is logged.
            logFile << "[" << Log::LevelName(line.level) << "] " << line.text << '\n' << std::flush;
        });
    }
    Log::SetMainThread();
    if (!options.dataDir.empty()) DataFolder::SetPath(options.dataDir);

    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    GraphicsContext::Options window;
    window.width = options.width;
    window.height = options.height;
    window.visible = !options.headless;
    window.fullscreen = options.fullscreen;
    window.vsync = true;
    std::unique_ptr<GraphicsContext> context = GraphicsContext::Create(window);
    if (!context) {
        std::fprintf(stderr, "gearsprint: cannot open a window with a GLES 3 context\n");
        return 1;
    }
    Input input;
    ReportScreen(*context, &input);

    RegisterLayouts();
    RegisterPuzzleLevels();
    RegisterTutorial();
    InstallAiPlanners();
    if (options.seed) Utility::SeedSharedGenerators(*options.seed, *options.seed ^ GameLaunch::kSeedMix);
    AudioDevice audio(options.headless ? AudioDevice::Output::SILENT : AudioDevice::Output::AUTOMATIC);
    AudioDevice* previousAudio = AudioDevice::Install(&audio);
    SoundLibrary::SetUpMixer(audio.Mixer());
    // The clips are synthesized beside the start-up and handed to the sound
    // service once they are ready; until then the game is silent.
    std::future<std::unique_ptr<SoundLibrary>> synthesis =
        std::async(std::launch::async, [] { return std::make_unique<SoundLibrary>(); });
    std::unique_ptr<SoundLibrary> sounds;

    ShellScenes::Options shell;
    shell.switches = options.switches;
    shell.supportAddress = options.supportMail;
    shell.audio = &audio;
    shell.cloud = &services;
    shell.online = options.online;
    Log::Info("DesktopLoop: online play on " + services.description);
    shell.firstGame = options.FirstGame();
    // Nobody watches a headless run: its games keep the do-nothing screens.
    shell.hud = !options.headless;

    // Nobody watches a headless run: every frame is one sixtieth of a second of
    // game time, however long it takes to make, so the run is as fast as the
    // machine and the same frame by frame.
    // A headless online run keeps real time for its waits, which other devices share.
    const bool online = options.online.mode != OnlineLauncher::Options::Mode::NONE;
    RealClock realClock;
    ManualClock fixedClock(1.0 / 60.0);
    SteppedRealClock onlineClock(1.0 / 60.0);
    Clock& clock = !options.headless ? static_cast<Clock&>(realClock)
                   : online          ? static_cast<Clock&>(onlineClock)
                                     : static_cast<Clock&>(fixedClock);
    ScopedClock scopedClock(clock);
    int exitCode = 0;
    {
        SceneRuntime runtime;
        SceneRenderer scenes(runtime);
        scenes.presentAfterFrame = false;
        UiRenderer interface;
        // The board's markers lie on world-space canvases, drawn in the 3D pass.
        interface.AttachWorldCanvases(scenes, runtime);
        Renderer clearing;
        GameReport report;
        bool ending = false;
        bool quitting = false;
        bool playSceneShown = false;
        bool menuShown = false;

        runtime.inputHook = [&] {
            input.BeginFrame(clock.RealTime());
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (HandleWindowEvent(event, context.get())) {
                    if (event.type == SDL_WINDOWEVENT) ReportScreen(*context, &input);
                    continue;
                }
                input.HandleEvent(event);
            }
            if (EventSystem* events = EventSystem::Current(); events && !events->inputSource)
                events->inputSource = [&input] { return input.UiFrame(); };
        };
        runtime.renderHook = [&] {
            // Before the frame's scene loads, which may take a game that has just ended away.
            if (GameManager::IsInAutoplayTestMode()) report.AfterFrame();
            const ApplicationManager* manager = ApplicationManager::instance;
            ending = quitting || (options.frames > 0 && runtime.FrameCount() >= options.frames) ||
                     (options.games > 0 && manager && manager->gamesFinished >= options.games);
            // Nobody looks at a headless online run, whose frames other devices
            // wait for: it draws only the last one (for the screenshot).
            if (!(options.headless && online) || ending) {
                Camera clear;
                clear.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
                clearing.Render(clear, RenderList{});
                scenes.RenderFrame();
                interface.DrawScreenCanvases(runtime, clearing);
            }
            if (ending && !options.screenshot.empty()) {
                if (ScreenCapture::CaptureScreenshot(options.screenshot))
                    std::printf("gearsprint: the last frame is in %s\n", options.screenshot.c_str());
                else
                    exitCode = 1;
                std::fflush(stdout);
            }
            context->Present();
            if (!menuShown) {
                menuShown = runtime.FindComponent<MainMenu>() != nullptr;
                if (menuShown) Log::Info("DesktopLoop: the first frame of the main menu is drawn");
            }
            // Every game's first frame is logged, so a launch can be waited for.
            {
                const PlayManager* game = PlayManager::instance();
                const bool shown = game && game->mainBoard;
                if (shown && !playSceneShown)
                    Log::Info("DesktopLoop: the first frame of the play scene is drawn");
                playSceneShown = shown;
            }
        };

        ShellScenes::Register(runtime, shell);
        if (!runtime.LoadScene(ShellScenes::bootScene)) {
            exitCode = 1;
        } else {
            while (!ending) {
                if (Application::ShouldIdle() && !options.headless) {
                    // Nothing to draw: sleep until the window has news.
                    SDL_Event event;
                    if (SDL_WaitEventTimeout(&event, 250)) {
                        HandleWindowEvent(event, context.get());
                        ReportScreen(*context, &input);
                    }
                    if (!Application::QuitRequested()) continue;
                }
                if (!sounds && synthesis.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                    sounds = synthesis.get();
                    ShellScenes::UseSounds(*sounds);
                }
                quitting = Application::QuitRequested();
                const auto frameStart = std::chrono::steady_clock::now();
                runtime.Step();
                // Where presenting does not wait for the display (a display without
                // refresh), the frame's rest is slept, so the computer players' workers
                // get the processor and nothing spins.
                if (options.headless) {
                    // Frames that only poll the computer players' workers, or the
                    // online services, leave them the processor.
                    const PlayManager* manager = PlayManager::instance();
                    if (online || (manager && manager->isWaitingForAi))
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                const auto frameEnd =
                    frameStart + std::chrono::microseconds(1000000 * std::max(1, context->VSyncCount()) / 60);
                if (std::chrono::steady_clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
            }
        }
    }
    // A person's auto-play search that outlived its game ends with the application.
    AutoPlayWorker::StopAll();
    AudioDevice::Install(previousAudio);
    if (logSubscription) Log::Unsubscribe(logSubscription);
    if (OnlineLauncher::Failed()) exitCode = 1;
    return exitCode;
}

}  // namespace gs
