#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats2.h"
#include "model/Settings.h"
#include "model/TutorialGameData.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Clock.h"
#include "platform/device/Application.h"
#include "platform/device/DataFolder.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "ui/WidgetReport.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MainMenuPanels.h"
#include "ui/menu/MainMenuScene.h"

namespace gs::test {

// The main menu on a manual clock (60 frames a second) and a 1280 x 720
// screen, in a data folder of the test's own, with the game manager's records
// held by the fixture and the menu's services recorded by name. The menu is
// built with or without its board backdrop and showroom; Restart destroys the
// menu (which saves its options) and builds it again. Controls are found by
// name where the widget report lists them and clicked with synthetic mouse
// frames.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr float width = 1280.0f;
    static constexpr float height = 720.0f;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-menu-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
        savedSwitches = GameManager::switches();
        GameSettings::Use(&settings);
        GameManager::SetClassicGameData(&classic);
        GameManager::SetClassicStats(&stats);
        GameManager::SetPuzzleStats2(&puzzles);
        GameManager::SetPuzzleGameData(&puzzle);
        GameManager::SetTutorialGameData(&tutorial);
        Canvas::SetScreenSize({width, height});
        analyticsWasOn = Analytics::SetEnabled(false);
        RegisterLayouts();
    }
    void TearDown() override {
        runtime.reset();
        GameManager::SetClassicGameData(nullptr);
        GameManager::SetClassicStats(nullptr);
        GameManager::SetPuzzleStats2(nullptr);
        GameManager::SetPuzzleGameData(nullptr);
        GameManager::SetTutorialGameData(nullptr);
        GameSettings::Use(nullptr);
        GameManager::SetSwitches(savedSwitches);
        GameManager::SetFirstRunEver(false);
        Canvas::SetScreenSize({0.0f, 0.0f});
        Analytics::SetEnabled(analyticsWasOn);
        Application::ResetQuit();
        Application::runInBackground = false;
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // Builds the menu scene and runs its first frame.
    MainMenu& Build(bool backdrop = false) {
        runtime = std::make_unique<SceneRuntime>();
        MainMenuScene::Options options;
        options.backdrop = backdrop;
        MainMenu::Services& s = options.services;
        s.setActiveMusic = [this](bool on) { calls.push_back(std::string("music ") + (on ? "on" : "off")); };
        s.setActiveSound = [this](bool on) { calls.push_back(std::string("sound ") + (on ? "on" : "off")); };
        s.setMusicVolume = [this](float v) { calls.push_back("music volume " + Text(v)); };
        s.setSoundVolume = [this](float v) { calls.push_back("sound volume " + Text(v)); };
        s.playClick = [this] { calls.push_back("click"); };
        s.playExpand = [this] { calls.push_back("expand"); };
        s.setQuality = [this](const std::string& level) { calls.push_back("quality " + level); };
        s.openUrl = [this](std::string_view link) {
            calls.push_back("open " + std::string(link));
            return true;
        };
        s.activateChangelog = [this] { calls.push_back("changelog"); };
        runtime->RegisterScene("MainMenu", [this, options](Scene&) {
            menuPointer = &MainMenuScene::Build(*runtime, options);
            if (layouts) menuPointer->layouts = layouts;
        });
        EXPECT_TRUE(runtime->LoadScene("MainMenu"));
        events = &runtime->CreateObject("EventSystem").AddComponent<EventSystem>();
        runtime->Step();
        return *menuPointer;
    }
    // Ends the menu and builds it again, as a new start of the game does.
    MainMenu& Restart(bool backdrop = false) {
        runtime.reset();
        calls.clear();
        return Build(backdrop);
    }
    MainMenu& menu() { return *menuPointer; }
    MainMenuPanels& panels() { return *menuPointer->panels; }

    // Runs frames for `seconds` of game time.
    void RunFor(double seconds) { runtime->Run(int(seconds * 60.0 + 0.5)); }

    // The rectangle (x, y from the top left, width, height) and usability of
    // every control the widget report lists now.
    struct Control {
        float x = 0, y = 0, w = 0, h = 0;
        bool interactable = false;
    };
    std::map<std::string, Control> Controls() {
        runtime->Step();
        std::map<std::string, Control> found;
        std::istringstream line(WidgetReport::Describe(*runtime));
        std::string entry;
        while (line >> entry) {
            const size_t at = entry.rfind('=');
            Control control;
            int usable = 0;
            if (at == std::string::npos || std::sscanf(entry.c_str() + at + 1, "%f,%f,%f,%f,%d", &control.x,
                                                       &control.y, &control.w, &control.h, &usable) != 5)
                continue;
            control.interactable = usable != 0;
            found[entry.substr(0, at)] = control;
        }
        return found;
    }
    // Clicks the middle of the control called `name`; false when it is not on the screen.
    bool Click(const std::string& name) {
        const std::map<std::string, Control> controls = Controls();
        const auto found = controls.find(name);
        if (found == controls.end()) return false;
        const Control& c = found->second;
        const glm::vec2 pixel(c.x + c.w * 0.5f, height - (c.y + c.h * 0.5f));
        // A frame over the control, one pressed, one released, as a mouse does it.
        Mouse(pixel, false);
        runtime->Step();
        Mouse(pixel, true);
        runtime->Step();
        Mouse(pixel, false);
        return true;
    }
    void Mouse(glm::vec2 pixel, bool down) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, pixel, down, glm::vec2(0.0f), false});
        events->Process(frame);
    }
    // Types `text` into the focused text input.
    void Type(const std::string& text) {
        UiInputFrame frame;
        frame.pointers.push_back({-1, glm::vec2(1.0f), false, glm::vec2(0.0f), false});
        frame.text = text;
        events->Process(frame);
    }

    static std::string Text(float value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::filesystem::path folder;
    GameManager::Switches savedSwitches;
    Settings settings;
    ClassicGameData classic;
    ClassicStats stats;
    PuzzleStats2 puzzles;
    PuzzleGameData puzzle;
    TutorialGameData tutorial;
    bool analyticsWasOn = true;
    // Replaces the game's registry of layouts when set.
    const ClassRegistry<BoardConfig>* layouts = nullptr;
    std::vector<std::string> calls;
    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    LogCapture log;
    std::unique_ptr<SceneRuntime> runtime;
    MainMenu* menuPointer = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace gs::test
