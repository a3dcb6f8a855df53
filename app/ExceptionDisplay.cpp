/*
 * Turns the game's log into an on-screen error report. After Awake subscribes, each log line goes
 * through Capture into the ring, and an error then rebuilds the panel's text with PanelText and
 * opens the panel. The subscription holds a raw pointer to this display, so OnDestroy or the
 * destructor must end it before the object is gone.
 */
#include "app/ExceptionDisplay.h"

#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/gui/Label.h"
#include "platform/scene/SceneObject.h"
#include "widgets/GeneralButton.h"

namespace gs {

ExceptionDisplay* ExceptionDisplay::instance = nullptr;

ExceptionDisplay::~ExceptionDisplay() {
    // Zero here if OnDestroy has already run, so the subscription is not ended twice.
    if (subscription) Log::Unsubscribe(subscription);
    if (instance == this) instance = nullptr;
}

void ExceptionDisplay::Awake() {
    instance = this;
    if (SceneObject* panel = background.Get()) panel->SetActive(false);
    if (GeneralButton* mail = mailButton.Get()) mail->AddCallback([this] { SendMail(); });
    if (GeneralButton* close = closeButton.Get()) close->AddCallback([this] { DeactivateLogs(); });
    // Subscribed at once, so that an error of the start-up (the game manager
    // starts before this display would) opens the panel too.
    subscription =
        Log::Subscribe([this](const Log::Line& line) { Capture(static_cast<int>(line.level), line.text); });
}

void ExceptionDisplay::OnDestroy() {
    if (subscription) Log::Unsubscribe(subscription);
    subscription = 0;
    if (instance == this) instance = nullptr;
}

void ExceptionDisplay::Capture(int level, const std::string& text) {
    ++count;
    // The count starts at -1, so the first line lands in slot 0; the 51st has count 50 and
    // overwrites slot 0, the oldest.
    queue[static_cast<size_t>(count % ringSize)] = text;
    if (level == static_cast<int>(Log::Level::ERROR)) DisplayLogs();
}

std::string ExceptionDisplay::PanelText(const std::string& stackTrace) const {
    if (count < 0) return {};
    const int newest = count % ringSize;
    std::string text = queue[static_cast<size_t>(newest)] + stackTrace;
    // The newest line stands on a line of its own, with or without a trace.
    if (text.empty() || text.back() != '\n') text += '\n';
    // Walks back from the newest slot, then wraps round to the oldest. With count 52 the newest is
    // slot 2, followed by 1 and 0, then 49 down to 3.
    for (int i = newest - 1; i >= 0; --i) text += queue[static_cast<size_t>(i)] + '\n';
    for (int i = ringSize - 1; i > newest; --i) text += queue[static_cast<size_t>(i)] + '\n';
    return text;
}

void ExceptionDisplay::DisplayLogs(const std::string& stackTrace) {
    if (Label* label = displayText.Get()) label->text = PanelText(stackTrace);
    if (SceneObject* panel = background.Get()) panel->SetActive(true);
}

void ExceptionDisplay::DeactivateLogs() {
    if (SceneObject* panel = background.Get()) panel->SetActive(false);
}

bool ExceptionDisplay::IsShowing() const {
    const SceneObject* panel = background.Get();
    return panel && panel->ActiveSelf();
}

bool ExceptionDisplay::SendMail() {
    std::string body = displayText ? displayText->text : PanelText();
    // The text runs from newest to oldest, so cutting its end drops the oldest lines.
    if (body.size() > maxMailBody) body.resize(maxMailBody);
    const std::string subject = "GearsprintErrorReport + " + Application::version();
    return Application::OpenURL(Utility::MailLink(supportAddress, subject, body));
}

}  // namespace gs
