/*
 * Ties the menu's stored options to their file and supplies a usable record whatever state that
 * file is in. The constructor hands the base class the file name and version, LoadOrDefaults reads
 * through a default record and falls back to it, and Schema names the members that are stored. A
 * caller therefore gets either the whole stored record or the whole set of defaults, not a mix of
 * the two.
 */
#include "ui/menu/MainMenuSettables.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"

namespace gs {

MainMenuSettables::MainMenuSettables() : BinaryFile(kFileName, kFileVersion) {}

MainMenuSettables MainMenuSettables::LoadOrDefaults() {
    MainMenuSettables fresh;
    // `fresh` has two uses: Load is called on it to get a separate record, and it is itself the
    // result when Load gives nothing.
    if (std::optional<MainMenuSettables> loaded = fresh.Load()) return std::move(*loaded);
    const std::optional<std::filesystem::path> path = DataFolder::FilePath(kFileName);
    std::error_code error;
    // Reached only after a failed load, this test just decides whether to warn, so a first start
    // without a file stays silent. The overload with an error code does not throw; when the lookup
    // itself fails it gives false and the defaults are returned without a log line.
    if (path && std::filesystem::exists(*path, error))
        Log::Warning("MainMenu: the options in " + std::string(kFileName) +
                     " cannot be used; the menu starts with the default options");
    return fresh;
}

const serial::ClassSchema<MainMenuSettables>& MainMenuSettables::Schema() {
    using S = MainMenuSettables;
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    // Keep the order of the entries, since it is the file order.
    static const auto schema =
        WithFileMembers(serial::ClassSchema<S>("MainMenu+Settables")
                            .Add("mainPlayerName", &S::mainPlayerName)
                            .Add("musicVolumeOptionValue", &S::musicVolumeOptionValue)
                            .Add("soundVolumeOptionValue", &S::soundVolumeOptionValue)
                            .Add("difficultySliderValue", &S::difficultySliderValue)
                            .Add("numOfOpponentsSliderValue", &S::numOfOpponentsSliderValue)
                            .Add("playerTimeValue", &S::playerTimeValue)
                            .Add("aiLevelValue", &S::aiLevelValue)
                            .Add("performanceSliderValue", &S::performanceSliderValue)
                            .Add("animationSliderValue", &S::animationSliderValue)
                            .Add("hudColorSchemeSliderValue", &S::hudColorSchemeSliderValue)
                            .Add("frameRateSliderValue", &S::frameRateSliderValue)
                            .Add("doubleTapSliderValue", &S::doubleTapSliderValue)
                            .Add("graphicsQualitySliderValue", &S::graphicsQualitySliderValue)
                            .Add("showGameMessagesSliderValue", &S::showGameMessagesSliderValue)
                            .Add("frameRateWarning", &S::frameRateWarning)
                            .Add("humanPlayersOptionValue", &S::humanPlayersOptionValue)
                            .Add("playersOptionValue", &S::playersOptionValue)
                            .Add("puzzleButtonPressed", &S::puzzleButtonPressed));
    return schema;
}

}  // namespace gs
