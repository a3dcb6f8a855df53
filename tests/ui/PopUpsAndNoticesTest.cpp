#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "platform/gui/Label.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/TextAnnotation.h"
#include "ui/TextPopUp.h"

namespace gs {
namespace {

using test::ScreenFixture;

struct PopUpFixture : ScreenFixture {
    TextPopUp& NewPopUp() {
        SceneObject* copy = runtime.Instantiate(registry.gui.textPopUpPrefab, screen.Find("PopUps"));
        return *copy->GetComponent<TextPopUp>();
    }
    static bool Shown(const Handle<GeneralButton>& button) { return button->Object().ActiveInHierarchy(); }
    // Clicks a button where it shows on the screen (its pivot is its centre).
    void ClickOn(const GeneralButton& button) {
        canvas.UpdateLayout();
        Click(*button.rect->ScreenPosition());
    }
};

// Only the buttons given an action show; a click plays the click sound, runs
// the action and leaves the pop-up to its owner. The height is the body's plus the offset.
TEST(TextPopUp, ShowsTheButtonsOfItsActions) {
    PopUpFixture f;
    TextPopUp& bare = f.NewPopUp();
    bare.Setup(0, 0, "Read this.", "Title", "Chapter 1");
    EXPECT_FALSE(PopUpFixture::Shown(bare.nextButton));
    EXPECT_FALSE(PopUpFixture::Shown(bare.nextChapterButton));
    EXPECT_FALSE(PopUpFixture::Shown(bare.replayChapterButton));
    const float body = bare.text->text->PreferredHeight();
    EXPECT_EQ(bare.GetHeight(), bare.offset + body);
    EXPECT_EQ(bare.title->text->text, "Title");
    EXPECT_EQ(bare.chapter->text->text, "Chapter 1");
    f.runtime.Destroy(bare.Object());

    int next = 0;
    TextPopUp& popUp = f.NewPopUp();
    popUp.Setup(0, 0, "Line one\nLine two\nLine three", "Cards", "Tutorial", [&next] { ++next; });
    EXPECT_TRUE(PopUpFixture::Shown(popUp.nextButton));
    EXPECT_FALSE(PopUpFixture::Shown(popUp.nextChapterButton));
    EXPECT_GT(popUp.GetHeight(), popUp.offset + body) << "three lines are higher than one";
    f.runtime.Step();
    f.ClickOn(*popUp.nextButton);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(popUp.Object().ActiveInHierarchy()) << "the owner closes it";
}

// The final pop-up of a chapter runs exactly the action of the button pressed.
TEST(TextPopUp, EachButtonRunsItsOwnAction) {
    PopUpFixture f;
    std::vector<std::string> ran;
    TextPopUp& popUp = f.NewPopUp();
    popUp.Setup(
        0, 0, "Go to next chapter or replay this one.", "Chapter finished", "Tutorial", nullptr,
        [&ran] { ran.push_back("next chapter"); }, [&ran] { ran.push_back("replay"); });
    f.runtime.Step();
    f.ClickOn(*popUp.replayChapterButton);
    f.ClickOn(*popUp.nextChapterButton);
    EXPECT_EQ(ran, (std::vector<std::string>{"replay", "next chapter"}));
}

// One click anywhere dismisses the notice, however often it was set up.
TEST(PlayerNotifierScreen, AnyClickDismissesTheNotice) {
    ScreenFixture f;
    PlayerNotifierScreen& notice = *f.screen.Get<PlayerNotifierScreen>("Notifier");
    EXPECT_FALSE(notice.isActive());
    notice.Setup("Player \"Anna\"\nprogramming");
    notice.Setup("Player \"Bert\"\nprogramming");
    EXPECT_TRUE(notice.isActive());
    EXPECT_EQ(notice.notifierText->GetText(), "Player \"Bert\"\nprogramming");
    EXPECT_EQ(notice.raycastBlocker->CallbackCount(), 1);
    f.runtime.Step();
    f.Click({100.0f, 900.0f});
    EXPECT_FALSE(notice.isActive());

    notice.Setup("Player \"Anna\"\nprogramming");
    notice.Close();
    EXPECT_FALSE(notice.isActive());
}

// An annotation stands at its point with the panel as wide as asked and at
// least its least height; the arrow shows only when asked for.
TEST(TextAnnotation, StandsAtItsPointWithItsPanel) {
    ScreenFixture f;
    SceneObject* copy = f.runtime.Instantiate(f.registry.gui.textAnnotationPrefab);
    TextAnnotation& annotation = *copy->GetComponent<TextAnnotation>();
    annotation.Setup(2.0f, 0.75f, 1.0f, {3.5f, 1.0f}, "Short", "Not shown", true);
    EXPECT_EQ(copy->Position(), glm::vec3(2.0f, 0.75f, 1.0f));
    const float perUnit = TextAnnotation::canvasUnitsPerWorldUnit;
    EXPECT_EQ(annotation.textPanel->GetWidth(), 3.5f * perUnit);
    EXPECT_EQ(annotation.textPanel->GetHeight(), 2.0f * perUnit);
    EXPECT_TRUE(annotation.pointer->Object().ActiveSelf());
    EXPECT_EQ(annotation.text->GetText(), "Short");

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "a longer text ";
    annotation.Setup(0.0f, 1.0f, 0.0f, {2.0f, 1.0f}, longText, "", false);
    const float textHeight = annotation.text->text->PreferredHeight();
    EXPECT_GT(textHeight, 1.8f * perUnit);
    EXPECT_FLOAT_EQ(annotation.textPanel->GetHeight(), textHeight + 0.2f * perUnit);
    EXPECT_FALSE(annotation.pointer->Object().ActiveSelf());
}

}  // namespace
}  // namespace gs
