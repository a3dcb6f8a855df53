#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gs::e2e {

// A started program, given its arguments as a list (no shell in between).
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    // Stops it when it still runs.
    ~ChildProcess();

    // Starts `arguments` (the program is looked up on the PATH) with the
    // environment of this process changed by `environment` ("NAME=value"
    // entries); `passFd`, when not negative, becomes the child's descriptor 3.
    // Its output goes to `outputFile` when one is named. Null when it cannot start.
    static std::optional<ChildProcess> Start(const std::vector<std::string>& arguments,
                                             const std::vector<std::string>& environment = {},
                                             int passFd = -1, const std::filesystem::path& outputFile = {});
    // True while it runs.
    bool Running();
    // Waits at most `seconds` for its end; its exit status, or nothing when it still runs.
    std::optional<int> Wait(double seconds);
    // Asks it to end (SIGTERM), and kills it when it has not ended within `seconds`.
    void Stop(double seconds = 5.0);
    // Kills it at once (SIGKILL), as a crash or a pulled plug would, and reaps it.
    void Kill(double seconds = 5.0);

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// Runs a program to its end within `seconds` and gives what it printed, or
// nothing when it failed or did not end in time.
std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& environment, double seconds);

// True when `program` is found on the PATH.
bool OnPath(const std::string& program);

// Waits, polling, until `done` holds or `seconds` have passed; the last answer of `done`.
bool WaitFor(const std::function<bool()>& done, double seconds);

// An X server of its own (Xvfb) on a free display.
class VirtualDisplay {
public:
    // Starts the server with one screen of the size; null when it does not come up.
    static std::optional<VirtualDisplay> Start(int width, int height);
    // "DISPLAY=:N", for the environment of the programs shown on it.
    std::string Environment() const { return "DISPLAY=:" + std::to_string(number); }

private:
    ChildProcess server;
    int number = -1;
};

// A picture of a window, RGB, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The pixel's three bytes.
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    // Reads an X window dump (xwd's own format, 24 or 32 bits a pixel); empty when it is not one.
    static Picture FromXwd(const std::vector<uint8_t>& file);
    // Writes the picture as a PNG; false when that fails.
    bool WritePng(const std::filesystem::path& path) const;
};

// The shift (dx, dy) in pixels, x to the right and y down, that best lays
// `before` onto `after`, searched up to `reach` pixels each way.
struct Shift {
    int dx = 0;
    int dy = 0;
};
Shift BestShift(const Picture& before, const Picture& after, int reach);

// Of `scales`, the magnification about (centreX, centreY) (pixels from the top
// left) that best turns `before` into `after`.
float BestScale(const Picture& before, const Picture& after, float centreX, float centreY,
                const std::vector<float>& scales);

// The whole lines of a text file that another process writes (none while it does not exist).
std::vector<std::string> FileLines(const std::filesystem::path& path);

}  // namespace gs::e2e
