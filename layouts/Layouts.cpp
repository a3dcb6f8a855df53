/*
 * Fills the global registry with the board layouts and creates them by name. Registration and the
 * two name lists are written out separately, so a new layout has to be added to both to be
 * creatable and listed. CreateLayout registers first and so needs no set-up by its caller.
 */
#include "layouts/Layouts.h"

#include <mutex>

#include "layouts/Chess.h"
#include "layouts/ChopChop.h"
#include "layouts/Exchange.h"
#include "layouts/IconBackground.h"
#include "layouts/Island.h"
#include "layouts/Maelstrom.h"
#include "layouts/MainMenuBoard.h"
#include "layouts/PandorasBox.h"
#include "layouts/SpinZone.h"
#include "layouts/StoreIconBoard.h"
#include "layouts/Valley.h"
#include "layouts/Valley_0.h"
#include "layouts/Vault.h"
#include "model/Utility.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"

namespace gs {

void RegisterLayouts() {
    static std::once_flag once;
    // A thread that arrives while another is registering waits here until it has finished, so none
    // goes on with a half-filled registry.
    std::call_once(once, [] {
        ClassRegistry<BoardConfig>& registry = ClassRegistry<BoardConfig>::Global();
        registry.Add<Chess>("Chess");
        registry.Add<ChopChop>("ChopChop");
        registry.Add<Exchange>("Exchange");
        registry.Add<Island>("Island");
        registry.Add<Maelstrom>("Maelstrom");
        registry.Add<PandorasBox>("PandorasBox");
        registry.Add<SpinZone>("SpinZone");
        registry.Add<Valley>("Valley");
        registry.Add<Valley_0>("Valley_0");
        registry.Add<Vault>("Vault");
        registry.Add<IconBackground>("IconBackground");
        registry.Add<MainMenuBoard>("MainMenuBoard");
        registry.Add<StoreIconBoard>("StoreIconBoard");
    });
}

const std::vector<std::string>& CourseLayoutNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {"Chess",     "ChopChop",    "Exchange", "Island",
                                                   "Maelstrom", "PandorasBox", "SpinZone", "Valley",
                                                   "Valley_0",  "Vault"};
    return names;
}

const std::vector<std::string>& DecorLayoutNames() {
    static const std::vector<std::string> names = {"IconBackground", "MainMenuBoard", "StoreIconBoard"};
    return names;
}

std::unique_ptr<BoardConfig> CreateLayout(std::string_view name) {
    RegisterLayouts();
    std::unique_ptr<BoardConfig> layout = Utility::GetInstance<BoardConfig>(name);
    // The error is only logged; the null goes on to the caller, who has to test for it.
    if (!layout) Log::Error("Layouts: no layout is called \"" + std::string(name) + "\"");
    return layout;
}

}  // namespace gs
