/*
 * Hooks into the log for the object's lifetime and stores the lines delivered, for Contains() and
 * Count() to search.
 */
#include "tests/support/LogCapture.h"

namespace gs::test {

LogCapture::LogCapture(bool echo) : previousEcho(Log::SetEcho(echo)) {
    id = Log::Subscribe([this](const Log::Line& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    // The subscriber writes through `this`, so it must go before the object does.
    Log::Unsubscribe(id);
    Log::SetEcho(previousEcho);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& line : lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(Log::Level level) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.level >= level) ++n;
    return n;
}

}  // namespace gs::test
