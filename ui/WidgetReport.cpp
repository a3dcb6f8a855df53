/*
 * Turns the controls on the screen into one line of text and logs it once they have settled. Each
 * frame LateUpdate calls Describe, which lays out the root canvases and walks their trees,
 * narrowing a clip box at each scroll mask. The walk builds two strings side by side: the line
 * with exact rectangles, and a coarser key. Only the key decides whether something changed; the
 * line that gets logged is the one of the frame in which the key has settled.
 */
#include "ui/WidgetReport.h"

#include <algorithm>
#include <cmath>

#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/GeneralButton.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

namespace {

// The control's name: its button widget's object, else its own.
std::string NameOf(const SceneObject& object) {
    // A button's clickable part can be a child of its widget, so the search goes up through the
    // parents.
    if (const GeneralButton* button = object.GetComponentInParent<GeneralButton>(true))
        return button->Object().Name();
    return object.Name();
}

// A screen rectangle in pixels, origin at the bottom left.
struct Box {
    // The default box is practically unbounded, so it clips nothing until a mask narrows it.
    glm::vec2 low{-1e9f};
    glm::vec2 high{1e9f};
};

// The screen bounds of a rectangle of the canvas.
Box ScreenBox(const Canvas& canvas, const RectTransform& rect) {
    const glm::mat4 toScreen = canvas.RootToScreen();
    // Starts inside out, so the first corner sets both ends. For a turned rectangle the result is
    // the upright box around it.
    Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2& corner : rect.RootCorners()) {
        const glm::vec4 point = toScreen * glm::vec4(corner, 0.0f, 1.0f);
        box.low = glm::min(box.low, glm::vec2(point));
        box.high = glm::max(box.high, glm::vec2(point));
    }
    return box;
}

// Appends "name=x,y,w,h,i" for the part of the rectangle inside `clip` and
// on the screen, and to `key` the name, flag and centre only, so that a
// pulsing button counts as still.
void Add(std::string& line, std::string& key, const Canvas& canvas, const SceneObject& object,
         const Box& clip, bool interactable) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 screen = Canvas::ScreenSize();
    const Box box = ScreenBox(canvas, *rect);
    const glm::vec2 low = glm::max(box.low, clip.low);
    const glm::vec2 high = glm::min(box.high, clip.high);
    // Drops only what lies wholly off the screen. A control that crosses the edge keeps its full
    // rectangle, so x or y can be negative.
    if (high.x <= 0.0f || high.y <= 0.0f || low.x >= screen.x || low.y >= screen.y) return;
    // Also catches a control scrolled out of its mask, where the clipped high end falls below the
    // low end and the size is negative.
    if (high.x - low.x < 1.0f || high.y - low.y < 1.0f) return;
    const int x = int(std::lround(low.x));
    // Flips to a top-left origin: on a screen 1080 high, a top edge at 1000 from the bottom gives
    // y = 80.
    const int y = int(std::lround(screen.y - high.y));
    const int w = int(std::lround(high.x - low.x));
    const int h = int(std::lround(high.y - low.y));
    if (!line.empty()) line += ' ';
    const std::string name = NameOf(object);
    line += name + "=" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
            std::to_string(h) + "," + (interactable ? "1" : "0");
    // Growing about the centre leaves this unchanged: edges at 10 and 50 or at 8 and 52 both give
    // 30.
    key += name + "@" + std::to_string(int(std::lround((low.x + high.x) * 0.5f))) + "," +
           std::to_string(int(std::lround((low.y + high.y) * 0.5f))) + (interactable ? "+ " : "- ");
}

// `clip` is passed by value, so a mask narrows it for its own object and descendants but not for
// siblings. An inactive object or a nested canvas of another render mode ends the walk for its
// whole subtree.
void Walk(std::string& line, std::string& key, const Canvas& canvas, const SceneObject& object, Box clip) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested != &canvas) {
        if (nested->renderMode != Canvas::RenderMode::SCREEN_SPACE) return;
    }
    // A scroll view's mask hides what lies outside it.
    if (const RectMask* mask = object.GetComponent<RectMask>())
        if (const RectTransform* rect = object.GetComponent<RectTransform>();
            rect && mask->IsActiveAndEnabled()) {
            const Box box = ScreenBox(canvas, *rect);
            clip.low = glm::max(clip.low, box.low);
            clip.high = glm::min(clip.high, box.high);
        }
    // The first enabled match wins and ends the loop, so an object is listed at most once even if
    // it carries both a control and a tap area. Its children are walked all the same.
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        if (const auto* control = dynamic_cast<const Selectable*>(&component)) {
            Add(line, key, canvas, object, clip, control->IsInteractable());
            break;
        }
        if (const auto* blocker = dynamic_cast<const RaycastBlockerUI*>(&component);
            blocker && blocker->activatedCallbacks && blocker->pointerClickCallback.size() > 0) {
            Add(line, key, canvas, object, clip, true);
            break;
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) Walk(line, key, canvas, object.Child(i), clip);
}

}  // namespace

// `key` is appended to, not cleared, so the caller passes an empty string.
std::string WidgetReport::Describe(const SceneRuntime& runtime, std::string* key) {
    std::string line;
    std::string ignored;
    for (Canvas* canvas : Canvas::RootCanvases(runtime)) {
        if (canvas->renderMode != Canvas::RenderMode::SCREEN_SPACE) continue;
        // Placed as the next frame draws them (pointer hits lay them out the same way).
        canvas->UpdateLayout();
        Walk(line, key ? *key : ignored, *canvas, canvas->Object(), Box{});
    }
    return line;
}

void WidgetReport::LateUpdate() {
    if (!GameManager::IsDevelopmentRelease()) return;
    std::string key;
    std::string now = Describe(Runtime(), &key);
    if (key != candidate) {
        candidate = std::move(key);
        stableFrames = 0;
        return;
    }
    // A change restarts the count, and the set is logged on the twelfth unchanged frame after it.
    // A set that flickers away and returns equals `logged` and is not repeated; for the same
    // reason a screen empty from the start logs nothing.
    if (++stableFrames < settleFrames || candidate == logged) return;
    logged = candidate;
    Log::Info(std::string(prefix) + now);
}

}  // namespace gs
