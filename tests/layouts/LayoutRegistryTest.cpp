/*
 * Checks how layouts are found by name: the two name lists, the class behind each name, the answer
 * to an unknown name, and registration from several threads. The tests share one process-wide
 * registry, which RegisterLayouts fills and which both Utility::GetInstance and the size checks
 * read, so registration comes before either.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "layouts/Chess.h"
#include "layouts/ChopChop.h"
#include "layouts/Exchange.h"
#include "layouts/IconBackground.h"
#include "layouts/Island.h"
#include "layouts/Layouts.h"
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
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

TEST(LayoutRegistry, NameListsInOrder) {
    EXPECT_EQ(CourseLayoutNames(),
              (std::vector<std::string>{"Chess", "ChopChop", "Exchange", "Island", "Maelstrom", "PandorasBox",
                                        "SpinZone", "Valley", "Valley_0", "Vault"}));
    EXPECT_EQ(DecorLayoutNames(),
              (std::vector<std::string>{"IconBackground", "MainMenuBoard", "StoreIconBoard"}));
}

TEST(LayoutRegistry, EveryNameCreatesAFreshObjectOfItsClass) {
    RegisterLayouts();
    // Holds pointers because type_info can't be copied; the objects typeid refers to live until
    // the program ends.
    const std::vector<std::pair<std::string, const std::type_info*>> kinds = {
        {"Chess", &typeid(Chess)},
        {"ChopChop", &typeid(ChopChop)},
        {"Exchange", &typeid(Exchange)},
        {"Island", &typeid(Island)},
        {"Maelstrom", &typeid(Maelstrom)},
        {"PandorasBox", &typeid(PandorasBox)},
        {"SpinZone", &typeid(SpinZone)},
        {"Valley", &typeid(Valley)},
        {"Valley_0", &typeid(Valley_0)},
        {"Vault", &typeid(Vault)},
        {"IconBackground", &typeid(IconBackground)},
        {"MainMenuBoard", &typeid(MainMenuBoard)},
        {"StoreIconBoard", &typeid(StoreIconBoard)},
    };
    // Catches a registered layout that is missing from the list above, which the loop would never
    // visit.
    EXPECT_EQ(ClassRegistry<BoardConfig>::Global().Names().size(), kinds.size());
    for (const auto& [name, type] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> first = Utility::GetInstance<BoardConfig>(name);
        std::unique_ptr<BoardConfig> second = CreateLayout(name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Dereferencing makes typeid report the object's actual class, so a plain BoardConfig
        // under the right name would fail.
        EXPECT_EQ(typeid(*first), *type);
        EXPECT_EQ(first->className, name);
        // Two creations are equal but independent.
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->tiles, second->tiles);
        // Changes one object only. If the two shared their tiles, they would still compare equal
        // afterwards. The check needs a layout whose first cell isn't already p__.
        first->tiles[0][0] = "p__";
        EXPECT_NE(first->tiles, second->tiles);
    }
}

TEST(LayoutRegistry, UnknownNameGivesNoneAndALogLine) {
    test::LogCapture log;
    EXPECT_EQ(CreateLayout("Chess2"), nullptr);
    EXPECT_TRUE(log.Contains("Layouts: no layout is called \"Chess2\""));
    EXPECT_EQ(CreateLayout(""), nullptr);
}

// Other tests may have filled the registry already, so the total must be 13 (ten courses and three
// decor layouts) whether these threads add the layouts or repeat the registration.
TEST(LayoutRegistryThreads, RegisteringFromSeveralThreadsAddsEachLayoutOnce) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            RegisterLayouts();
            EXPECT_NE(Utility::GetInstance<BoardConfig>("Maelstrom"), nullptr);
        });
    // Joining first lets every registration finish before the count is read, and a thread
    // destroyed while still joinable would end the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ClassRegistry<BoardConfig>::Global().Names().size(), 13u);
}

}  // namespace
}  // namespace gs
