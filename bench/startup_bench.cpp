// startup_bench: the time from the start of the gearsprint process to the
// first frame it draws of the main menu, and to the first frame of the play
// scene in the autoplay test mode, whose menu launches a classic game at
// once; headless (the offscreen video driver, no sound). Each iteration
// starts a new process in a data folder of its own, reads its log until the
// game says the frame is drawn, and ends it. Target: under 0.5 s for each.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kPlayMarker = "DesktopLoop: the first frame of the play scene is drawn";
constexpr const char* kMenuMarker = "DesktopLoop: the first frame of the main menu is drawn";

// Seconds from the spawn of the launcher with `flags` to the `marker` line, or
// a negative number when it never came.
double StartToMarker(const std::filesystem::path& data, const std::vector<std::string>& flags,
                     const std::string& marker) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments = {GS_GEARSPRINT, "--headless", "--seed",
                                          "1",           "--data-dir", data.string()};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double seconds = -1;
    if (spawned == 0) {
        FILE* log = fdopen(pipeEnds[0], "r");
        char line[4096];
        while (log && std::fgets(line, sizeof(line), log)) {
            if (std::string(line).find(marker) != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (log) std::fclose(log);
    } else {
        close(pipeEnds[0]);
    }
    return seconds;
}

// Runs the launcher once per iteration in a fresh data folder and times it to the marker.
void TimeToMarker(benchmark::State& state, const std::vector<std::string>& flags, const std::string& marker) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gs-startup-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const double seconds = StartToMarker(data, flags, marker);
        if (seconds < 0) {
            state.SkipWithError(("gearsprint never logged \"" + marker + "\"").c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(data);
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    TimeToMarker(state, {}, kMenuMarker);
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToFirstPlayFrame(benchmark::State& state) {
    TimeToMarker(state, {"--autoplay"}, kPlayMarker);
}
BENCHMARK(BM_StartToFirstPlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
