/*
 * Copies each event its Analytics subscription delivers into a list. The callback captures this,
 * so the destructor has to unsubscribe; one mutex guards the list in the callback, Events and
 * Clear.
 */
#include "platform/analytics/AnalyticsRecorder.h"

#include "platform/analytics/Analytics.h"

namespace gs {

AnalyticsRecorder::AnalyticsRecorder() {
    id = Analytics::Subscribe([this](const AnalyticsEvent& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
    });
}

AnalyticsRecorder::~AnalyticsRecorder() {
    Analytics::Unsubscribe(id);
}

std::vector<AnalyticsEvent> AnalyticsRecorder::Events() const {
    std::lock_guard lock(mutex);
    return events;
}

void AnalyticsRecorder::Clear() {
    std::lock_guard lock(mutex);
    events.clear();
}

}  // namespace gs
