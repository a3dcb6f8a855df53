#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ApplicationManager.h"
#include "app/ShellScenes.h"
#include "model/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/device/Application.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"

namespace gs::test {

// The application shell on a manual clock in a data folder of the test's own:
// the boot scene (game manager, sound service without sound, overlay) with the
// main-menu scene under a name of the test's choice, empty unless the test
// registers it. Restores the access point's switches afterwards.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-shell-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
        savedSwitches = GameManager::switches();
        options.switches.mainMenuScene = "TestMenu";
        Screen::SetReportedDpi(std::nullopt);
    }
    void TearDown() override {
        runtime.reset();
        GameManager::SetSwitches(savedSwitches);
        Application::runInBackground = false;
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // Starts the shell: the boot scene, and one frame so that the game manager starts.
    ApplicationManager& Boot() {
        runtime = std::make_unique<SceneRuntime>();
        ShellScenes::Register(*runtime, options);
        if (!runtime->HasScene(options.switches.mainMenuScene))
            runtime->RegisterScene(options.switches.mainMenuScene, [](Scene&) {});
        // The test's own scenes replace the shell's of the same names.
        for (auto& [name, builder] : extraScenes) runtime->RegisterScene(name, builder);
        EXPECT_TRUE(runtime->LoadScene(ShellScenes::bootScene));
        runtime->Step();
        return *ApplicationManager::instance;
    }

    // Files the game left in its data folder.
    int FilesWritten() const {
        if (!std::filesystem::exists(folder)) return 0;
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file();
        return count;
    }

    std::filesystem::path folder;
    ShellScenes::Options options;
    std::vector<std::pair<std::string, SceneBuilder>> extraScenes;
    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    LogCapture log;
    std::unique_ptr<SceneRuntime> runtime;
    GameManager::Switches savedSwitches;
};

}  // namespace gs::test
