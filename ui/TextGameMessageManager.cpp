#include "ui/TextGameMessageManager.h"

#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/scene/SceneRuntime.h"
#include "view/PrefabManager.h"

namespace gs {

Handle<TextGameMessageManager> TextGameMessageManager::instance;

namespace {

// A strip copied from the registry's template `name` under `parent`.
Handle<TextGameMessage> MakeStrip(SceneObject& parent, const std::string& name) {
    SceneObject* copy = name.empty() ? nullptr : parent.Runtime().Instantiate(name, &parent);
    TextGameMessage* strip = copy ? copy->GetComponent<TextGameMessage>() : nullptr;
    if (!strip) Log::Warning("TextGameMessageManager: no strip template " + name);
    return Handle<TextGameMessage>(strip);
}

}  // namespace

void TextGameMessageManager::Awake() {
    if (instance && instance.Get() != this) {
        duplicate = true;
        Runtime().Destroy(Object());
        return;
    }
    instance = this;
    if (PrefabManager* registry = PrefabManager::Instance()) {
        gameMessage = MakeStrip(Object(), registry->gui.textGameMessagePrefab);
        infoMessage = MakeStrip(Object(), registry->gui.infoMessagePrefab);
    } else {
        Log::Warning("TextGameMessageManager: no template registry for the strips");
    }
}

void TextGameMessageManager::OnEnable() {
    // The loop runs while the manager does; a message it had taken is not shown again.
    if (!duplicate) StartRoutine(WaitForMessage());
}

void TextGameMessageManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void TextGameMessageManager::ShowMessage(const std::string& text, std::int32_t time) {
    if (!GameManager::settings().showGameMessages) return;
    if (TextGameMessageManager* manager = instance.Get()) manager->queue.push_back({text, time});
}

void TextGameMessageManager::ShowInfo(const std::optional<std::string>& text) {
    TextGameMessageManager* manager = instance.Get();
    TextGameMessage* strip = manager ? manager->infoMessage.Get() : nullptr;
    if (!strip) return;
    if (!text) {
        strip->Deactivate();
        return;
    }
    strip->Setup(*text);
    if (!strip->isActive()) strip->Activate();
}

float TextGameMessageManager::CalculateTimeFromText(const std::string& text) {
    return 1.0f + 0.05f * float(Utf8::Utf16Length(text));
}

Routine TextGameMessageManager::WaitForMessage() {
    while (true) {
        while (queue.empty()) co_await NextFrame();
        const MessageData message = queue.front();
        queue.pop_front();
        TextGameMessage* strip = gameMessage.Get();
        if (!strip) continue;
        strip->Setup(message.text);
        if (!strip->isActive()) strip->Activate();
        // The message's time counts once the strip is in view, so that a message
        // that arrived while the strip was sliding out is seen for all of it.
        while (gameMessage && gameMessage->IsMoving()) co_await NextFrame();
        const float seconds = message.time >= 0 ? float(message.time) : CalculateTimeFromText(message.text);
        co_await WaitSeconds(seconds);
        if (queue.empty() && gameMessage) gameMessage->Deactivate();
        co_await NextFrame();
    }
}

}  // namespace gs
