/*
 * Runs programs, provides a private X server and measures window pictures. ChildProcess::Start and
 * RunForOutput both build a changed environment and argument pointers and spawn without a shell;
 * the first leaves a process to watch, the second blocks and collects output. Running is where a
 * ChildProcess learns that its child has ended and reaps it, so Wait, Stop and Kill go through it,
 * with WaitFor doing the polling. VirtualDisplay runs Xvfb as such a process and reads its display
 * number from a pipe. The picture functions decode a window dump and look for the shift or
 * magnification with the smallest mean grey difference.
 */
#include "tests/e2e/DesktopSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

extern char** environ;

namespace gs::e2e {

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// This process's environment with `changes` ("NAME=value") put in.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Names are compared whole, up to the first '=', so a change to PATH leaves PATHEXT alone.
        // A changed entry is dropped here so that the child does not get both the old and the new
        // value.
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const std::string& change) {
            return change.substr(0, change.find('=')) == name;
        });
        if (!replaced) result.push_back(text);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

// Spawning needs a null-terminated array of writable char pointers. These point into `texts`,
// which must outlive the result and stay unaltered while it is in use.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

uint32_t BigEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// The 8-bit value of a masked channel.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    // Brings the mask's lowest set bit down to bit 0, and the pixel with it; a zero mask would
    // loop forever, hence the test above. Mask 0x00FF0000 and pixel 0x00302010 end as mask 0xFF
    // and value 0x30.
    while (!(mask & 1u)) {
        mask >>= 1;
        pixel >>= 1;
        ++shift;
    }
    const uint32_t value = pixel & mask;
    // Narrower channels are stretched to 0..255: under a five-bit mask 31 gives 255, and 16 gives
    // 16 * 255 / 31 = 131.
    return uint8_t(mask == 0xFFu ? value : value * 255u / mask);
}

// A grey picture shrunk by `factor` in each direction (the mean of each block).
std::vector<float> Shrunk(const Picture& picture, int factor, int& width, int& height) {
    // Only whole blocks count: a width of 1283 with factor 8 gives 160 columns, and the last 3
    // pixels are left out.
    width = picture.width / factor;
    height = picture.height / factor;
    std::vector<float> grey(size_t(width) * size_t(height), 0.0f);
    for (int y = 0; y < height * factor; ++y)
        for (int x = 0; x < width * factor; ++x) {
            const uint8_t* p = picture.At(x, y);
            grey[size_t(y / factor) * size_t(width) + size_t(x / factor)] += float(p[0] + p[1] + p[2]);
        }
    for (float& value : grey) value /= float(3 * factor * factor);
    return grey;
}

}  // namespace

// --- Processes ---

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)), status(other.status) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended first; otherwise its pid would be overwritten and
        // nothing could stop or reap it. The source keeps pid -1, so its own destructor does
        // nothing.
        Stop();
        pid = std::exchange(other.pid, -1);
        status = other.status;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& arguments,
                                                const std::vector<std::string>& environment, int passFd,
                                                const std::filesystem::path& outputFile) {
    if (arguments.empty()) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error joins standard output in the same file. The child carries out the actions
        // in the order they were added, so descriptor 1 must be opened first.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = ChangedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    ChildProcess child;
    const int failed = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor of `child` from
        // signalling some other process.
        child.pid = -1;
        return std::nullopt;
    }
    return child;
}

bool ChildProcess::Running() {
    // Once a status is stored the child has been reaped and its pid may be reused, so it must not
    // be queried or signalled again.
    if (pid < 0 || status) return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        // A death by signal is reported the way shells do it: SIGKILL, number 9, becomes 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::Wait(double seconds) {
    // Running stores the status as a side effect, which ends the polling; if the time runs out
    // first, `status` is still empty.
    WaitFor([this] { return !Running(); }, seconds);
    return status;
}

void ChildProcess::Stop(double seconds) {
    if (!Running()) return;
    kill(pid, SIGTERM);
    // The limit applies to each of the two waits, so with the default a program that ignores
    // SIGTERM can hold this up for more than five seconds.
    if (Wait(seconds)) return;
    kill(pid, SIGKILL);
    Wait(seconds);
}

void ChildProcess::Kill(double seconds) {
    if (!Running()) return;
    kill(pid, SIGKILL);
    Wait(seconds);
}

std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& environment, double seconds) {
    int pipeFds[2];
    // Close-on-exec leaves the child only the copy on descriptor 1. Standard error is not
    // captured.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = ChangedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, read would not report the end of the output after the
    // child exits.
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string output;
    const Clock::time_point end = Clock::now() + Seconds(seconds);
    bool open = true;
    while (open && Clock::now() < end) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        // Waiting in slices of 50 ms lets the loop check the deadline even when the program prints
        // nothing.
        if (poll(&readable, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            open = false;
        else
            output.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    // `open` is still true only when the time ran out before the output ended. The program is then
    // killed, and what it printed so far is discarded.
    if (open) kill(pid, SIGKILL);
    int raw = 0;
    waitpid(pid, &raw, 0);
    if (open || !WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return std::nullopt;
    return output;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // With "/bin:/usr" the first pass covers 0 to 4 and the second 5 to 9, where find gives npos
    // and min cuts it to the size; start then becomes 10 and the loop ends.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const Clock::time_point end = Clock::now() + Seconds(seconds);
    while (!done()) {
        // One last look, so that a condition that came true during the final sleep still counts.
        // `done` must therefore bear being called again right after it answered false.
        if (Clock::now() >= end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// --- The X server ---

std::optional<VirtualDisplay> VirtualDisplay::Start(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The "3" is the descriptor on which ChildProcess::Start places passFd. With -noreset the
    // server does not reset when its last client leaves, as happens between two runs of a program.
    std::optional<ChildProcess> server = ChildProcess::Start(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {}, pipeFds[1]);
    // With this end closed, a server that dies early ends the pipe, and the loop below stops
    // instead of using up its 20 seconds.
    close(pipeFds[1]);
    if (!server) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    // The server writes its display number once it accepts clients.
    std::string written;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    // The newline shows that the number is complete; a read could otherwise end between the digits
    // of 12.
    while (written.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (poll(&readable, 1, 50) <= 0) continue;
        char buffer[64];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        written.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    // Leaving here destroys `server`, which stops an Xvfb that has not answered in time.
    if (written.find('\n') == std::string::npos) return std::nullopt;
    VirtualDisplay display;
    display.server = std::move(*server);
    display.number = std::atoi(written.c_str());
    return display;
}

// --- Pictures ---

Picture Picture::FromXwd(const std::vector<uint8_t>& file) {
    // The header: 25 big-endian 32-bit fields, then the window's name.
    constexpr size_t fields = 25;
    if (file.size() < fields * 4) return {};
    auto field = [&](size_t index) { return BigEndian(&file[index * 4]); };
    const uint32_t headerSize = field(0), version = field(1), format = field(2);
    const uint32_t width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
    const uint32_t colours = field(19);
    // A ZPixmap (format 2) of whole bytes.
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 ||
        height == 0 || width > 16384 || height > 16384 || colours > 65536)
        return {};
    // The colour table, 12 bytes an entry, lies between header and pixels: a 100-byte header and
    // 256 colours put the first pixel at 100 + 3072 = 3172.
    const size_t pixelsAt = size_t(headerSize) + size_t(colours) * 12;
    // The loops below index the file without further tests, so a row must hold its pixels and the
    // rows must fit in the file. Rows may be padded, which is why they are stepped by
    // bytesPerLine.
    if (bytesPerLine < width * (bitsPerPixel / 8) || pixelsAt + size_t(bytesPerLine) * height > file.size())
        return {};
    Picture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.rgb.resize(size_t(width) * size_t(height) * 3);
    const size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &file[pixelsAt + size_t(y) * bytesPerLine + size_t(x) * bytes];
            uint32_t pixel = 0;
            // Order 0 has the lowest byte first: the bytes 10 20 30 00 (hex) give 0x00302010, and
            // in the other order 0x10203000.
            for (size_t b = 0; b < bytes; ++b)
                pixel |= uint32_t(p[b]) << (byteOrder == 0 ? 8 * b : 8 * (bytes - 1 - b));
            uint8_t* out = &picture.rgb[(size_t(y) * width + x) * 3];
            out[0] = Channel(pixel, redMask);
            out[1] = Channel(pixel, greenMask);
            out[2] = Channel(pixel, blueMask);
        }
    return picture;
}

bool Picture::WritePng(const std::filesystem::path& path) const {
    return width > 0 && stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

Shift BestShift(const Picture& before, const Picture& after, int reach) {
    // Searched on pictures shrunk eightfold: the mean difference over the part
    // the two pictures share, for each shift.
    constexpr int factor = 8;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const std::vector<float> a = Shrunk(before, factor, w, h);
    const std::vector<float> b = Shrunk(after, factor, w2, h2);
    if (w != w2 || h != h2 || w == 0) return {};
    // Shifts are tried in whole blocks, so a reach of 60 gives 7 steps, at most 56 pixels each
    // way, and the answer is a multiple of 8.
    const int steps = reach / factor;
    Shift best;
    float bestScore = std::numeric_limits<float>::max();
    for (int dy = -steps; dy <= steps; ++dy)
        for (int dx = -steps; dx <= steps; ++dx) {
            float sum = 0.0f;
            int count = 0;
            // The bounds keep both y and y + dy inside the picture: with h = 100, dy = 2 runs y
            // from 0 to 97 and dy = -2 from 2 to 99.
            for (int y = std::max(0, -dy); y < std::min(h, h - dy); ++y)
                for (int x = std::max(0, -dx); x < std::min(w, w - dx); ++x) {
                    sum += std::abs(a[size_t(y) * size_t(w) + size_t(x)] -
                                    b[size_t(y + dy) * size_t(w) + size_t(x + dx)]);
                    ++count;
                }
            // Shifts that keep less than half the picture in common do not count.
            if (count < w * h / 2) continue;
            const float score = sum / float(count);
            // Among equal scores the first shift tried stays, the one with the smallest dy and
            // then the smallest dx.
            if (score < bestScore) {
                bestScore = score;
                best = {dx * factor, dy * factor};
            }
        }
    return best;
}

float BestScale(const Picture& before, const Picture& after, float centreX, float centreY,
                const std::vector<float>& scales) {
    // On pictures shrunk fourfold: `before` magnified about the centre and
    // compared with `after` over the middle half of the picture.
    constexpr int factor = 4;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const std::vector<float> a = Shrunk(before, factor, w, h);
    const std::vector<float> b = Shrunk(after, factor, w2, h2);
    if (w != w2 || h != h2 || w == 0) return 1.0f;
    const float cx = centreX / factor, cy = centreY / factor;
    float best = 1.0f;
    float bestScore = std::numeric_limits<float>::max();
    for (const float scale : scales) {
        float sum = 0.0f;
        int count = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                // Works backwards from a pixel of `after` to its source in `before`: with cx = 100
                // and scale 2, x = 140 comes from 100 + 40 / 2 = 120. A scale must not be zero.
                const int sx = int(std::lround(cx + (float(x) - cx) / scale));
                const int sy = int(std::lround(cy + (float(y) - cy) / scale));
                // A scale below 1 can put the source outside the picture. Such pixels are not
                // counted, and a scale with none left is passed over.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                sum +=
                    std::abs(a[size_t(sy) * size_t(w) + size_t(sx)] - b[size_t(y) * size_t(w) + size_t(x)]);
                ++count;
            }
        if (count == 0) continue;
        const float score = sum / float(count);
        if (score < bestScore) {
            bestScore = score;
            best = scale;
        }
    }
    return best;
}

// Reads the whole file anew on each call. While the writer only appends, a line keeps its index
// from call to call, and callers that remember a position depend on that.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // A last line still being written is not a line yet.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace gs::e2e
