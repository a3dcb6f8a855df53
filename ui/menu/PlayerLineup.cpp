/*
 * Checks the names people choose and turns the menu's choices into a GameLaunch. ClassicLaunch
 * seats the people first, then fills up with computer players to the number PlayerCount allows.
 * The class keeps no state of its own, but each launch draws from the shared random generator.
 */
#include "ui/menu/PlayerLineup.h"

#include <algorithm>
#include <cctype>

#include "model/BoardConfig.h"
#include "model/Utility.h"

namespace gs {

bool PlayerLineup::NameAllowed(const std::string& name, const std::vector<PlayerSelectionData>& chosen) {
    if (name.empty()) return false;
    // Tests the beginning only and minds case: "Aiden" is refused, "ai1" passes.
    if (name.rfind("Ai", 0) == 0) return false;
    // The cast matters because isspace is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    if (std::isspace(static_cast<unsigned char>(name.front()))) return false;
    // A no-break space is a blank too.
    if (name.rfind("\xC2\xA0", 0) == 0) return false;
    return std::none_of(chosen.begin(), chosen.end(),
                        [&](const PlayerSelectionData& player) { return player.name == name; });
}

int PlayerLineup::PlayerCount(const BoardConfig& layout, int players) {
    return std::min(players, layout.MaxPlayers());
}

GameLaunch PlayerLineup::ClassicLaunch(const BoardConfig& layout,
                                       const std::vector<PlayerSelectionData>& humans,
                                       const Options& options) {
    GameLaunch launch;
    launch.mode = GameLaunch::CLASSIC;
    launch.course = layout.className;
    const int humanCount = static_cast<int>(humans.size());
    const int count = PlayerCount(layout, options.players);

    std::vector<uint32_t> leftColors = options.toggleColors;
    for (size_t i = 0; i < humans.size(); ++i) {
        const PlayerSelectionData& human = humans[i];
        GameLaunch::Seat seat;
        seat.name = human.name;
        seat.uid = human.name;
        seat.type = Player::Type::MAIN;
        seat.model = human.pawnIndex;
        seat.portrait = static_cast<int>(i);
        seat.color = human.color;
        launch.players.push_back(seat);
        // Drops each toggle of this colour, so a colour offered twice disappears altogether.
        leftColors.erase(std::remove(leftColors.begin(), leftColors.end(), human.color), leftColors.end());
    }

    // One model for every computer player: drawn among all, then among those no person drives.
    std::vector<int> models;
    // At least one model is listed, so the first draw always has something to pick.
    for (int model = 0; model < std::max(1, options.modelCount); ++model) models.push_back(model);
    int aiModel = models[static_cast<size_t>(Utility::Random(0, static_cast<int>(models.size())))];
    models.erase(std::remove_if(models.begin(), models.end(),
                                [&](int model) {
                                    return std::any_of(humans.begin(), humans.end(),
                                                       [&](const auto& h) { return h.pawnIndex == model; });
                                }),
                 models.end());
    // The first draw stands only when people drive every model. With 3 models and people on 0 and
    // 2, only model 1 is left to draw.
    if (!models.empty())
        aiModel = models[static_cast<size_t>(Utility::Random(0, static_cast<int>(models.size())))];
    // With no colour left over, the first toggle's colour is shared; with no toggles at all it is
    // opaque white.
    const uint32_t aiColor = !leftColors.empty()             ? leftColors.front()
                             : !options.toggleColors.empty() ? options.toggleColors.front()
                                                             : 0xFFFFFFFFu;

    // With 1 person, 4 players wanted and 3 start tiles, count is 3, so Ai1 and Ai2 get portraits
    // 1 and 2. If people already reach or exceed count, nobody is added and none of them is
    // removed.
    for (int k = 1; k <= count - humanCount; ++k) {
        GameLaunch::Seat seat;
        seat.name = "Ai" + std::to_string(k);
        seat.uid = seat.name;
        seat.type = Player::Type::AI;
        seat.model = aiModel;
        seat.portrait = humanCount - 1 + k;
        seat.color = aiColor;
        launch.players.push_back(seat);
    }

    // The value -1 is still copied into both seconds fields, so they mean something only while
    // playerTimer is true.
    launch.playerTimer = options.timeValue != -1;
    launch.instructionSeconds = options.timeValue;
    launch.actionSeconds = options.timeValue;
    launch.aiLevel = options.aiLevel;
    return launch;
}

}  // namespace gs
