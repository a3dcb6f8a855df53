/*
 * Draws random numbers, wraps angles, computes factorials and builds mail links. Two helpers turn
 * raw 64-bit output into a bounded integer or a unit fraction. The free draws feed them from two
 * process-wide generators under a lock, while a RandomFloat uses its own generator without one.
 * Integer and float draws advance separate sequences, so one kind does not shift the other.
 */
#include "model/Utility.h"

#include <cmath>
#include <mutex>

#include "platform/core/Url.h"

namespace gs::Utility {

namespace {

// A generator shared between threads: every draw holds its lock.
struct SharedGenerator {
    std::mutex mutex;
    Generator generator{std::random_device{}()};
};

SharedGenerator& IntGenerator() {
    static SharedGenerator shared;
    return shared;
}

SharedGenerator& FloatGenerator() {
    static SharedGenerator shared;
    return shared;
}

}  // namespace

uint64_t DrawBelow(Generator& generator, uint64_t n) {
    // Rejection sampling keeps the draw uniform for every n.
    const uint64_t limit = Generator::max() - (Generator::max() % n + 1) % n;
    // Values above limit are redrawn, which leaves a count of accepted values divisible by n. For
    // n = 6 the top 4 values are rejected; for a power of two none are. An n of 0 would divide by
    // zero.
    uint64_t value;
    do {
        value = generator();
    } while (value > limit);
    return value % n;
}

double DrawUnit(Generator& generator) {
    // The top 53 bits are scaled by 2 to the power -53, so the largest result stays just below 1.
    return static_cast<double>(generator() >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

int Random(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can exceed the int range. An empty or reversed range
    // has already returned min without a draw.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    SharedGenerator& shared = IntGenerator();
    std::lock_guard lock(shared.mutex);
    return static_cast<int>(min + static_cast<int64_t>(DrawBelow(shared.generator, span)));
}

float Random(float min, float max) {
    SharedGenerator& shared = FloatGenerator();
    float d;
    {
        std::lock_guard lock(shared.mutex);
        d = static_cast<float>(DrawUnit(shared.generator));
    }
    return (max - min) * d + min;
}

void SeedSharedGenerators(uint64_t intSeed, uint64_t floatSeed) {
    {
        // The two locks are held one after the other, never together.
        std::lock_guard lock(IntGenerator().mutex);
        IntGenerator().generator.seed(intSeed);
    }
    std::lock_guard lock(FloatGenerator().mutex);
    FloatGenerator().generator.seed(floatSeed);
}

RandomFloat::RandomFloat() : random(std::random_device{}()) {}
// Going through uint32_t avoids sign extension: seed -1 becomes 4294967295.
RandomFloat::RandomFloat(int seed) : random(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}

float RandomFloat::Next(float min, float max) {
    return (max - min) * static_cast<float>(DrawUnit(random)) + min;
}

std::vector<int> Range(int start, int end) {
    std::vector<int> result;
    for (int i = start; i < end; ++i) result.push_back(i);
    return result;
}

int32_t Factorial(int n) {
    // Unsigned arithmetic wraps without undefined behaviour; the cast back gives the
    // two's-complement value a wrapping 32-bit multiply would.
    uint32_t product = 1;
    for (int k = 2; k <= n; ++k) product *= static_cast<uint32_t>(k);
    return static_cast<int32_t>(product);
}

// fmod keeps the sign of the angle, so both ends need a correction: 270 gives -90 and -190 gives
// 170, while 180 and -180 stay as they are.
float AngleInterval180(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a > 180.0f) return a - 360.0f;
    if (a < -180.0f) return a + 360.0f;
    return a;
}

float AngleInterval360(float angle) {
    float a = std::fmod(angle, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

std::string MyEscapeURL(std::string_view text) {
    std::string escaped = Url::Escape(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        // A mailto link does not read "+" as a blank, so blanks must be written as "%20".
        if (c == '+')
            out += "%20";
        else
            out.push_back(c);
    }
    return out;
}

std::string MailLink(std::string_view to, std::string_view subject, std::string_view body) {
    std::string link = "mailto:";
    link += to;
    link += "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
    return link;
}

bool SendEmail(std::string_view to, std::string_view subject, std::string_view body) {
    return Url::Open(MailLink(to, subject, body));
}

}  // namespace gs::Utility
