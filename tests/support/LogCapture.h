#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace gs::test {

// Collects the log lines written while it lives and keeps stderr quiet, so a test
// can check what was logged without cluttering the output.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when some captured line contains `text`.
    bool Contains(const std::string& text) const;
    // Captured lines of at least `level`.
    int Count(Log::Level level) const;

    std::vector<Log::Line> lines;

private:
    int id;
    bool previousEcho;
};

}  // namespace gs::test
