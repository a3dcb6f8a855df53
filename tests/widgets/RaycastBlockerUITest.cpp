/*
 * Sends simulated mouse input to a blocker that covers the screen and checks which callbacks run
 * and in what order. The recording callbacks append their names to one shared list, so a single
 * comparison shows both. Input goes from the fixture's Click or Drag through the event system to
 * the blocker; for timed clicks the installed pointer service also has a say. A test registers
 * callbacks, sends input, compares the list and clears it before the next round.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/UiPointer.h"

namespace gs {
namespace {

using test::WidgetFixture;

// A blocker over the whole screen, and a moved flag that the test sets as the
// pointer service would.
struct BlockerFixture : WidgetFixture {
    SceneObject& object = Box("blocker", {0, 0}, {WIDTH, HEIGHT});
    UiImage& image = object.AddComponent<UiImage>();
    RaycastBlockerUI& blocker = object.AddComponent<RaycastBlockerUI>();
    std::vector<std::string> ran;
    bool moved = false;

    BlockerFixture() {
        // The flag is read at each call, so a test can change it between two clicks without
        // installing the service again.
        UiPointer::Install([this] { return moved; });
    }
    // The installed function holds a pointer to this fixture and must be gone before the fixture
    // is.
    ~BlockerFixture() { UiPointer::Install(nullptr); }
    // The callback keeps the pointer to the name, not the characters, so pass string literals.
    auto Recorder(const char* name) {
        return [this, name] { ran.push_back(name); };
    }
};

TEST(RaycastBlockerUI, ListsRunInOrderOfAddition) {
    BlockerFixture f;
    EXPECT_TRUE(f.blocker.activatedCallbacks) << "set when it wakes";
    f.blocker.SetPointerDownCallback(f.Recorder("down"));
    f.blocker.SetPointerClickCallback(f.Recorder("click 1"));
    f.blocker.SetPointerClickCallback(f.Recorder("click 2"));
    // Counts across the kinds: one down and two clicks.
    EXPECT_EQ(f.blocker.CallbackCount(), 3);
    f.blocker.SetPointerUpCallback(f.Recorder("up"));
    f.blocker.SetPointerClickCallback(f.Recorder("click 3"));

    // A click is three frames: hover, press and release. The release runs "up" before all the
    // clicks, although "click 3" was added after it and the others before.
    f.Click({120, -40});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"down", "up", "click 1", "click 2", "click 3"}));

    f.blocker.ResetCallbacks();
    EXPECT_EQ(f.blocker.CallbackCount(), 0);
    f.ran.clear();
    f.Click({0, 0});
    EXPECT_TRUE(f.ran.empty());
}

// A timed click runs on a tap only; a plain click runs after a drag too.
TEST(RaycastBlockerUI, TimedClickRunsOnTapsNotDrags) {
    BlockerFixture f;
    f.blocker.SetPointerTimedClickCallback(f.Recorder("tap"));
    f.blocker.SetPointerClickCallback(f.Recorder("click"));

    f.moved = true;  // the pointer service's flag after a drag beyond the threshold
    // Press and release both land on the blocker, so this still counts as a click; the moved flag
    // alone holds the timed callback back.
    f.Drag({-200, 0}, {150, 100});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"click"}));

    f.ran.clear();
    f.moved = false;
    f.Click({10, 10});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"tap", "click"}));

    f.ran.clear();
    UiPointer::Install(nullptr);
    f.Click({10, 10});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"tap", "click"}))
        << "without a pointer service every click is a tap";
}

TEST(RaycastBlockerUI, SwitchesStopTheCallbacks) {
    BlockerFixture f;
    f.blocker.SetPointerClickCallback(f.Recorder("click"));
    // Each switch is turned back on before the next is tried, so every blocked click tests one
    // switch. The callback stays registered throughout.
    f.blocker.activatedCallbacks = false;
    f.Click({0, 0});
    EXPECT_TRUE(f.ran.empty());
    f.blocker.activatedCallbacks = true;

    f.blocker.SetRaycastTarget(false);
    f.Click({0, 0});
    EXPECT_TRUE(f.ran.empty()) << "pointer events pass through";
    f.blocker.SetRaycastTarget(true);

    f.blocker.SetActive(false);
    EXPECT_FALSE(f.object.ActiveSelf());
    f.Click({0, 0});
    EXPECT_TRUE(f.ran.empty());
    f.blocker.SetActive(true);
    f.Click({0, 0});
    // Exactly one run: the three blocked clicks were dropped, not saved up.
    EXPECT_EQ(f.ran.size(), 1u);
}

// A callback that resets the blocker mid-event does not cut the event short
// or break it; the reset shows from the next event on.
TEST(RaycastBlockerUI, ResetFromInsideACallbackTakesEffectNextTime) {
    BlockerFixture f;
    // The reset empties the lists while the click is being handled. "second" must still run, and
    // "added" must wait for the next click.
    f.blocker.SetPointerClickCallback([&] {
        f.ran.push_back("first");
        f.blocker.ResetCallbacks();
        f.blocker.SetPointerClickCallback(f.Recorder("added"));
    });
    f.blocker.SetPointerClickCallback(f.Recorder("second"));
    f.Click({0, 0});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"first", "second"}));
    f.ran.clear();
    f.Click({0, 0});
    EXPECT_EQ(f.ran, (std::vector<std::string>{"added"}));
}

TEST(RaycastBlockerUI, CopyStartsWithEmptyLists) {
    BlockerFixture f;
    f.blocker.SetPointerClickCallback(f.Recorder("original"));
    RaycastBlockerUI* copy = f.runtime.Instantiate(f.blocker, &f.canvasObject);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CallbackCount(), 0);
    EXPECT_EQ(copy->image.Get(), copy->Object().GetComponent<UiImage>()) << "the copy's own image";
}

}  // namespace
}  // namespace gs
