#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace gs {

// Keeps in memory every analytics event sent while it lives, so a test can read
// back what a screen or a game mode reported.
class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // The events so far, oldest first.
    std::vector<AnalyticsEvent> Events() const;
    // Forgets the events so far.
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<AnalyticsEvent> events;
    int id;
};

}  // namespace gs
