/*
 * Drives the end screens of the classic and the puzzle game through simulated time and checks what
 * they show, play and call. EndFixture takes both menus from the window fixture and replaces their
 * quit callbacks with a recorder, so leaving the game becomes an entry in a list. A test activates
 * a menu, lets time run, then reads flags, stars, sounds and recorded calls from the scene. The
 * game data, the switches and the host are reached through GameManager statics, so they are set
 * before use and reset afterwards. The last test builds its own runtime instead, to follow a real
 * main-menu load.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "model/CommonGameData.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "platform/scene/Scene.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/PuzzleGameEndMenu.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralRichText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {
namespace {

using test::WindowFixture;

// One flag as the screen shows it.
struct Flag {
    std::string placing;
    std::string name;
    glm::vec2 position;
    float scale;
    std::uint32_t color;
    // Compares floats exactly, so a flag matches only once its animation has landed on its final
    // position and scale.
    bool operator==(const Flag&) const = default;
};

// Lets a failed comparison print readable flags. The colour is not printed, so two flags that
// differ only in colour look the same in the message.
std::ostream& operator<<(std::ostream& out, const Flag& flag) {
    return out << flag.placing << " " << flag.name << " (" << flag.position.x << ", " << flag.position.y
               << ") x" << flag.scale;
}

struct EndFixture : WindowFixture {
    ClassicGameEndMenu& classic = *windows.Get<ClassicGameEndMenu>("ClassicGameEndMenu");
    PuzzleGameEndMenu& puzzle = *windows.Get<PuzzleGameEndMenu>("PuzzleGameEndMenu");
    // The menus receive raw pointers to these players, so the fixture keeps ownership for as long
    // as a test runs.
    std::vector<std::unique_ptr<Player>> players;
    // Each time the screens leave the game: whether they let in a held main-menu load.
    std::vector<bool> quits;
    CommonGameData game;

    EndFixture() {
        game.boardConfigName = "Chess";
        GameManager::SetCommonGameData(&game);
        // The colour is built from the list size before the player is added: Anna gets 0, Ben 40,
        // and Gus 6 * 40 = 240. All seven fit in the lowest byte, so every player has a distinct
        // colour to check.
        for (const char* name : {"Anna", "Ben", "Cleo", "Dan", "Eve", "Finn", "Gus"})
            players.push_back(std::make_unique<Player>(
                name, name, 0, 0, 0xFF000000u | unsigned(players.size() * 40), nullptr, Player::Type::MAIN));
        // Records whether a function to let in a held load came along, but does not call it. No
        // scene is left, and a test can go on using the menu.
        auto quit = [this](std::function<void()> allow) { quits.push_back(allow != nullptr); };
        classic.quit = quit;
        puzzle.quit = quit;
    }
    // The static pointer refers to a member of this fixture, so it has to be cleared before that
    // member is destroyed.
    ~EndFixture() { GameManager::SetCommonGameData(nullptr); }

    // Shows the first players with these placings in a race of `racers`.
    void Show(const std::vector<int>& placings, bool observe = false, int racers = 8) {
        std::vector<Player*> shown;
        std::vector<ClassicStats::CourseEntry> entries;
        // Placing i belongs to player i in the order Anna to Gus, so at most seven placings can be
        // given. The number of racers goes into the entries alone and does not change how many
        // flags are asked for.
        for (size_t i = 0; i < placings.size(); ++i) {
            shown.push_back(players[i].get());
            ClassicStats::CourseEntry entry;
            entry.name = "Chess";
            entry.placement = placings[i];
            entry.nPlayers = racers;
            entries.push_back(entry);
        }
        // Both lists end with this call while the flags come in during later frames, so the
        // sequence must not rely on references to them.
        classic.Activate(shown, entries, observe);
    }
    static std::string Label(const SceneObject& flag, const char* name) {
        const SceneObject* label = flag.FindChild(name);
        // A missing label gives "?", which makes the comparison fail with a readable text instead
        // of following a null pointer.
        return label ? label->GetComponent<GeneralRichText>()->GetText() : "?";
    }
    // The flags shown now, in the order they came.
    std::vector<Flag> Flags() const {
        std::vector<Flag> flags;
        const SceneObject& parent = *classic.flagParent;
        for (int i = 0; i < parent.ChildCount(); ++i) {
            const SceneObject& flag = parent.Child(i);
            // An object marked for destruction can still be among the children, so flags removed
            // by a newer showing are left out here.
            if (flag.IsDestroyPending()) continue;
            flags.push_back({Label(flag, "playerPlacement"), Label(flag, "playerName"),
                             flag.GetComponent<RectTransform>()->anchoredPosition, flag.LocalScale().x,
                             flag.GetComponent<CardSymbol>()->defaultColor});
        }
        return flags;
    }
    int CourseCards() const {
        int count = 0;
        const SceneObject& parent = *classic.boardInfoParent;
        // Counts as Flags does, leaving out cards already marked for destruction.
        for (int i = 0; i < parent.ChildCount(); ++i) count += parent.Child(i).IsDestroyPending() ? 0 : 1;
        return count;
    }
    std::uint32_t Color(int player) const { return players[size_t(player)]->color; }
};

TEST(ClassicGameEndMenu, FlagsComeInOneAfterAnotherWinnerFirst) {
    EndFixture f;
    // Four players finishing 3rd, 1st, 4th and 2nd of four.
    f.Show({3, 1, 4, 2}, false, 4);
    // Early enough that the first flag is still growing and has not yet made its sound.
    f.RunFor(0.4);
    ASSERT_EQ(f.Flags().size(), 1u);
    EXPECT_GT(f.Flags()[0].scale, 1.0f);
    EXPECT_LT(f.Flags()[0].scale, 3.0f);
    EXPECT_TRUE(f.sounds.empty());
    f.RunFor(3.0);
    // Placings 3, 1, 4, 2 go to Anna, Ben, Cleo and Dan, so the order by placing is Ben, Dan,
    // Anna, Cleo. The colours are looked up by player index and must move along with the names.
    const std::vector<Flag> expected = {
        {"1", "Ben", {-150, 480}, 3.0f, f.Color(1)},
        {"2", "Dan", {150, 480}, 3.0f, f.Color(3)},
        {"3", "Anna", {-150, 180}, 3.0f, f.Color(0)},
        {"4", "Cleo", {150, 180}, 3.0f, f.Color(2)},
    };
    EXPECT_EQ(f.Flags(), expected);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"finish", "finish", "finish", "finishLast"}));
    EXPECT_EQ(f.CourseCards(), 1);
    EXPECT_FALSE(f.classic.SequenceRunning());
    for (const auto& star : f.classic.starsOnText) EXPECT_EQ(star->defaultColor, GeneralColors::lightGray);
}

TEST(ClassicGameEndMenu, HowManyFlagsAndWhere) {
    struct Case {
        std::vector<int> placings;
        std::vector<glm::vec2> positions;
        float scale;
    };
    // One flag stands in the middle, two stand side by side, and six fill two rows of three, with
    // the scale falling from 5 to 3. Seven players or none give no flags at all, though the course
    // card still appears; the scale of 0 in those cases is not compared with anything.
    const Case cases[] = {
        {{1}, {{0, 180}}, 5.0f},
        {{2, 1}, {{-150, 180}, {150, 180}}, 4.0f},
        {{1, 2, 3, 4, 5, 6}, {{-200, 480}, {0, 480}, {200, 480}, {-200, 180}, {0, 180}, {200, 180}}, 3.0f},
        {{1, 2, 3, 4, 5, 6, 7}, {}, 0.0f},
        {{}, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.placings.size()) + " players");
        EndFixture f;
        f.Show(c.placings);
        f.RunFor(7.0);
        std::vector<glm::vec2> positions;
        for (const Flag& flag : f.Flags()) {
            positions.push_back(flag.position);
            EXPECT_EQ(flag.scale, c.scale);
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(f.CourseCards(), 1);
    }
}

// Two entries with the same placing keep the order they were listed in, each
// player with its own entry; a player listed twice gets one flag.
TEST(ClassicGameEndMenu, EqualPlacingsKeepTheirOrderAndEveryPlayerShowsOnce) {
    EndFixture f;
    std::vector<Player*> shown = {f.players[0].get(), f.players[1].get(), f.players[2].get(),
                                  f.players[1].get()};
    std::vector<ClassicStats::CourseEntry> entries(4);
    // Ben is listed second and fourth, with placings 2 and 1. His first entry counts, so he shows
    // as 2 and stands before Cleo, who has the same placing but is listed after him.
    const int placings[] = {3, 2, 2, 1};
    for (size_t i = 0; i < 4; ++i) entries[i].placement = placings[i];
    f.classic.Activate(shown, entries, false);
    f.RunFor(4.0);
    std::vector<std::string> names;
    for (const Flag& flag : f.Flags()) names.push_back(flag.placing + " " + flag.name);
    EXPECT_EQ(names, (std::vector<std::string>{"2 Ben", "2 Cleo", "3 Anna"}));
}

// A new showing, while the last one still comes in or after it has finished,
// removes everything the last one made and shows each player once.
TEST(ClassicGameEndMenu, ANewShowingStartsClean) {
    // Covers a showing interrupted between flags, one interrupted right after its start, and one
    // that has finished.
    for (double firstFor : {1.0, 0.05, 4.0}) {
        SCOPED_TRACE("first showing ran " + std::to_string(firstFor) + " s");
        EndFixture f;
        f.Show({1, 2, 3});
        f.RunFor(firstFor);
        f.Show({2, 1});
        f.RunFor(4.0);
        const std::vector<Flag> flags = f.Flags();
        ASSERT_EQ(flags.size(), 2u);
        EXPECT_EQ(flags[0].name, "Ben");
        EXPECT_EQ(flags[1].name, "Anna");
        EXPECT_EQ(flags[0].position, glm::vec2(-150, 180));
        EXPECT_EQ(f.CourseCards(), 1);
        // A handle to a destroyed object tests false, so this finds entries left over from the
        // first showing.
        for (const Handle<SceneObject>& artifact : f.classic.artifacts) EXPECT_TRUE(artifact);
        f.runtime.Step();
        // Two flags make 1 + 2 * 3 = 7 objects. Entries kept from the three flags shown first
        // would raise the number.
        EXPECT_EQ(f.classic.artifacts.size(), 1u + 2u * 3u) << "the card and three objects per flag";
    }
}

TEST(ClassicGameEndMenu, AClickLeavesOrWhileObservingOnlyHides) {
    EndFixture f;
    f.Show({1}, true);
    f.RunFor(1.0);
    f.Click(f.screenSize * 0.5f);
    EXPECT_FALSE(f.classic.Object().ActiveSelf());
    EXPECT_TRUE(f.quits.empty());
    // The race ends: shown again, and now a click leaves.
    f.Show({1, 2});
    EXPECT_TRUE(f.classic.Object().ActiveSelf());
    f.RunFor(2.0);
    EXPECT_EQ(f.Flags().size(), 2u);
    // The second click checks that a screen already left does not ask to quit again.
    f.Click(f.screenSize * 0.5f);
    f.Click(f.screenSize * 0.5f);
    EXPECT_EQ(f.quits, std::vector<bool>{false}) << "once, with nothing held to let in";
}

// The automatic test mode clicks at once: while observing the screen only
// hides, so that an online game is followed to its end; then it leaves.
TEST(ClassicGameEndMenu, TheAutomaticTestModeDoesAtOnceWhatAClickWould) {
    // The switches are shared by all tests of the process, so the old ones are kept and put back
    // below. The checks in between do not end the test on failure, so the restoring line is
    // reached.
    const GameManager::Switches saved = GameManager::switches();
    GameManager::Switches autoplay = saved;
    autoplay.autoplayTestMode = true;
    GameManager::SetSwitches(autoplay);
    EndFixture f;
    f.Show({1}, true);
    EXPECT_FALSE(f.classic.Object().ActiveSelf());
    EXPECT_TRUE(f.quits.empty());
    // No time is run after this call, so the quit must come from within Activate itself.
    f.Show({1, 2});
    GameManager::SetSwitches(saved);
    EXPECT_EQ(f.quits, std::vector<bool>{false});
}

struct PuzzleFixture : EndFixture {
    std::vector<std::string> pressed;
    std::function<void()> Press(const char* name) {
        // Keeps the name as a pointer, so it must outlive the callback; the tests pass string
        // literals.
        return [this, name] { pressed.push_back(name); };
    }
    GeneralButton& Next() const { return *puzzle.nextLevelButton; }
    // A star counts as lit when its colour is golden, whatever other colour it has otherwise.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const auto& star : puzzle.starsOnText)
            lit.push_back(star->defaultColor == GeneralColors::golden);
        return lit;
    }
};

TEST(PuzzleGameEndMenu, StarsLightOneAfterAnother) {
    struct Case {
        int stars;
        std::vector<bool> lit;
    };
    for (const Case& c :
         {Case{0, {false, false, false}}, Case{2, {true, true, false}}, Case{3, {true, true, true}}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        PuzzleFixture f;
        f.puzzle.Activate(c.stars, f.Press("next"), f.Press("restart"));
        f.RunFor(0.3);
        EXPECT_EQ(f.Lit(), (std::vector<bool>{false, false, false}));
        f.RunFor(3.0);
        EXPECT_EQ(f.Lit(), c.lit);
        // Expects one "star" sound for each lit star, and an empty list for zero stars.
        EXPECT_EQ(f.sounds, std::vector<std::string>(size_t(c.stars), "star"));
        for (const auto& star : f.puzzle.starsOnText) {
            // Scale and rotation must end exactly at their neutral values; the quaternion takes w
            // first, so 1, 0, 0, 0 means no rotation.
            EXPECT_EQ(star->Object().LocalScale(), glm::vec3(1.0f));
            EXPECT_EQ(star->Object().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        EXPECT_TRUE(f.puzzle.Object().ActiveSelf());
    }
}

TEST(PuzzleGameEndMenu, NextDuringTheStarsHidesTheScreenAndLeavesLaterStarsUnlit) {
    PuzzleFixture f;
    // Without a restart callback the restart button must not be interactable, which is checked
    // below.
    f.puzzle.Activate(3, f.Press("next"), nullptr);
    f.RunFor(0.8);
    EXPECT_EQ(f.Lit(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(f.puzzle.restartLevelButton->IsInteractable());
    f.ClickOn(f.Next());
    // Long enough for the remaining stars to light if the sequence went on after the screen was
    // hidden.
    f.RunFor(2.0);
    EXPECT_EQ(f.pressed, std::vector<std::string>{"next"});
    EXPECT_FALSE(f.puzzle.Object().ActiveSelf());
    EXPECT_EQ(f.Lit(), (std::vector<bool>{true, false, false}));
    // Shown again, the stars start afresh.
    f.puzzle.Activate(1, nullptr, f.Press("restart"));
    f.RunFor(2.0);
    EXPECT_EQ(f.Lit(), (std::vector<bool>{true, false, false}));
}

TEST(PuzzleGameEndMenu, WithoutANextLevelNextIsGreyedAndExitAlwaysLeaves) {
    PuzzleFixture f;
    f.puzzle.Activate(1, nullptr, f.Press("restart"));
    f.RunFor(1.0);
    EXPECT_FALSE(f.Next().IsInteractable());
    EXPECT_FLOAT_EQ(f.Next().text->GetAlpha(), 0.3f);
    // A click on the greyed button must reach no callback; an empty list shows that.
    f.ClickOn(f.Next());
    EXPECT_TRUE(f.pressed.empty());
    f.ClickOn(*f.puzzle.restartLevelButton);
    EXPECT_EQ(f.pressed, std::vector<std::string>{"restart"});
    f.RunFor(0.1);
    EXPECT_FALSE(f.puzzle.Object().ActiveSelf());
    // Activating again with a next callback must undo the greying of the earlier showing, both the
    // button's state and the alpha of its text.
    f.puzzle.Activate(0, f.Press("next"), nullptr);
    EXPECT_TRUE(f.Next().IsInteractable());
    EXPECT_FLOAT_EQ(f.Next().text->GetAlpha(), 1.0f);
    f.ClickOn(*f.puzzle.exitButton);
    EXPECT_EQ(f.quits, std::vector<bool>{false});
}

// The application object whose main-menu loads are real scene loads of the runtime.
class MenuHost : public GameManager::Host {
public:
    explicit MenuHost(SceneRuntime& runtime) : runtime(runtime) {}
    void LoadData() override {}
    std::shared_ptr<SceneLoad> LoadMainMenu() override {
        // Counting the requests lets the test tell the preloaded scene being let in from a second
        // load being started.
        ++loads;
        return runtime.LoadSceneAsync("Menu");
    }
    void LoadClassic() override {}
    void LoadPuzzle() override {}
    void LoadTutorial() override {}
    SceneRuntime& runtime;
    int loads = 0;
};

// An end screen without a wake step of its own: the online end panel's base.
class PlainEndMenu : public CopyableComponent<PlainEndMenu, EndMenu> {};

TEST(EndMenu, AScreenWithoutItsOwnWakePreloadsTheMainMenuAndLeavingLetsItIn) {
    struct Case {
        const char* what;
        // With a quit callback the panel hands over the function that lets the load in; without
        // one it must let the load in itself.
        bool withQuit;
    };
    for (const Case& c : {Case{"through the play manager", true}, Case{"alone", false}}) {
        SCOPED_TRACE(c.what);
        ManualClock clock(1.0 / 60.0);
        ScopedClock scoped(clock);
        SceneRuntime runtime;
        runtime.RegisterScene("Menu", [](Scene& scene) { scene.CreateObject("MenuRoot"); });
        MenuHost host(runtime);
        // The host has to be in place before the panel exists, because the panel requests its
        // main-menu load through it without being told to.
        GameManager::SetInstance(&host);
        PlainEndMenu& panel = runtime.CreateObject("Panel").AddComponent<PlainEndMenu>();
        std::vector<std::function<void()>> allowed;
        if (c.withQuit) panel.quit = [&allowed](std::function<void()> allow) { allowed.push_back(allow); };
        // Far more steps than the two that complete the load further down, so a load still
        // unfinished here is being held and is not merely slow.
        runtime.Run(30);
        ASSERT_TRUE(panel.asyncLoadOperation);
        EXPECT_EQ(host.loads, 1);
        EXPECT_FALSE(panel.asyncLoadOperation->IsDone()) << "held back while the screen shows";
        EXPECT_EQ(runtime.FindScene("Menu"), nullptr);
        // A shared copy keeps the load readable even if the panel gives up its own pointer or goes
        // away on leaving.
        const std::shared_ptr<SceneLoad> load = panel.asyncLoadOperation;
        panel.GoToMainMenu();
        if (c.withQuit) {
            ASSERT_EQ(allowed.size(), 1u);
            // Plays the part of the receiver of quit, which decides when the held scene may come
            // in.
            allowed.front()();
        }
        runtime.Run(2);
        EXPECT_TRUE(load->IsDone());
        EXPECT_NE(runtime.FindScene("Menu"), nullptr);
        EXPECT_EQ(host.loads, 1) << "no second load";
        // The host is local to this round of the loop, so the static pointer is cleared before it
        // goes out of scope.
        GameManager::SetInstance(nullptr);
    }
}

}  // namespace
}  // namespace gs
