#pragma once

#include <string>
#include <vector>

#include "model/GameLaunch.h"
#include "platform/scene/Component.h"

namespace gs {

// The main-menu scene until the menu exists: its start in the autoplay test
// mode, which launches a classic game at once. It picks one of the eight
// courses of the menu's catalogue at random, seats the single human (on
// auto-play in the test mode) with three computer players as the menu's
// player set-up would, fills a fresh classic record and asks the game manager
// to launch it. The game's end comes back here, so the next game follows.
// Started without the test mode, it switches the test mode on first (there
// is no menu to wait in yet) and says so in the log.
class AutoplayMenu : public Component {
public:
    // The courses of the menu, in catalogue order.
    static const std::vector<std::string>& Courses();
    // Name of the main-menu scene the game manager loads.
    static constexpr const char* sceneName = "MainMenu";

    // The launch of a classic game of `players` robots (at most the course's
    // start tiles) on `course`: the human `playerName` first, then "Ai1", "Ai2", ...
    static GameLaunch ClassicLaunch(const std::string& course, int players, const std::string& playerName);
    // Fills the game manager's fresh classic record from that launch, as the
    // menu does for a new game. Returns false, logged, for an unknown course.
    static bool FillClassicGame(const std::string& course, int players, const std::string& playerName);

protected:
    void Start() override;
};

}  // namespace gs
