/*
 * Drives the interface event system with scripted mouse and touch input and checks which objects
 * hear which events, and in what order. UiFixture supplies the canvas, the runtime and the event
 * system; the tests place boxes on the canvas, in coordinates centred on the screen, and feed
 * pointer states one at a time. Journal components on those boxes append to a shared list of
 * strings, so one comparison covers receiver, event and order together. Pointer state carries over
 * between calls within a test, so each step depends on where the previous one left the pointer and
 * its button.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/Button.h"
#include "platform/gui/GraphicRaycaster.h"
#include "platform/gui/Label.h"
#include "platform/gui/ScrollRect.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderTexture.h"

namespace gs {
namespace {

using test::UiFixture;

// Writes every pointer event it receives into a journal as "<object>.<event>".
class PointerJournal : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    explicit PointerJournal(std::vector<std::string>* journal) : journal(journal) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

private:
    // The name is read when the event arrives, so the object must still exist at that moment. The
    // journal is borrowed and must stay valid for as long as events are sent.
    void Note(const char* what) { journal->push_back(Object().Name() + "." + what); }
    std::vector<std::string>* journal;
};

// Only hears clicks.
class ClickJournal : public Component, public IPointerClickHandler {
public:
    explicit ClickJournal(std::vector<std::string>* journal) : journal(journal) {}
    void OnPointerClick(PointerEventData&) override { journal->push_back(Object().Name() + ".click"); }

private:
    std::vector<std::string>* journal;
};

using Journal = std::vector<std::string>;

TEST(UiEvents, ClickGoesToTheTopMostRaycastTarget) {
    UiFixture f;
    Journal journal;
    // Two overlapping boxes: the later sibling lies on top where they overlap.
    UiFixture::ImageBox(f.canvasObject, "below", {0, 0}, {100, 100})
        .Object()
        .AddComponent<ClickJournal>(&journal);
    // Sibling order decides the overlap: this box is added second, so it wins wherever both cover
    // the pointer.
    UiFixture::ImageBox(f.canvasObject, "above", {40, 0}, {100, 100})
        .Object()
        .AddComponent<ClickJournal>(&journal);
    // A label and an image that is no raycast target lie on top of both and take nothing.
    UiFixture::Box(f.canvasObject, "caption", {0, 0}, {300, 300}).AddComponent<Label>().text = "caption";
    UiFixture::ImageBox(f.canvasObject, "glass", {0, 0}, {300, 300}).raycastTarget = false;

    // Boxes extend half their size from the centre, so "below" covers x from -50 to 50 and "above"
    // from -10 to 90. 20 lies in both, -40 only in "below", and 200 lies beyond even the 300 wide
    // caption and glass, which end at 150.
    f.Click({20, 0});
    f.Click({-40, 0});
    f.Click({200, 0});
    EXPECT_EQ(journal, (Journal{"above.click", "below.click"}));
}

TEST(UiEvents, EventsGoToTheNearestHandlingAncestor) {
    UiFixture f;
    Journal journal;
    SceneObject& outer = UiFixture::Box(f.canvasObject, "outer", {0, 0}, {200, 200});
    outer.AddComponent<PointerJournal>(&journal);
    SceneObject& middle = UiFixture::Box(outer, "middle", {0, 0}, {100, 100});
    middle.AddComponent<ClickJournal>(&journal);
    // The icon has no handler of its own. It only gives the pointer something to hit, and the
    // search for a handler then climbs from it through "middle" to "outer".
    UiFixture::ImageBox(middle, "icon", {0, 0}, {50, 50});

    // The pointer arrives with the button up first, so that enter is recorded on its own before
    // the press.
    f.Mouse({0, 0}, false);
    f.Mouse({0, 0}, true);
    f.Mouse({0, 0}, false);
    // Enter reaches every object the pointer came into; down and up go to the
    // nearest handler of each (the outer box), the click to the middle one.
    // Down went to the outer box, so the click, which needs the pressed object, is not sent.
    EXPECT_EQ(journal, (Journal{"outer.enter", "outer.down", "outer.up"}));

    journal.clear();
    // Added after the icon and of the same size, this box now takes the hit. It handles both down
    // and click, so the pressed object and the click receiver are the same and the click goes
    // through. No "outer.enter" appears because the pointer has stayed inside the outer box since
    // the first part.
    SceneObject& inner = UiFixture::Box(middle, "inner", {0, 0}, {50, 50});
    inner.AddComponent<UiImage>();
    inner.AddComponent<PointerJournal>(&journal);
    f.Click({0, 0});
    EXPECT_EQ(journal, (Journal{"inner.enter", "inner.down", "inner.up", "inner.click"}));

    // A disabled handler is passed over.
    journal.clear();
    // The image stays enabled and still takes the hit; only the handler lookup changes. Down
    // climbs to "outer" and click to "middle", and since those differ there is again no click.
    inner.GetComponent<PointerJournal>()->SetEnabled(false);
    f.Click({0, 0});
    EXPECT_EQ(journal, (Journal{"outer.down", "outer.up"}));
}

TEST(UiEvents, ButtonClickRunsListenersInOrderOnlyWhenInteractable) {
    UiFixture f;
    UiImage& image = UiFixture::ImageBox(f.canvasObject, "button", {0, 0}, {100, 40});
    Button& button = image.Object().AddComponent<Button>();
    button.targetGraphic = &image;
    std::vector<int> calls;
    button.onClick.AddListener([&] { calls.push_back(1); });
    // The middle listener's handle is kept so that it can be removed below. The two left must
    // still run in the order they were added, giving 1 and then 3.
    const auto second = button.onClick.AddListener([&] { calls.push_back(2); });
    button.onClick.AddListener([&] { calls.push_back(3); });
    button.onClick.RemoveListener(second);

    // A full press is split into its steps here because each one has its own state: hovering
    // highlights, holding presses, and the release runs the listeners.
    f.Mouse({0, 0}, false);
    EXPECT_EQ(button.CurrentState(), Selectable::State::HIGHLIGHTED);
    // State colours go into the tint, apart from the image's own colour, so a state change can't
    // overwrite what the owner set.
    EXPECT_EQ(image.tint, button.colors.highlightedColor);
    f.Mouse({0, 0}, true);
    EXPECT_EQ(button.CurrentState(), Selectable::State::PRESSED);
    EXPECT_EQ(image.tint, button.colors.pressedColor);
    f.Mouse({0, 0}, false);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // The colour the image was given is never touched.
    EXPECT_EQ(image.color, glm::vec4(1.0f));

    button.SetInteractable(false);
    EXPECT_EQ(image.tint, button.colors.disabledColor);
    // The count stays at the two calls from the earlier click, which shows that the disabled
    // button ran nothing.
    f.Click({0, 0});
    EXPECT_EQ(calls.size(), 2u);
    // The pointer leaves the button, which ends at x 50, while it is disabled. Leaving must not
    // lift the disabled state, and since the pointer is gone, enabling the button afterwards
    // yields the normal state and not the highlighted one.
    f.Mouse({300, 0}, false);
    EXPECT_EQ(button.CurrentState(), Selectable::State::DISABLED);
    button.SetInteractable(true);
    EXPECT_EQ(button.CurrentState(), Selectable::State::NORMAL);
}

TEST(UiEvents, ReleaseOffThePressedObjectIsNoClick) {
    UiFixture f;
    Journal journal;
    UiFixture::ImageBox(f.canvasObject, "a", {-100, 0}, {80, 80})
        .Object()
        .AddComponent<PointerJournal>(&journal);
    UiFixture::ImageBox(f.canvasObject, "b", {100, 0}, {80, 80})
        .Object()
        .AddComponent<PointerJournal>(&journal);
    // "a" covers x from -140 to -60 and "b" from 60 to 140. The third call moves 200 pixels with
    // the button held, so that single step yields the exit, the enter, the start of the drag and
    // the first drag event. The fourth yields up and then endDrag, both sent to "a" although the
    // pointer is over "b".
    f.Mouse({-100, 0}, false);
    f.Mouse({-100, 0}, true);
    f.Mouse({100, 0}, true);
    f.Mouse({100, 0}, false);
    // "a" handles drags itself, so it keeps the press while dragged, but the release over "b" is no click.
    EXPECT_EQ(journal, (Journal{"a.enter", "a.down", "a.exit", "b.enter", "a.beginDrag", "a.drag", "a.up",
                                "a.endDrag"}));
}

// A box that handles presses and clicks inside a list that drags (a scroll view's content).
struct DragFixture : UiFixture {
    // Members are initialised in this order, after the base fixture: the list needs the base's
    // canvas object and the item needs the list as its parent. Reordering them would use a
    // reference before it is bound.
    Journal journal;
    SceneObject& list = ImageBox(canvasObject, "list", {0, 0}, {300, 300}).Object();
    SceneObject& item = ImageBox(list, "item", {0, 0}, {100, 50}).Object();

    DragFixture() {
        list.AddComponent<PointerJournal>(&journal);
        item.AddComponent<ClickJournal>(&journal);
    }
    // Presses at the centre, moves by `distance` pixels in two steps and releases there.
    void PressMoveRelease(float distance) {
        // Moves to the centre with the button up, which also brings the pointer back from where an
        // earlier call released it. Clearing the journal afterwards keeps the enter events out of
        // the expected lists.
        Mouse({0, 0}, false);
        journal.clear();
        Mouse({0, 0}, true);
        Mouse({0, distance / 2}, true);
        Mouse({0, distance}, true);
        Mouse({0, distance}, false);
    }
};

TEST(UiEvents, DragTakenByAnotherHandlerCancelsTheClick) {
    DragFixture f;
    // The steps are 10 pixels each. Two drag events are expected, so the first step must already
    // be past the default threshold.
    f.PressMoveRelease(20.0f);
    EXPECT_EQ(f.journal,
              (Journal{"list.down", "list.beginDrag", "list.drag", "list.drag", "list.up", "list.endDrag"}));

    // The list takes the press itself here (it handles down); a button that only
    // clicks is the usual case: the list's drag ends its click.
    DragFixture g;
    g.list.GetComponent<PointerJournal>()->SetEnabled(false);
    // With the journal on the list switched off, the item's click handler is what the press falls
    // to, while the scroll view is still found as the drag receiver.
    g.list.AddComponent<ScrollRect>();
    g.PressMoveRelease(20.0f);
    EXPECT_EQ(g.journal, Journal{}) << "no click after the scroll view took the drag";
    // The whole movement is 4 pixels, below the default threshold, so no drag starts and the item
    // keeps its click.
    g.PressMoveRelease(4.0f);
    EXPECT_EQ(g.journal, Journal{"item.click"}) << "a small wobble stays a click";
}

TEST(UiEvents, DragBeginsPastTheThreshold) {
    DragFixture f;
    // With the item's handler off, both the press and the click resolve to the list, so a click is
    // possible in this test.
    f.item.GetComponent<ClickJournal>()->SetEnabled(false);
    f.events.pixelDragThreshold = 50;
    // The steps reach 15 and then 30 pixels, both short of 50. The pointer ends above the item,
    // whose top is at y 25, but is still within the list, so the list hears neither exit nor
    // enter.
    f.PressMoveRelease(30.0f);
    EXPECT_EQ(f.journal, (Journal{"list.down", "list.up", "list.click"}));
    f.PressMoveRelease(60.0f);
    // The drag begins on the second step, past 50 pixels; the list dragged
    // itself, so its own click still follows.
    EXPECT_EQ(f.journal,
              (Journal{"list.down", "list.beginDrag", "list.drag", "list.up", "list.click", "list.endDrag"}));
}

TEST(UiEvents, EnterAndExitFollowTheObjectsThePointerCrosses) {
    UiFixture f;
    Journal journal;
    SceneObject& panel = UiFixture::ImageBox(f.canvasObject, "panel", {0, 0}, {200, 200}).Object();
    panel.AddComponent<PointerJournal>(&journal);
    UiFixture::ImageBox(panel, "child", {50, 0}, {50, 50}).Object().AddComponent<PointerJournal>(&journal);
    UiFixture::ImageBox(f.canvasObject, "other", {300, 0}, {50, 50})
        .Object()
        .AddComponent<PointerJournal>(&journal);

    // The panel covers x from -100 to 100, the child 25 to 75 and "other" 275 to 325. Moving
    // between panel and child only enters or exits the child, since the pointer is inside the
    // panel either way. Leaving from the child to "other" exits the innermost object first, then
    // its parent, before the new object is entered.
    f.Mouse({-50, 0}, false);
    f.Mouse({50, 0}, false);
    f.Mouse({-50, 0}, false);
    f.Mouse({50, 0}, false);
    f.Mouse({300, 0}, false);
    f.Mouse({300, 250}, false);
    EXPECT_EQ(journal, (Journal{"panel.enter", "child.enter", "child.exit", "child.enter", "child.exit",
                                "panel.exit", "other.enter", "other.exit"}));
}

TEST(UiEvents, FingersEnterOnTouchAndLeaveOnLift) {
    UiFixture f;
    Journal journal;
    UiFixture::ImageBox(f.canvasObject, "button", {0, 0}, {100, 100})
        .Object()
        .AddComponent<PointerJournal>(&journal);
    f.Touch(3, {0, 0}, true);
    EXPECT_TRUE(f.events.IsPointerOverGameObject(3));
    // Repeating the same position with the finger still down must add no event to the journal.
    f.Touch(3, {0, 0}, true);
    f.Touch(3, {0, 0}, false);
    EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));
    EXPECT_EQ(f.events.GetLastPointerEventData(3), nullptr) << "a lifted finger is forgotten";
    EXPECT_FALSE(f.events.IsPointerOverGameObject(3));
}

TEST(UiEvents, PointerOverInterfaceCanLeaveOutALayer) {
    UiFixture f;
    constexpr int badgeLayer = 9;
    SceneObject& badge = UiFixture::Box(f.canvasObject, "badge", {-100, 0}, {50, 50});
    badge.AddComponent<UiImage>();
    // The canvas is put on the left-out layer too, while the button below it is on another. The
    // last check still counts the button, so the hit object's own layer decides and not that of
    // its canvas.
    f.canvasObject.layer = badgeLayer;
    badge.layer = badgeLayer;
    SceneObject& button = UiFixture::ImageBox(f.canvasObject, "button", {100, 0}, {50, 50}).Object();
    button.layer = 5;

    f.Mouse({0, 200}, false);
    EXPECT_FALSE(f.events.IsPointerOverGameObject());
    f.Mouse({-100, 0}, false);
    EXPECT_TRUE(f.events.IsPointerOverGameObject());
    // The first argument is the pointer id, -1 for the mouse; the second is the layer whose
    // objects don't count.
    EXPECT_FALSE(f.events.IsPointerOverGameObject(-1, badgeLayer));
    f.Mouse({100, 0}, false);
    EXPECT_TRUE(f.events.IsPointerOverGameObject(-1, badgeLayer));
}

TEST(UiEvents, InactiveAndDestroyedObjectsTakeNoHits) {
    UiFixture f;
    Journal journal;
    SceneObject& box = UiFixture::ImageBox(f.canvasObject, "box", {0, 0}, {100, 100}).Object();
    box.AddComponent<PointerJournal>(&journal);
    box.SetActive(false);
    f.Click({0, 0});
    EXPECT_TRUE(journal.empty());
    box.SetActive(true);
    f.Mouse({0, 0}, false);
    f.Mouse({0, 0}, true);
    // Destroyed between press and release, while the event system has it as both the hovered and
    // the pressed object. The reference `box` must not be used after this.
    f.runtime.DestroyImmediate(box);
    f.Mouse({0, 0}, false);  // the pressed object is gone: nothing to send, nothing crashes
    EXPECT_EQ(journal, (Journal{"box.enter", "box.down"}));
    EXPECT_FALSE(f.events.IsPointerOverGameObject());
}

// Destroys its own object at once when told of an event.
class SelfDestruct : public Component,
                     public IPointerDownHandler,
                     public IPointerClickHandler,
                     public IPointerExitHandler {
public:
    bool onDown = false, onClick = false, onExit = false;
    void OnPointerDown(PointerEventData&) override {
        // The object is gone when this returns, and this component with it, so nothing may touch a
        // member afterwards.
        if (onDown) Runtime().DestroyImmediate(Object());
    }
    void OnPointerClick(PointerEventData&) override {
        if (onClick) Runtime().DestroyImmediate(Object());
    }
    void OnPointerExit(PointerEventData&) override {
        if (onExit) Runtime().DestroyImmediate(Object());
    }
};

TEST(UiEvents, HandlersMayDestroyWhatTheyAreToldAbout) {
    UiFixture f;
    // Builds a panel with a smaller child at its centre and returns the child's component, so that
    // the caller can choose the event that destroys it. Each new panel covers the earlier ones, so
    // a pointer at the centre meets the newest child first.
    auto make = [&](const char* name) -> SelfDestruct& {
        SceneObject& panel = UiFixture::ImageBox(f.canvasObject, name, {0, 0}, {100, 100}).Object();
        SceneObject& child = UiFixture::ImageBox(panel, "child", {0, 0}, {50, 50}).Object();
        return child.AddComponent<SelfDestruct>();
    };
    make("clicked").onClick = true;
    f.Click({0, 0});
    make("pressed").onDown = true;
    f.Click({0, 0});
    make("left").onExit = true;
    f.Mouse({0, 0}, false);
    // 40 is outside the child, which ends at 25, but inside the panel, which ends at 50. Only the
    // child is left here, and it destroys itself during the exit call.
    f.Mouse({40, 40}, false);
    f.Mouse({300, 0}, false);
    // A touch over the remaining panels checks that a new pointer works after all three removals.
    f.Touch(1, {0, 0}, true);
    f.Touch(1, {0, 0}, false);
    EXPECT_EQ(f.canvasObject.ChildCount(), 3) << "the panels stay; each child went when told";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.canvasObject.Child(i).ChildCount(), 0);
    EXPECT_FALSE(f.events.IsPointerOverGameObject());
}

TEST(UiEvents, CanvasesStackBySortingOrderAndRaycastersSwitchHits) {
    UiFixture f;
    SceneObject& overlayObject = f.runtime.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    UiFixture::ImageBox(f.canvasObject, "base", {0, 0}, {100, 100});
    UiFixture::ImageBox(overlayObject, "popup", {0, 0}, {100, 100});
    // Names the object of the front hit, or gives an empty string when nothing is hit.
    auto top = [&] {
        const auto hits = f.events.RaycastAll(UiFixture::Screen({0, 0}));
        return hits.empty() ? std::string() : hits.front().graphic->Object().Name();
    };
    EXPECT_EQ(top(), "popup") << "equal orders: the later canvas is on top";
    overlay.sortingOrder = -1;
    EXPECT_EQ(top(), "base");
    overlay.sortingOrder = 1;
    EXPECT_EQ(top(), "popup");
    overlayObject.AddComponent<GraphicRaycaster>().SetEnabled(false);
    EXPECT_EQ(top(), "base") << "a canvas whose raycaster is off takes no hits";
    // One hit in total shows that the popup is missing from the list altogether, not merely sorted
    // below.
    EXPECT_EQ(f.events.RaycastAll(UiFixture::Screen({0, 0})).size(), 1u);
}

TEST(UiEvents, WorldSpaceCanvasTakesHitsThroughItsCamera) {
    UiFixture f;
    Camera camera;
    camera.targetTexture = std::make_shared<RenderTexture>(800, 600);
    SceneObject& boardObject = f.runtime.CreateObject("Markers");
    Canvas& board = boardObject.AddComponent<Canvas>();
    board.renderMode = Canvas::RenderMode::WORLD_SPACE;
    board.eventCamera = &camera;
    board.Rect().sizeDelta = {200, 100};
    boardObject.SetPosition({0, 0, 10});
    // At this scale 100 canvas units make one world unit, so the 200 by 100 board measures 2 by 1.
    // The marker's centre at canvas x 50 lies at world x 0.5, the point projected below.
    boardObject.SetLocalScale({0.01f, 0.01f, 0.01f});
    Journal journal;
    UiFixture::ImageBox(boardObject, "marker", {50, 0}, {20, 20})
        .Object()
        .AddComponent<ClickJournal>(&journal);

    const glm::vec3 onScreen = camera.WorldToScreenPoint({0.5f, 0, 10});
    // Screen points count from a corner, while the fixture's input counts from the centre, so half
    // the screen size is taken off.
    const glm::vec2 at(onScreen.x - UiFixture::WIDTH / 2, onScreen.y - UiFixture::HEIGHT / 2);
    f.Click(at);
    EXPECT_EQ(journal, Journal{"marker.click"});
    f.Click(at + glm::vec2(30, 0));
    EXPECT_EQ(journal.size(), 1u) << "beside the marker";

    // Screen-space canvases lie over the world.
    UiFixture::ImageBox(f.canvasObject, "hud", at, {10, 10}).Object().AddComponent<ClickJournal>(&journal);
    f.Click(at);
    EXPECT_EQ(journal.back(), "hud.click");
    // Without its camera the canvas cannot be hit; behind the camera neither.
    board.eventCamera = nullptr;
    // The one hit left is the "hud" box, which needs no camera. The same holds for the other
    // counts of one below.
    EXPECT_EQ(f.events.RaycastAll(UiFixture::Screen(at)).size(), 1u);
    board.eventCamera = &camera;
    boardObject.SetPosition({0, 0, -10});
    EXPECT_EQ(f.events.RaycastAll(UiFixture::Screen(at)).size(), 1u);
    boardObject.SetPosition({0, 0, 10});

    // A scene camera as the world camera takes the hits while it is there, and none once it is gone.
    board.eventCamera = nullptr;
    // The direct event camera is cleared first, so that hits on the board can only come through
    // the scene camera. Two hits are the hud box and the marker; destroying the camera's object
    // leaves the hud box alone.
    SceneObject& eye = f.runtime.CreateObject("Eye");
    CameraComponent& sceneCamera = eye.AddComponent<CameraComponent>();
    sceneCamera.camera.targetTexture = camera.targetTexture;
    board.worldCamera = &sceneCamera;
    EXPECT_EQ(f.events.RaycastAll(UiFixture::Screen(at)).size(), 2u);
    f.runtime.DestroyImmediate(eye);
    EXPECT_EQ(board.EventCamera(), nullptr);
    EXPECT_EQ(f.events.RaycastAll(UiFixture::Screen(at)).size(), 1u);
}

}  // namespace
}  // namespace gs
