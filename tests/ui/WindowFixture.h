#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ScreenFixture.h"
#include "platform/gui/RectTransform.h"
#include "ui/ScreenSounds.h"
#include "ui/TestingCommands.h"
#include "ui/WindowTemplates.h"
#include "widgets/GeneralButton.h"

namespace gs::test {

// The classic play manager's menu commands, written down by name.
struct RecordedCommands : TestingCommands {
    std::vector<std::string> calls;

    void ShowMainPlayerBreadCrumbs(bool status) override {
        calls.push_back(status ? "trail on" : "trail off");
    }
    void ShowMainPlayerAiPath(bool status) override { calls.push_back(status ? "path on" : "path off"); }
    void Win() override { calls.push_back("Win"); }
    void Forfeit() override { calls.push_back("Forfeit"); }
    void KillMainPlayerPawn() override { calls.push_back("KillMainPlayerPawn"); }
    void FireAllWeaponsNow() override { calls.push_back("FireAllWeaponsNow"); }
    void ToggleAutoPlay() override { calls.push_back("ToggleAutoPlay"); }
    void GivePlayerDamage(int damage, bool saveData) override {
        calls.push_back("GivePlayerDamage " + std::to_string(damage) + (saveData ? " saved" : ""));
    }
    void StartRiggedShop() override { calls.push_back("StartRiggedShop"); }
    void ShowPawnTarget() override { calls.push_back("ShowPawnTarget"); }
    void RespawnPawn() override { calls.push_back("RespawnPawn"); }
};

// The in-game screen's blocks with the windows over them (the workshop window,
// the in-game menu, the end screens), as ScreenFixture lays them out. The
// windows' sounds are written down by name ("expand", "yes", "no", "finish",
// "finishLast", "star"). With `classic` the classic play manager's commands
// are published before the windows start, as in a classic game.
struct WindowFixture : ScreenFixture {
    explicit WindowFixture(bool classic = true, glm::vec2 size = {1920.0f, 1080.0f}) : ScreenFixture(size) {
        ScreenSounds::Install(
            {[this](ScreenSounds::Sound sound, float) { sounds.push_back(Name(sound)); }, {}});
        if (classic) TestingCommands::Publish(&commands);
        WindowTemplates::Register(runtime);
        windows = ScreenTable::Build(canvasObject, WindowTemplates::WindowScreen());
        runtime.Step();
    }
    ~WindowFixture() { TestingCommands::Withdraw(&commands); }

    static std::string Name(ScreenSounds::Sound sound) {
        switch (sound) {
            case ScreenSounds::Sound::UI_EXPAND:
                return "expand";
            case ScreenSounds::Sound::UI_YES:
                return "yes";
            case ScreenSounds::Sound::UI_NO:
                return "no";
            case ScreenSounds::Sound::UI_FINISH:
                return "finish";
            case ScreenSounds::Sound::UI_FINISH_LAST:
                return "finishLast";
            case ScreenSounds::Sound::UI_STAR:
                return "star";
            default:
                break;
        }
        return "other";
    }

    // The centre of a node on the screen, in pixels from the bottom left.
    glm::vec2 Pixel(const SceneObject& node) {
        canvas.UpdateLayout();
        const auto corners = node.GetComponent<RectTransform>()->RootCorners();
        const glm::vec2 root = (corners[0] + corners[2]) * 0.5f;
        return glm::vec2(canvas.RootToScreen() * glm::vec4(root, 0.0f, 1.0f));
    }
    // Clicks the middle of a node as the mouse would, in one frame.
    void ClickOn(const SceneObject& node) {
        Click(Pixel(node));
        runtime.Step();
    }
    void ClickOn(const GeneralButton& button) { ClickOn(button.Object()); }
    // The names of the analytics events so far.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics) names.push_back(event.name);
        return names;
    }

    RecordedCommands commands;
    ScreenWidgets windows;
};

}  // namespace gs::test
