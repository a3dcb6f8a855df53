#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/TextGameMessage.h"

namespace gs {

// The in-game message service: short announcements of the round and the
// screen ("... has been destroyed.", the timer's expiry, the low frame rate)
// wait in a first-in first-out queue and are shown one after another on the
// message strip, which slides out only when nothing waits after the last
// message's time; and an information strip that shows one text on demand (the
// tile inspector's rules). Messages are dropped while the game-messages option
// is off; the information strip does not ask it.
//
// One manager lives in the play scene's interface and is reached through
// `instance`; a second one destroys its own object. It makes its two strips
// from the registry's templates when it wakes. Main thread only.
class TextGameMessageManager : public CopyableComponent<TextGameMessageManager> {
public:
    // One queued message.
    struct MessageData {
        std::string text;
        // Whole seconds to show it; negative: the time its length gives.
        std::int32_t time = -1;
    };

    // The live manager.
    static Handle<TextGameMessageManager> instance;

    Handle<TextGameMessage> gameMessage;
    Handle<TextGameMessage> infoMessage;

    TextGameMessageManager() = default;
    // A copy starts with an empty queue and no strips.
    TextGameMessageManager(const TextGameMessageManager& other) : CopyableComponent(other) {}

    // Queues a message when the game-messages option is on; returns at once.
    static void ShowMessage(const std::string& text, std::int32_t time = -1);
    // Shows `text` on the information strip, sliding it in when it is out of
    // view; no text slides the strip out.
    static void ShowInfo(const std::optional<std::string>& text);
    // Seconds a message without its own time is shown: 1 + 0.05 per character
    // (UTF-16 code unit) of its text.
    static float CalculateTimeFromText(const std::string& text);

    // The messages waiting, oldest first.
    const std::deque<MessageData>& Queue() const { return queue; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Shows the queued messages one after another, for as long as the manager lives.
    Routine WaitForMessage();

    std::deque<MessageData> queue;
    bool duplicate = false;
};

}  // namespace gs
