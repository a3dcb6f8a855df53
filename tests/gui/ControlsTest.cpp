/*
 * Tests the slider, toggle, input field and scroll view by sending pointer and key input to
 * controls built in memory and checking the state that results. Each fixture derives from
 * UiFixture, builds one control with its child parts on the canvas, and links those parts to the
 * control. Slider, toggle and field fixtures also record what the control's listeners hear, so a
 * test can check the order of notifications and their absence as well as the final value. Pointer
 * positions are canvas units from the centre with y upwards, so the expected numbers follow from
 * the box sizes given in the fixtures.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

namespace gs {
namespace {

using test::UiFixture;

// A 200 x 20 slider centred on the canvas with a fill and a handle in a stretched area.
struct SliderFixture : UiFixture {
    Slider& slider;
    RectTransform* fill;
    RectTransform* handle;
    // Values passed to onValueChanged, in order; a change that notifies twice or not at all shows
    // up here.
    std::vector<float> heard;

    SliderFixture()
        : slider(ImageBox(canvasObject, "slider", {0, 0}, {200, 20}).Object().AddComponent<Slider>()) {
        SceneObject& area = Box(slider.Object(), "area", {0, 0}, {0, 0});
        // The area fills the slider, so the anchors of the fill and handle inside it are fractions
        // of the slider's width: at value 0.75 the fill's right anchor is 0.75.
        area.GetComponent<RectTransform>()->Stretch();
        fill = Box(area, "fill", {0, 0}, {0, 0}).GetComponent<RectTransform>();
        handle = ImageBox(area, "handle", {0, 0}, {10, 20}).Rect();
        slider.fillRect = fill;
        slider.handleRect = handle;
        // The listener holds `this`, so it writes into this very fixture, which must stay in place
        // while the slider can still notify.
        slider.onValueChanged.AddListener([this](float value) { heard.push_back(value); });
    }
};

TEST(UiControls, SliderFollowsThePointerAtOnce) {
    SliderFixture f;
    // The slider spans x from -100 to 100, so x = 50 gives (50 + 100) / 200 = 0.75. The pointer
    // arrives with the button up first, and the value must change on the press itself.
    f.Mouse({50, 0}, false);
    f.Mouse({50, 0}, true);
    EXPECT_FLOAT_EQ(f.slider.Value(), 0.75f);
    EXPECT_FLOAT_EQ(f.fill->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(f.handle->anchorMin.x, 0.75f);
    // Dragging needs no threshold, and past the end the value stops at the range.
    f.Mouse({52, 0}, true);
    EXPECT_FLOAT_EQ(f.slider.Value(), 0.76f);
    // x = 500 would give 3.0, which clamps to 1. The release at the same place must add no fourth
    // entry to `heard`.
    f.Mouse({500, 0}, true);
    f.Mouse({500, 0}, false);
    EXPECT_EQ(f.heard, (std::vector<float>{0.75f, 0.76f, 1.0f}));
}

TEST(UiControls, SliderValueFromCodeClampsRoundsAndNotifies) {
    SliderFixture f;
    f.slider.SetRange(0, 10);
    f.slider.SetWholeNumbers(true);
    // Forgets whatever the set-up calls above may have reported, so that the list holds just the
    // SetValue results.
    f.heard.clear();
    f.slider.SetValue(3.4f);
    f.slider.SetValue(3.2f);  // rounds to the same value: no change, nothing heard
    // 25 clamps to the upper end, 10, and is heard. The quiet 5 after it changes the value but
    // leaves the list at 3 and 10.
    f.slider.SetValue(25.0f);
    f.slider.SetValueWithoutNotify(5.0f);
    EXPECT_EQ(f.heard, (std::vector<float>{3.0f, 10.0f}));
    EXPECT_FLOAT_EQ(f.slider.Value(), 5.0f);
    EXPECT_FLOAT_EQ(f.slider.NormalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(f.fill->anchorMax.x, 0.5f) << "the fill follows quiet changes too";

    // From the right, x = 50 lies 0.25 along the range: 0.25 * 10 = 2.5, and the expected 2 fixes
    // which way that half rounds.
    f.slider.direction = Slider::Direction::RIGHT_TO_LEFT;
    f.Mouse({50, 0}, false);
    f.Mouse({50, 0}, true);
    f.Mouse({50, 0}, false);
    EXPECT_FLOAT_EQ(f.slider.Value(), 2.0f) << "3/4 of the way from the left is 1/4 from the right, rounded";
    f.slider.SetInteractable(false);
    // The left edge is the value 10 in this direction, so a slider that still took input would
    // move away from 2.
    f.Click({-100, 0});
    EXPECT_FLOAT_EQ(f.slider.Value(), 2.0f);
}

// Three toggles in a group, stacked, each with a check mark.
struct ToggleFixture : UiFixture {
    // Initialised before the constructor body runs, so the group exists when the toggles join it
    // there. The canvas object comes from the base class, which is built earlier still.
    ToggleGroup& group = canvasObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;

    ToggleFixture() {
        for (int i = 0; i < 3; ++i) {
            // Toggles 40 high stand 50 apart, which leaves a gap of 10, so a click at a toggle's
            // centre meets that toggle alone.
            Toggle& toggle = ImageBox(canvasObject, "t" + std::to_string(i), {0, float(i) * 50}, {40, 40})
                                 .Object()
                                 .AddComponent<Toggle>();
            toggle.graphic = &ImageBox(toggle.Object(), "mark", {0, 0}, {20, 20});
            toggle.SetGroup(&group);
            toggle.onValueChanged.AddListener(
                [this, i](bool on) { heard.push_back("t" + std::to_string(i) + (on ? " on" : " off")); });
            toggles.push_back(&toggle);
        }
    }
    void ClickToggle(int i) { Click({0, float(i) * 50}); }
    // A toggle shows its state by enabling or disabling its graphic, so this checks the picture
    // apart from IsOn().
    bool MarkShown(int i) const { return toggles[size_t(i)]->graphic->Enabled(); }
};

TEST(UiControls, ToggleGroupKeepsOneOn) {
    ToggleFixture f;
    // No toggle is on yet and the group does not allow that, so this call turns on the first one
    // and notifies, which is the "t0 on" heard below.
    f.group.EnsureValidState();
    EXPECT_TRUE(f.toggles[0]->IsOn());
    f.ClickToggle(2);
    // The toggle being switched off reports before the one being switched on.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"t0 on", "t0 off", "t2 on"}));
    EXPECT_FALSE(f.MarkShown(0));
    EXPECT_TRUE(f.MarkShown(2));
    // The one toggle on cannot be clicked off, nor set off from code.
    f.heard.clear();
    f.ClickToggle(2);
    f.toggles[2]->SetIsOn(false);
    EXPECT_TRUE(f.toggles[2]->IsOn());
    EXPECT_TRUE(f.heard.empty());
    EXPECT_EQ(f.group.ActiveToggles(), (std::vector<Toggle*>{f.toggles[2]}));
}

TEST(UiControls, ToggleGroupMayAllowNoneOn) {
    ToggleFixture f;
    f.group.allowSwitchOff = true;
    f.ClickToggle(1);
    f.ClickToggle(1);
    EXPECT_FALSE(f.group.AnyTogglesOn());
    // Turns t0 on without a "t0 on" entry. The next click on t1 must still switch t0 off through
    // the group, and that change is heard.
    f.toggles[0]->SetIsOnWithoutNotify(true);
    f.ClickToggle(1);
    f.group.SetAllTogglesOff();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"t1 on", "t1 off", "t0 off", "t1 on", "t1 off"}));
    EXPECT_FALSE(f.MarkShown(1));
    // A toggle out of the group goes its own way.
    f.toggles[2]->SetGroup(nullptr);
    // With t2 outside the group, turning on t0 afterwards must leave t2 on, so both end up on
    // together.
    f.ClickToggle(2);
    f.ClickToggle(0);
    EXPECT_TRUE(f.toggles[2]->IsOn());
    EXPECT_TRUE(f.toggles[0]->IsOn());
}

// An input field with a label, a placeholder and a caret.
struct FieldFixture : UiFixture {
    InputField& field;
    Label* label;
    Label* placeholder;
    UiImage* caret;
    // Texts heard after each change, and texts heard when an edit ends.
    std::vector<std::string> changes, ends;

    FieldFixture()
        : field(ImageBox(canvasObject, "field", {0, 0}, {300, 40}).Object().AddComponent<InputField>()) {
        SceneObject& text = Box(field.Object(), "text", {0, 0}, {0, 0});
        text.GetComponent<RectTransform>()->Stretch();
        label = &text.AddComponent<Label>();
        label->settings.fontSize = 20;
        placeholder = &Box(field.Object(), "hint", {0, 0}, {300, 40}).AddComponent<Label>();
        placeholder->text = "Name";
        caret = &ImageBox(text, "caret", {0, 0}, {2, 20});
        field.textComponent = label;
        field.placeholder = placeholder;
        field.caret = caret;
        field.onValueChanged.AddListener([this](const std::string& value) { changes.push_back(value); });
        field.onEndEdit.AddListener([this](const std::string& value) { ends.push_back(value); });
    }
};

TEST(UiControls, InputFieldEditsAtTheCaret) {
    FieldFixture f;
    // Nothing is selected yet, so these characters have no receiver.
    f.Type("ignored");
    EXPECT_EQ(f.field.Text(), "") << "typing reaches the field only once it is selected";
    f.Click({0, 0});
    EXPECT_TRUE(f.field.IsFocused());
    EXPECT_EQ(f.events.SelectedObject(), &f.field.Object());
    EXPECT_TRUE(f.caret->Enabled());
    f.Type("Robo");
    EXPECT_FALSE(f.placeholder->Enabled());
    const float caretAtEnd = f.caret->Rect()->anchoredPosition.x;
    // Two steps left put the caret between "Ro" and "bo", and Backspace removes the "o" before it,
    // leaving "R" and "bo" around the caret.
    f.Type("", {UiKey::LEFT, UiKey::LEFT, UiKey::BACKSPACE});
    EXPECT_LT(f.caret->Rect()->anchoredPosition.x, caretAtEnd);
    f.Type("é\n<b>");
    EXPECT_EQ(f.field.Text(), "Ré<b>bo") << "line breaks are left out, tags stay as typed";
    EXPECT_EQ(f.label->text, "Ré<b>bo");
    EXPECT_FALSE(f.label->settings.richText);
    // The caret counts characters: R, é, <, b and > make 5, though é takes two bytes in UTF-8.
    EXPECT_EQ(f.field.CaretPosition(), 5);
    // Home and Delete remove the "R", then Return ends the edit, which reports the final text once
    // and clears the selection.
    f.Type("", {UiKey::HOME, UiKey::DELETE, UiKey::END, UiKey::RETURN});
    EXPECT_FALSE(f.field.IsFocused());
    EXPECT_FALSE(f.caret->Enabled());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"é<b>bo"}));
    EXPECT_EQ(f.changes.back(), "é<b>bo");
    EXPECT_EQ(f.events.SelectedObject(), nullptr);
}

TEST(UiControls, InputFieldLimitEscapeAndPressingElsewhere) {
    FieldFixture f;
    f.field.characterLimit = 4;
    f.field.SetText("añadir");
    EXPECT_EQ(f.field.Text(), "añad") << "the limit counts characters, not bytes";
    f.Click({0, 0});
    // The field already holds its 4 characters, so typing adds nothing. After one Backspace there
    // is room for one more: "!" goes in and "?" is dropped.
    f.Type("xyz");
    EXPECT_EQ(f.field.Text(), "añad");
    f.Type("", {UiKey::BACKSPACE});
    f.Type("!?");
    EXPECT_EQ(f.field.Text(), "aña!");
    f.Type("", {UiKey::ESCAPE});
    EXPECT_EQ(f.field.Text(), "añad") << "Escape gives back the text from before the edit";
    EXPECT_FALSE(f.field.IsFocused());

    f.Click({0, 0});
    // Five Backspaces for four characters: the last one meets an empty field and must do no harm.
    // The placeholder returns while the field is still being edited.
    f.Type("", {UiKey::BACKSPACE, UiKey::BACKSPACE, UiKey::BACKSPACE, UiKey::BACKSPACE, UiKey::BACKSPACE});
    EXPECT_TRUE(f.placeholder->Enabled());
    // The field reaches only 20 units above the centre, so this press lands outside it.
    f.Click({0, 200});
    EXPECT_FALSE(f.field.IsFocused()) << "pressing elsewhere ends the edit";
    EXPECT_EQ(f.ends.back(), "");
}

// A 200 x 100 viewport with a list of ten 30-unit rows: 300 units of content.
struct ScrollFixture : UiFixture {
    ScrollRect& scroll;
    RectTransform* content;
    std::vector<SceneObject*> rows;

    ScrollFixture()
        : scroll(ImageBox(canvasObject, "view", {0, 0}, {200, 100}).Object().AddComponent<ScrollRect>()) {
        scroll.Object().AddComponent<RectMask>();
        SceneObject& list = Box(scroll.Object(), "content", {0, 0}, {0, 0});
        content = list.GetComponent<RectTransform>();
        scroll.content = content;
        // Anchored and pivoted at the viewport's top edge, the content grows downwards, and a
        // positive anchoredPosition.y is the distance scrolled.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        list.AddComponent<VerticalLayoutGroup>();
        list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
        for (int i = 0; i < 10; ++i) {
            SceneObject& row = ImageBox(list, "row" + std::to_string(i), {0, 0}, {10, 10}).Object();
            row.AddComponent<LayoutElement>().preferredHeight = 30;
            rows.push_back(&row);
        }
        // The fitter sets the content's height during layout; until then there are no 300 units to
        // scroll or rows in place to hit.
        canvas.UpdateLayout();
    }
    // Name of the frontmost object hit at a canvas point, or an empty string when nothing is hit.
    std::string HitAt(glm::vec2 at) const {
        const auto hits = events.RaycastAll(Screen(at));
        return hits.empty() ? "" : hits.front().graphic->Object().Name();
    }
};

TEST(UiControls, ScrollViewDragsWithinItsEndsAndClipsHits) {
    ScrollFixture f;
    // 300 units of content less the 100 of the viewport leave 200 to scroll; normalized position 1
    // is the top.
    EXPECT_FLOAT_EQ(f.scroll.ScrollRange(), 200);
    EXPECT_FLOAT_EQ(f.scroll.VerticalNormalizedPosition(), 1);
    EXPECT_EQ(f.HitAt({0, 40}), "row0");
    // The viewport's top is at y = 50, so y = -45 is 95 units down, inside row3 (90 to 120). y =
    // -60 is 110 down, still in row3 but past the viewport's edge at -50.
    EXPECT_EQ(f.HitAt({0, -45}), "row3");
    EXPECT_EQ(f.HitAt({0, -60}), "") << "rows below the viewport are clipped out of hits";

    std::vector<float> heard;
    f.scroll.onValueChanged.AddListener([&](float position) { heard.push_back(position); });
    f.Mouse({0, 0}, false);
    f.Mouse({0, 0}, true);
    f.Mouse({0, 20}, true);
    f.Mouse({0, 50}, true);
    f.Mouse({0, 50}, false);
    // The content moves by the whole 50 from the press. y = 45 is then 5 + 50 = 55 units down the
    // list, in row1, and the position is 1 - 50 / 200 = 0.75.
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 50);
    EXPECT_EQ(f.HitAt({0, 45}), "row1");
    EXPECT_FLOAT_EQ(heard.back(), 0.75f);

    // The wheel scrolls too, and neither passes the ends.
    f.Mouse({0, 0}, false, {0, -20});
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 200);
    // Three wheel units move the content back by 60, from 200 to 140, so one unit is 20. The -20
    // before asked for 400 and stopped at the end.
    f.Mouse({0, 0}, false, {0, 3});
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 140);
    f.scroll.SetVerticalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 0);
}

TEST(UiControls, CopiedControlsUseTheirOwnParts) {
    SliderFixture f;
    // Set before copying, so that the copy has a reference to its own image to check.
    f.slider.targetGraphic = f.slider.Object().GetComponent<UiImage>();
    SceneObject& copyObject = f.runtime.Instantiate(f.slider.Object(), &f.canvasObject);
    // Moves the copy clear of the original, so the pointer can be over one without touching the
    // other.
    copyObject.GetComponent<RectTransform>()->anchoredPosition = {0, 100};
    Slider& copy = *copyObject.GetComponent<Slider>();
    EXPECT_EQ(copy.targetGraphic.Get(), copyObject.GetComponent<UiImage>());
    EXPECT_NE(copy.fillRect.Get(), f.fill);
    // Climbs from the fill through the area to the slider, which must be the copied object.
    EXPECT_TRUE(copy.fillRect->Object().Parent()->Parent() == &copyObject);

    f.slider.SetValue(0.5f);
    copy.SetValue(0.25f);
    EXPECT_FLOAT_EQ(f.fill->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(copy.fillRect->anchorMax.x, 0.25f);
    // Hovering over the copy must tint its own image and leave the original's at the normal
    // colour.
    f.Mouse({0, 100}, false);
    EXPECT_EQ(copy.targetGraphic->tint, copy.colors.highlightedColor);
    EXPECT_EQ(f.slider.targetGraphic->tint, f.slider.colors.normalColor);
}

}  // namespace
}  // namespace gs
