#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "platform/gui/Button.h"
#include "ui/PuzzlePanel.h"
#include "widgets/GeneralColors.h"

namespace gs {
namespace {

bool Shown(const SceneObject& object) {
    return object.ActiveInHierarchy();
}

// A level button offered with an action is pressable and runs it; one
// without is shown light gray and cannot be pressed; the three hide together.
TEST(PuzzleLevelController, OffersTheButtonsGivenAnAction) {
    test::ScreenFixture f;
    PuzzlePanel& panel = PuzzlePanel::Build(f.canvasObject);
    PuzzleLevelController& controller = *panel.controller;
    EXPECT_FALSE(Shown(controller.leftButton->Object())) << "hidden until the mode shows it";

    int restarts = 0, nexts = 0;
    controller.Activate(
        nullptr, [&] { ++nexts; }, [&] { ++restarts; });
    EXPECT_TRUE(Shown(controller.leftButton->Object()));
    EXPECT_FALSE(controller.leftButton->IsInteractable());
    EXPECT_EQ(controller.leftButton->text->GetColor(), GeneralColors::lightGray);
    EXPECT_TRUE(controller.rightButton->IsInteractable());
    EXPECT_EQ(controller.rightButton->text->GetColor(), GeneralColors::offWhite);
    controller.restartButton->button->onClick.Invoke();
    controller.rightButton->button->onClick.Invoke();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(nexts, 1);
    // A second set-up replaces the actions of the first.
    controller.Activate(nullptr, nullptr, [&] { restarts += 10; });
    controller.restartButton->button->onClick.Invoke();
    EXPECT_EQ(restarts, 11);
    EXPECT_FALSE(controller.rightButton->IsInteractable());
    controller.Activate(false);
    EXPECT_FALSE(Shown(controller.restartButton->Object()));
}

// The level's labels, the round limit unless hidden, the skip button only
// with an action, and the damage with its symbol only above 0.
TEST(PuzzlePanel, ShowsTheLevelsLabelsAndTheDamage) {
    test::ScreenFixture f;
    PuzzlePanel& panel = PuzzlePanel::Build(f.canvasObject);
    EXPECT_EQ(f.canvasObject.Child(0).Name(), "PuzzlePanel") << "drawn beneath the rest";
    GuideScreen::PuzzleLabels labels;
    labels.collectionName = "Complex";
    labels.levelName = "Level 4";
    labels.maxRounds = 2;
    labels.hideRounds = false;
    panel.Show(labels);
    EXPECT_EQ(panel.levelCollectionText->GetText(), "Complex");
    EXPECT_EQ(panel.levelNameText->GetText(), "Level 4");
    EXPECT_EQ(panel.maxRoundsText->GetText(), "max rounds: 2");
    EXPECT_FALSE(Shown(panel.levelTextButton->Object()));
    int skipped = 0;
    labels.hideRounds = true;
    labels.skipLevel = [&] { ++skipped; };
    panel.Show(labels);
    EXPECT_EQ(panel.maxRoundsText->GetText(), "");
    ASSERT_TRUE(Shown(panel.levelTextButton->Object()));
    panel.levelTextButton->button->onClick.Invoke();
    EXPECT_EQ(skipped, 1);

    EXPECT_FALSE(Shown(panel.damageSymbol->Object()));
    panel.ShowDamage(3);
    EXPECT_TRUE(Shown(panel.damageSymbol->Object()));
    EXPECT_EQ(panel.damageText->GetText(), "3");
    panel.ShowDamage(0);
    EXPECT_FALSE(Shown(panel.damageSymbol->Object()));
    EXPECT_EQ(panel.damageText->GetText(), "");
}

}  // namespace
}  // namespace gs
