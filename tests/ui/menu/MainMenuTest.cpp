/*
 * Drives the whole main menu through its callbacks, sliders and synthetic clicks, and checks
 * panels, settings, saved files and recorded service calls. A test builds the menu first, since
 * there is none before that, then acts and runs frames until the effect is due. Button actions
 * pass a gate that holds them for 0.2 s, which is why most checks follow a short run of frames.
 * The menu saves its options when it is destroyed, so tests that look at the saved record restart
 * it or reset the runtime first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/ClassicStats.h"
#include "platform/device/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "tests/ui/menu/MenuFixture.h"
#include "ui/menu/MainMenuSettables.h"
#include "ui/menu/MainMenuSliderOption.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"

namespace gs {
namespace {

using Menu = test::MenuFixture;

int Count(const test::LogCapture& log, const std::string& text) {
    int count = 0;
    // Adds 0 or 1 per line, so a line that holds the text twice still counts once.
    for (const auto& line : log.lines) count += line.text.find(text) != std::string::npos;
    return count;
}

TEST_F(Menu, TheGateRunsOneActionOfADoublePressAndTheNextPressAfterIt) {
    Build();
    int runs = 0;
    menu().DelayCallback([&] { ++runs; });
    menu().DelayCallback([&] { runs += 10; });
    EXPECT_TRUE(menu().DelayedActionPending());
    // 0.15 s is 9 frames, still inside the gate; the 6 frames after it bring the total to 0.25 s,
    // past it.
    RunFor(0.15);
    EXPECT_EQ(runs, 0) << "0.2 s after the press";
    RunFor(0.1);
    EXPECT_EQ(runs, 1) << "the second press was dropped";
    EXPECT_FALSE(menu().DelayedActionPending());
    menu().DelayCallback([&] { ++runs; });
    RunFor(0.25);
    EXPECT_EQ(runs, 2);

    // A real double click on a button shows its panel once.
    ASSERT_TRUE(Click("ClassicButton"));
    // A click steps three frames, so the second release comes about 0.05 s after the first and
    // falls inside the gate.
    ASSERT_TRUE(Click("ClassicButton"));
    RunFor(0.5);
    EXPECT_EQ(Count(log, "Showing panel ClassicPanel"), 1);
    EXPECT_EQ(panels().History(), (std::vector<std::string>{"MainPanel", "ClassicPanel"}));
}

TEST_F(Menu, ForwardShowsBuildTheHistoryBackCutsItAndBackOnTheFirstPanelQuits) {
    Build();
    ASSERT_TRUE(Click("ClassicButton"));
    RunFor(0.3);
    ASSERT_TRUE(Click("NewGameButton"));
    RunFor(1.5);
    EXPECT_EQ(panels().History(),
              (std::vector<std::string>{"MainPanel", "ClassicPanel", "SelectBoardPanel"}));
    // The panel shown fills the screen; the others are out of sight.
    const auto controls = Controls();
    EXPECT_TRUE(controls.count("Chess"));
    EXPECT_FALSE(controls.count("NewGameButton"));
    EXPECT_TRUE(controls.count("Back") && controls.count("Options"));

    menu().ShowPanel(MainMenu::SELECT_BOARD_PANEL, true);
    EXPECT_EQ(panels().History().size(), 3u) << "the last panel shown forward again adds nothing";

    ASSERT_TRUE(Click("Back"));
    RunFor(0.3);
    EXPECT_EQ(panels().History(), (std::vector<std::string>{"MainPanel", "ClassicPanel"}));
    // Called directly instead of through the button, but it waits for the same gate.
    menu().Back_Callback();
    RunFor(0.3);
    EXPECT_EQ(panels().History(), (std::vector<std::string>{"MainPanel"}));
    RunFor(0.5);
    const auto first = Controls();
    EXPECT_TRUE(first.count("RateMe") && first.count("Options") && !first.count("Back"));
    EXPECT_FALSE(Application::QuitRequested());
    menu().Back_Callback();
    // Quitting passes the gate twice, 0.4 s in all. After 0.3 s only the first wait is over; the
    // 0.2 s below carry it past the second.
    RunFor(0.3);
    EXPECT_FALSE(Application::QuitRequested()) << "quitting waits for the gate once more";
    RunFor(0.2);
    EXPECT_TRUE(Application::QuitRequested());
}

// Positions set on the options panel and the set-up panel apply at once, are
// saved when the menu goes and are read back and applied at the next start.
TEST_F(Menu, ChangedOptionsApplyAtOnceAndAreReadBackAfterARestart) {
    Build();
    EXPECT_EQ(menu().settables().playersOptionValue, 3) << "fresh defaults";
    EXPECT_EQ(settings.maxHandSize, 9);
    menu().musicVolumeOption->slider->SetValue(0);
    // Position 0 both switches the music off and sets its volume, and the volume call comes last.
    EXPECT_EQ(calls.back(), "music volume 0");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "music off"), calls.end());
    menu().soundVolumeOption->slider->SetValue(5);
    // The slider counts in tenths, so position 5 is a volume of 0.5.
    EXPECT_EQ(calls.back(), "sound volume 0.5");
    menu().animationOption->slider->SetValue(2);
    EXPECT_EQ(settings.animationSpeed, Settings::AnimationSpeed::OFF);
    menu().graphicsQualityOption->slider->SetValue(0);
    EXPECT_TRUE(settings.lowQualityGraphics);
    EXPECT_EQ(calls.back(), "quality Low");
    menu().showGameMessagesOption->slider->SetValue(1);
    EXPECT_TRUE(settings.showGameMessages);
    EXPECT_EQ(menu().animationOption->text(), "Animation: off");

    // The players and the people at the device: never more people than players.
    MainMenuSliderOption& players = *menu().playersOption;
    MainMenuSliderOption& humans = *menu().humanPlayersOption;
    // Both start from three players. Three people with two players become two people, and asking
    // for three people again later brings the players back to three.
    humans.SetValue(3);
    players.SetValue(2);
    EXPECT_EQ(humans.InterpretedValue(), 2) << "fewer players lower the people by one step";
    players.SetValue(1);
    EXPECT_EQ(players.InterpretedValue(), 2) << "one player is no game";
    humans.SetValue(3);
    EXPECT_EQ(players.InterpretedValue(), 3) << "more people raise the players by one step";

    // A copy, because the restart destroys the menu that owns the original.
    const MainMenuSettables before = menu().settables();
    // The live settings are moved away from the chosen values, so finding them again after the
    // restart proves that the saved options were applied.
    settings.animationSpeed = Settings::AnimationSpeed::NORMAL;
    settings.lowQualityGraphics = settings.showGameMessages = false;
    Restart();
    EXPECT_TRUE(std::filesystem::exists(folder / "data02"));
    const MainMenuSettables& after = menu().settables();
    EXPECT_EQ(after.musicVolumeOptionValue, 0);
    EXPECT_EQ(after.soundVolumeOptionValue, 5);
    EXPECT_EQ(after.animationSliderValue, 2);
    EXPECT_EQ(after.graphicsQualitySliderValue, 0);
    EXPECT_EQ(after.humanPlayersOptionValue, before.humanPlayersOptionValue);
    EXPECT_EQ(after.playersOptionValue, before.playersOptionValue);
    EXPECT_EQ(menu().playersOption->InterpretedValue(), 3);
    // Applied again at the start.
    EXPECT_EQ(settings.animationSpeed, Settings::AnimationSpeed::OFF);
    EXPECT_TRUE(settings.lowQualityGraphics && settings.showGameMessages);
    // The restart empties the list of calls, so this entry can only come from the new start.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "music off"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "changelog"), calls.end());
}

TEST_F(Menu, AnOptionsFileThatCannotBeReadGivesTheDefaultsWithALogLineAndTheMenuWorks) {
    // The fixture removes the folder during set-up, so it has to be made before a file can be
    // written there.
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the menu reads it.
    std::ofstream(folder / "data02", std::ios::binary) << "not a saved record";
    Build();
    EXPECT_TRUE(log.Contains("MainMenu: the options in data02 cannot be used"));
    EXPECT_EQ(menu().settables().musicVolumeOptionValue, 5);
    EXPECT_EQ(menu().settables().mainPlayerName, "Player");
    ASSERT_TRUE(Click("ClassicButton"));
    RunFor(0.3);
    EXPECT_TRUE(panels().IsCurrentPanel("ClassicPanel"));
    // Destroying the runtime ends the menu, which writes its options over the unreadable file.
    runtime.reset();
    EXPECT_TRUE(MainMenuSettables().Load().has_value()) << "the menu saved a good record over it";
}

TEST_F(Menu, ClearingTheMatchLogCountsDownFiveSecondsAndASecondPressAbortsIt) {
    stats.courses.resize(2);
    // Saved before the menu is built, so that there is a data01 for the clearing to delete or
    // spare.
    stats.Save();
    Build();
    GeneralButton& clear = *menu().clearDataButton;
    const auto label = [&] { return clear.text->GetText(); };
    EXPECT_EQ(label(), "clear saved data");

    menu().ClearData_Callback();
    // The gate opens after 0.2 s, so the countdown has run for about 0.05 s. The label drops the
    // fraction: some 4.95 s left show as 4.
    RunFor(0.25);
    EXPECT_EQ(label(), "click again to abort (4)");
    menu().ClearData_Callback();
    RunFor(0.3);
    EXPECT_EQ(label(), "clear saved data");
    // Longer than the whole countdown, so a clearing that was not really aborted would have
    // happened by now.
    RunFor(6.0);
    EXPECT_TRUE(std::filesystem::exists(folder / "data01")) << "aborted";
    EXPECT_EQ(stats.courses.size(), 2u);

    menu().ClearData_Callback();
    // Steps one frame at a time to catch the countdown as it starts, while the label still shows
    // 5. The limit of 30 frames, half a second, keeps a clearing that never starts from hanging
    // the test.
    for (int frame = 0; frame < 30 && !menu().ClearDataPending(); ++frame) runtime->Step();
    EXPECT_EQ(label(), "click again to abort (5)") << "at first";
    RunFor(5.1);
    EXPECT_EQ(label(), "clear saved data");
    EXPECT_FALSE(std::filesystem::exists(folder / "data01"));
    // The fixture's own record is what the game manager points to, so it must be emptied along
    // with the file.
    EXPECT_TRUE(stats.courses.empty()) << "the game manager's log is a fresh one";
    runtime.reset();
    EXPECT_EQ(MainMenuSettables().Load()->musicVolumeOptionValue, 5) << "the options stay";
}

TEST_F(Menu, TheMatchLogShowsOneRowPerGameAndAnEmptyLogSaysSo) {
    Build();
    menu().OpenMatchLogPanel_Callback();
    RunFor(0.3);
    // This reference stays good for both visits, because the menu is not rebuilt in between.
    SceneObject& content = *menu().matchLogContent;
    EXPECT_EQ(content.ChildCount(), 0);
    EXPECT_TRUE(menu().matchLogNoSavedData->ActiveSelf());
    EXPECT_EQ(content.GetComponent<RectTransform>()->sizeDelta.y, 66.0f);
    EXPECT_EQ(menu().matchLogHeader->ChildCount(), 12);
    menu().Back_Callback();
    RunFor(0.3);

    ClassicStats::CourseEntry entry;
    entry.name = "Vault";
    entry.placement = 2;
    entry.aiLevel = 1;
    entry.timeSetting = 30;
    // Set in memory without saving: the panel reads the game manager's record each time it opens.
    stats.courses = {entry, entry, entry};
    menu().OpenMatchLogPanel_Callback();
    RunFor(0.3);
    // Three games with 12 columns each make 36 labels, all direct children in row order, so
    // indices 0 to 11 are the first game.
    EXPECT_EQ(content.ChildCount(), 36);
    EXPECT_FALSE(menu().matchLogNoSavedData->ActiveSelf());
    // Each row adds 26 to the empty height of 66, here 144.
    EXPECT_EQ(content.GetComponent<RectTransform>()->sizeDelta.y, 66.0f + 26.0f * 3);
    EXPECT_EQ(menu().matchLogHeader->ChildCount(), 12) << "built anew at every visit";
    const auto text = [&](int i) { return content.Child(i).GetComponent<Label>()->text; };
    EXPECT_EQ(text(0), "Vault");
    EXPECT_EQ(text(1), "2");
    EXPECT_EQ(text(11), "Hard") << "the computer level as its slider names it";
}

}  // namespace
}  // namespace gs
