#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gs {

// An ordered list of listeners that a control calls when something happens to
// it (a click, a new value). Listeners run in the order they were added; one
// added or removed while the event runs takes effect from the next call.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Appends a listener and returns its id, for RemoveListener.
    std::uint64_t AddListener(Listener listener) {
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    // Removes the listener with that id (nothing when there is none).
    void RemoveListener(std::uint64_t id) {
        std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    // Removes every listener.
    void RemoveAllListeners() { listeners.clear(); }
    // Number of listeners.
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    // Calls every listener in order of addition.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot)
            if (entry.listener) entry.listener(args...);
    }

private:
    struct Entry {
        std::uint64_t id = 0;
        Listener listener;
    };
    std::vector<Entry> listeners;
    std::uint64_t lastId = 0;
};

}  // namespace gs
