/*
 * Builds the text of the change panel and decides whether the panel opens. Activate reads the
 * recorded versions, asks ChangesText for the changes after them, sizes the panel to the measured
 * text and only then records the running version. ChangesText refills the map through FillChanges
 * at each call and relies on the order of its entries, since versions are never compared as
 * numbers.
 */
#include "app/Changelog.h"

#include <algorithm>
#include <sstream>

#include "model/ApplicationData.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/gui/Label.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void Changelog::AddChange(const std::string& version, const std::string& change) {
    // The pointer leads to the stored list, or is null for a new version, so the append changes
    // the map's own entry and leaves the version's place in the order alone.
    if (std::vector<std::string>* list = changes.get(version))
        list->push_back(change);
    else
        changes.insert_or_assign(version, std::vector<std::string>{change});
}

void Changelog::FillChanges() {
    // Emptied first because AddChange appends: a second call would otherwise list every change
    // twice. The calls below must run from the oldest version to the newest, since ChangesText
    // takes position as age.
    changes = {};
    AddChange("1.0", "First official release.");
    AddChange("1.0", "Adding classic board Island.");
    AddChange("1.0", "Fixing a minor Pusher error.");
    AddChange("1.1", "Fix for classic mode execute round button not showing.");
    AddChange("1.1",
              "Beta testers who want to leave a public review need to visit play store -> leave beta test -> "
              "review (-> re-enter beta test).");
    AddChange("1.2", "First release with sound effects.");
    AddChange("1.2", "Fix for game freeze when player finished last.");
    AddChange("1.2", "Fix for game freeze when resuming a playing round.");
    AddChange("1.3", "First pass-and-play multiplayer release.");
    AddChange("1.3", "Fix for roaming invisible robots.");
    AddChange("1.3", "Updated libraries for devices running Android 10.");
    AddChange("1.31", "Fixing mistakes in previous version.");
    AddChange("1.32", "Still fixing mistakes.");
    AddChange("1.33", "Sorry for all errors and the error screen this week. Gotta catch 'em all");
    AddChange("1.33", "Puzzle mode issues among others fixed.");
    AddChange("1.4", "New board Vault.");
    AddChange("1.4", "General bug fixes.");
    AddChange("1.41", "Hiding dev mode :)");
    AddChange("1.42", "Adding revertable shutdown button press.");
    AddChange("1.42", "Fixing general stability issues.");
    AddChange("1.5", "New board Chop Chop.");
    AddChange("1.5", "Reorganizing puzzle levels.");
    AddChange("1.5", "Ai background calculation fix.");
    AddChange("1.5", "Fixing background music not playing.");
    AddChange(
        "1.6",
        "Updated belt to follow original rules (affecting complex puzzle 1, 7 and Maelstrom). Now a robot "
        "going from one belt line to another will never turn.");
    AddChange("1.6", "Fixing a couple of situations when game freezes.");
    AddChange("1.6", "Fixing unnecessary CPU load in main menu.");
    AddChange("1.61", "Fixing game freeze in tutorial.");
    AddChange("2.0", "Online multiplayer (beta)");
    AddChange("2.01", "Fix for disabled resume game button.");
    AddChange("2.01", "General bug fixes.");
    AddChange("2.02", "Updating Android API.");
    AddChange("2.03", "Fixes for random crashes after last API update.");
    AddChange("2.03", "Fixing resume game crashes.");
}

std::string Changelog::ChangesText(const std::vector<std::string>& seen, bool all) {
    FillChanges();
    const std::vector<std::string> versions = changes.keys();
    // The last version seen that the list knows, searched from the newest seen backwards.
    int start = -1;
    if (!all) {
        // Versions missing from the list are skipped. With 1.6 as the newest known one, start
        // becomes 11 and the loop below covers indices 16 to 12, from 2.03 back to 1.61. If none
        // is known, start stays -1 and no version is excluded.
        for (auto entry = seen.rbegin(); entry != seen.rend() && start < 0; ++entry) {
            auto found = std::find(versions.begin(), versions.end(), *entry);
            if (found != versions.end()) start = static_cast<int>(found - versions.begin());
        }
    }
    std::string shown;
    int total = 0;
    for (int index = static_cast<int>(versions.size()) - 1; index > start; --index) {
        const std::vector<std::string>& list = *changes.get(versions[static_cast<size_t>(index)]);
        // Stops at the first version that does not fit whole, even if an older, shorter one would.
        // With all set, 2.03 back to 1.6 make 10 changes; the 4 of 1.5 would make 14, so the text
        // ends at 1.6.
        if (total + static_cast<int>(list.size()) > maxChanges) break;
        total += static_cast<int>(list.size());
        shown += "<b>Version: " + versions[static_cast<size_t>(index)] + "</b>\n";
        for (const std::string& change : list) shown += "\u2022<indent=1em>" + change + "</indent>\n";
    }
    return shown;
}

void Changelog::Activate() {
    const bool all = GameManager::AlwaysDisplayAllChanges();
    Log::Info(std::string("Changelog: ChangeLog = ") + (all ? "True" : "False"));
    ApplicationData* data = GameManager::applicationData();
    const std::vector<std::string> seen = data ? data->applicationVersion : std::vector<std::string>{};
    const std::string running = Application::version();
    const bool seenRunning = std::find(seen.begin(), seen.end(), running) != seen.end();

    std::string shown;
    if (all || (!GameManager::firstRunEver() && !seenRunning)) shown = ChangesText(seen, all);
    // Also empty after an update for which the list holds nothing newer than the last version
    // seen.
    if (shown.empty()) {
        Object().SetActive(false);
    } else {
        Object().SetActive(true);
        Label* label = text.Get();
        if (label) label->text = shown;
        const float textHeight = label ? label->PreferredHeight() : 0.0f;
        std::ostringstream height;
        height << textHeight;
        Log::Info("Changelog: text height = " + height.str());
        // With the default offset of 80, a text 500 high gives 580, while one 1300 high is held at
        // 1280.
        SetHeight(std::min(heightOffset + textHeight, maxHeight));
    }
    // Runs whether or not the panel opened, so the first run also leaves a version from which a
    // later update can count. The check keeps a version from being recorded twice.
    if (data && !seenRunning) {
        data->applicationVersion.push_back(running);
        data->Save();
    }
}

void Changelog::Close_Callback() {
    Object().SetActive(false);
}

}  // namespace gs
