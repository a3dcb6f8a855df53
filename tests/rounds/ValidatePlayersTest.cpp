/*
 * Checks which players an online round drops and what each drop leaves behind. A match is built
 * from a string of player kinds and seen from one device, while a second device writes the remote
 * players' programs and actions to a shared store. The tests start the play manager's waiting or
 * checking coroutine, run frames to its end, then read the frozen robots, the statuses in the
 * store, the screen's calls and the log. A drop takes the robot out of the race, and an
 * end-of-game check follows it. A device whose own person has finished still drops silent players
 * on its board but writes no status for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ClassicDeck.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "rounds/PlayManager.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/HeadlessScreens.h"
#include "ui/RoundTexts.h"

namespace gs {
namespace {

using Names = std::vector<std::string>;
using test::BoardPicture;

// A play manager whose end-of-game check counts its runs and, as the game
// modes do, moves the players whose robots left the race to the finished players.
class CountingPlayManager : public PlayManager {
public:
    Routine EndGameCheck() override {
        ++endGameChecks;
        // The loop walks a copy, because erasing from playingPlayers would invalidate the
        // iteration.
        const std::vector<Player*> playing = playingPlayers;
        for (Player* player : playing)
            if (mainBoard->GetFinishedPawn(player->uid)) {
                std::erase(playingPlayers, player);
                finishedPlayers.push_back(player);
            }
        // The check never waits, so it is complete as soon as it has been run.
        co_return;
    }
    int endGameChecks = 0;
};

// A screen that notes the waiting display, the drop notices and the execution panel.
class NotingDisplay : public HeadlessScreens {
public:
    void StartWaitingDisplay(const RoundEvent& event) override {
        calls.push_back("waiting: " + RoundTexts::Of(event));
    }
    Routine WaitForStopWaitingDisplay() override {
        calls.push_back("waiting ends");
        co_return;
    }
    void DisplayDroppedFromCloud(const RoundEvent& event) override {
        // The prefix keeps the kind of the notice visible in the text: a disconnection that ends
        // the game reads "end: ", other notices read "passing: ".
        const bool endGame = event.kind == RoundEvent::Kind::DISCONNECTED;
        calls.push_back((endGame ? "end: " : "passing: ") + RoundTexts::Of(event));
    }
    void DisplayWaitForNextActionPanel(bool noButtons) override {
        calls.push_back(noButtons ? "execution panel without buttons" : "execution panel");
    }
    std::vector<Instruction*> GetCardsInRegister() const override { return registerCards; }
    // One list for all calls, so a test can check their order across the different displays.
    Names calls;
    std::vector<Instruction*> registerCards;
};

// Settings of an online game (or of a local one) in use while it lives.
struct ScopedSettings {
    explicit ScopedSettings(bool online) {
        settings.startLife = 9;
        settings.cloudBased = online;
        // Online this is added to the time limit of a wait: a limit of 3 s gives silent players 13
        // s.
        settings.cloudWaitTime = online ? 10 : 0;
        // The game gets the address of a member, so this object has to stay in place while it is
        // in use.
        GameSettings::Use(&settings);
    }
    // Passes null and not the settings used before, so these objects are not made to be nested.
    ~ScopedSettings() { GameSettings::Use(nullptr); }
    Settings settings;
};

// A match seen from the device "alice" of the online fixture: one robot per
// letter of `kinds` ('M' a person on this device, 'C' a remote player, 'A' a
// computer player), robot and player uids "A", "B", ... in that order. The
// device "bob" writes what the remote players send.
struct Match {
    explicit Match(std::string_view kinds, bool online = true) : scopedSettings(online) {
        // Code that goes through the shared instance acts as the first device; the second device's
        // manager is called directly by the tests.
        MultiplayerManager::instance = Handle<MultiplayerManager>(net.alice.manager);
        // Each player adds five characters: "MC" gives " s1A^ s2B^" between two borders of ten
        // dashes. Start tiles have one digit, so the row works for up to nine players.
        std::string row;
        for (size_t i = 0; i < kinds.size(); ++i)
            row += std::string(" s") + char('1' + i) + char('A' + i) + "^";
        BoardPicture picture({std::string(5 * kinds.size(), '-'), row, std::string(5 * kinds.size(), '-')});
        manager = &net.runtime.CreateObject("Classic").AddComponent<CountingPlayManager>();
        manager->SetScreens(display.Screens());
        manager->mainBoard = std::make_unique<Board>(picture.board.Copy());
        for (size_t i = 0; i < kinds.size(); ++i) {
            const std::string uid(1, char('A' + i));
            const Player::Type type = kinds[i] == 'M'   ? Player::Type::MAIN
                                      : kinds[i] == 'A' ? Player::Type::AI
                                                        : Player::Type::CLOUD;
            auto player = std::make_unique<Player>("Player " + uid, uid, 0, 0, 0xFFFFFFFFu,
                                                   std::make_unique<ClassicDeck>(), type);
            if (type == Player::Type::MAIN) manager->mainPlayers.push_back(player.get());
            // The lists hold plain pointers and the map owns the players, so the pointers are
            // taken before the player is moved into the map.
            manager->playingPlayers.push_back(player.get());
            manager->players.insert_or_assign(uid, std::move(player));
        }
        net.runtime.Step();
    }
    ~Match() {
        // The destructor body runs before the members go, so the manager drops the display, and
        // the shared instance its manager, while both still exist.
        manager->SetScreens({});
        MultiplayerManager::instance.Reset();
    }

    // Needs a letter of the match, as the result of the lookup is used unchecked.
    Player& PlayerOf(char letter) { return **manager->players.get(std::string(1, letter)); }
    Board& board() { return *manager->mainBoard; }
    // Takes the player's robot out of the race, as a finish does.
    void Finish(char letter) {
        board().FinishPawn(*board().GetPlayingPawn(std::string(1, letter)));
        // Moves the player to the finished list. Tests read the lists straight after Finish
        // without a frame between, so they rely on this check completing within StartRoutine. It
        // also raises endGameChecks.
        RoutineHandle check = manager->StartRoutine(manager->EndGameCheck());
    }
    // The robots frozen out of the race, in the order they were frozen.
    std::string Frozen() {
        // A negative index means not frozen. With index 0 for A and 1 for C the result is "AC",
        // whatever their order on the board. A robot taken out by Finish does not appear here.
        std::vector<const Pawn*> frozen;
        for (const Pawn* pawn : board().allPawns())
            if (pawn->frozenIndex >= 0) frozen.push_back(pawn);
        std::sort(frozen.begin(), frozen.end(),
                  [](const Pawn* a, const Pawn* b) { return a->frozenIndex < b->frozenIndex; });
        std::string text;
        for (const Pawn* pawn : frozen) text += pawn->uid;
        return text;
    }
    // The status written for the uid in the match's player information, if any.
    std::optional<std::string> WrittenStatus(const std::string& uid) {
        // Reads the store itself and not a device's copy, so it shows what really went online.
        const auto doc = net.store->Read({test::OnlineFixture::match, "_playerInfo"});
        if (!doc) return std::nullopt;
        const CloudValue* status = CloudValue::Find(*doc, uid + ".status");
        // No document, no entry for the uid and an entry that is not text all give an empty
        // result.
        if (!status || !status->AsText()) return std::nullopt;
        return *status->AsText();
    }
    // Card names of the player's registers.
    Names Program(char letter) {
        Names names;
        for (const Instruction* card : PlayerOf(letter).cardsInRegister) names.push_back(card->name);
        return names;
    }
    std::vector<Player*> Playing() const { return manager->playingPlayers; }

    // Declared first, so the settings are in use before the online fixture is built and until
    // after it is destroyed.
    ScopedSettings scopedSettings;
    test::OnlineFixture net;
    NotingDisplay display;
    CountingPlayManager* manager = nullptr;
};

TEST(ValidatePlayers, MoreThanOneLocalPersonLeftAndObservingCountOnlyThisDevicesPersons) {
    struct Case {
        const char* kinds;
        const char* finished;
        bool moreThanOne;
        bool observing;
    };
    // With B of "MMMA" finished, A and C are still two local persons, and B's finish makes the
    // device observe. With A and C finished, B alone is left. In "MMA" the finished C is a
    // computer player, so neither answer changes.
    const Case cases[] = {
        {"MA", "", false, false},    {"MMA", "", true, false},  {"MMMA", "B", true, true},
        {"MMMA", "AC", false, true}, {"MMA", "C", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " finished " + c.finished);
        Match match(c.kinds, false);
        for (const char* letter = c.finished; *letter; ++letter) match.Finish(*letter);
        EXPECT_EQ(match.manager->MoreThanOneMainPlayerLeft(), c.moreThanOne);
        EXPECT_EQ(match.manager->isObserving(), c.observing);
    }
}

TEST(ValidatePlayers, EveryExpectedPlayerWithoutAnAnswerIsDroppedAndTheLocalPersonFirstWhenCutOff) {
    // What became of the local person before the check.
    enum class Local { PLAYING, FINISHED, CUT_OFF, STATUS_DROPPED };
    struct Case {
        const char* name;
        Local local;
        Names committed;
        // The robots frozen by the check, in order.
        const char* frozen;
        Names statusesWritten;
        Names logLines;
    };
    // All three players are expected each time, and `committed` lists those who answered. A
    // finished local person is not dropped although the answer is missing, and one who is cut off
    // or no longer playing is dropped although it is there. The dropped status is written in the
    // first row alone: the others have a watching or disconnected device, or drop just the local
    // person.
    const Case cases[] = {
        {"a silent remote player", Local::PLAYING, {"A", "B"}, "C", {"C"}, {"No response from player C"}},
        {"a watching device writes no status",
         Local::FINISHED,
         {"B"},
         "C",
         {},
         {"No response from player C"}},
        {"cut off: the local person goes first",
         Local::CUT_OFF,
         {"A", "B"},
         "AC",
         {},
         {"PlayerStatus: playing", "No response from player C"}},
        {"the local status is no longer playing",
         Local::STATUS_DROPPED,
         {"A", "B", "C"},
         "A",
         {},
         {"PlayerStatus: dropped"}},
        {"the local person's own answer is missing",
         Local::PLAYING,
         {"B", "C"},
         "A",
         {},
         {"PlayerStatus: playing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match("MCC");
        if (c.local == Local::FINISHED) match.Finish('A');
        // Changes this device's copy and not the store, so a written status for A would show up as
        // an error below.
        if (c.local == Local::STATUS_DROPPED)
            match.net.alice.manager->playerStatus.insert_or_assign("A", "dropped");
        if (c.local == Local::CUT_OFF) {
            match.net.alice.client->SetConnected(false);
            // The loss of the connection takes a frame to reach the manager.
            match.net.runtime.Step();
            ASSERT_FALSE(match.net.alice.manager->connection());
        }
        // Finish has already run a check in the watching case, so the runs are counted from here.
        const int checksBefore = match.manager->endGameChecks;
        std::vector<Pawn*> invalidPawns;
        const std::vector<Player*> expected{&match.PlayerOf('A'), &match.PlayerOf('B'), &match.PlayerOf('C')};
        RoutineHandle validation = match.manager->StartRoutine(
            match.manager->ValidatePlayers(match.board(), expected, c.committed, &invalidPawns));
        match.net.RunToEnd(validation, 50);
        // A few frames more give writes started by the check time to reach the store before it is
        // read.
        match.net.runtime.Run(3);

        EXPECT_FALSE(validation.IsRunning());
        EXPECT_EQ(match.Frozen(), c.frozen);
        // A frozen robot must also count as finished, or its player would stay in the race.
        for (const char letter : std::string_view(c.frozen))
            EXPECT_NE(match.board().GetFinishedPawn(std::string(1, letter)), nullptr) << letter;
        // One letter per dropped robot: "AC" stands for two drops and so two checks.
        const int dropped = static_cast<int>(std::string_view(c.frozen).size());
        EXPECT_EQ(match.manager->endGameChecks - checksBefore, dropped) << "a check after every drop";
        for (const std::string uid : {"A", "B", "C"}) {
            const bool written =
                std::find(c.statusesWritten.begin(), c.statusesWritten.end(), uid) != c.statusesWritten.end();
            EXPECT_EQ(match.WrittenStatus(uid),
                      written ? std::optional<std::string>("dropped") : std::nullopt)
                << uid;
        }
        // Remote players dropped here are named on screen and handed back to the caller.
        const bool remoteDropped = std::string(c.frozen).find('C') != std::string::npos;
        // A dropped local person appears in neither list: "AC" gives one notice and one robot,
        // both for C.
        EXPECT_EQ(match.display.calls,
                  remoteDropped ? Names{"passing: Player C disconnected from game"} : Names{});
        EXPECT_EQ(invalidPawns.size(), remoteDropped ? 1u : 0u);
        if (remoteDropped) {
            EXPECT_EQ(invalidPawns.front()->uid, "C");
        }
        // The log lines of the drops, in order.
        Names lines;
        // Other log lines are left out, so the comparison covers the reasons of the drops and
        // their order.
        for (const auto& line : match.net.log.lines)
            if (line.text.starts_with("PlayerStatus: ") || line.text.starts_with("No response from player "))
                lines.push_back(line.text);
        EXPECT_EQ(lines, c.logLines);
    }
}

// Five players in one round: the local person A, B with a valid program, C with an unknown card, D
// who sends nothing, and the computer player E. The test follows the wait to its time limit, then
// the drops, a shopping choice and the next round.
TEST(ValidatePlayers, OnlineTheRoundsProgramsAreReadAndCheckedAndASilentPlayerIsDroppedAtTheTimeLimit) {
    Match match("MCCCA");
    match.manager->round = 2;
    match.manager->isWaitingForPlayers = true;
    const Names sent{"Back", "Forward3", "RTurn", "Forward", "Repair"};
    // The person's program, laid on the screen, goes online through the play manager.
    Player& person = match.PlayerOf('A');
    person.DrawCards(*match.board().GetPlayingPawn("A"));
    // The first five cards of the hand serve as the registers, so the hand must hold at least
    // five.
    match.display.registerCards.assign(person.cards.begin(), person.cards.begin() + 5);
    // Takes the cards from the screen and hands them to the play manager, which sends them; A
    // would otherwise count as silent.
    person.GetCardsInRegister(5);
    match.net.bob.manager->WriteInstructionsData("B", 2, sent);
    // The second card is the unknown one; the valid cards around it do not save the program.
    match.net.bob.manager->WriteInstructionsData("C", 2, {"Forward", "Teleport", "RTurn", "Forward", "Back"});
    match.net.bob.manager->WriteInstructionsData("E", 2, sent);
    const double start = match.net.clock.RealTime();
    RoutineHandle wait = match.manager->StartRoutine(match.manager->WaitForAllPlayers(3));
    match.net.runtime.Run(100);
    EXPECT_TRUE(wait.IsRunning()) << "player D may still answer within 3 + 10 s";
    EXPECT_TRUE(match.manager->isWaitingForPlayers);
    match.net.RunToEnd(wait, 100);
    ASSERT_FALSE(wait.IsRunning());
    // The limit of 3 s and the 10 s from the settings make 13 s; half a second is allowed for the
    // frames around it.
    EXPECT_GE(match.net.clock.RealTime() - start, 13.0);
    EXPECT_LT(match.net.clock.RealTime() - start, 13.5);
    EXPECT_FALSE(match.manager->isWaitingForPlayers);

    EXPECT_EQ(match.Program('B'), sent);
    EXPECT_EQ(match.Program('E'), sent) << "an online computer player's program is read too";
    EXPECT_EQ(person.cardsInRegister, match.display.registerCards) << "left as the screen gave it";
    // An unknown card refuses the whole program, and its player counts as silent.
    EXPECT_TRUE(match.net.log.Contains("program of Player C refused: unknown card Teleport"));
    EXPECT_TRUE(match.net.log.Contains("Reading instructions for player Player B"));

    EXPECT_EQ(match.Frozen(), "CD") << "the refused and the silent player";
    EXPECT_NE(match.board().GetFinishedPawn("D"), nullptr);
    EXPECT_EQ(match.WrittenStatus("C"), "dropped");
    EXPECT_EQ(match.WrittenStatus("D"), "dropped");
    EXPECT_EQ(match.manager->endGameChecks, 2);
    // The order matters: the waiting display closes before the drop notices appear, and the
    // execution panel comes last.
    EXPECT_EQ(match.display.calls,
              (Names{"waiting: Waiting for players selecting instructions", "waiting ends",
                     "passing: Player C disconnected from game", "passing: Player D disconnected from game",
                     "execution panel without buttons"}));
    EXPECT_EQ(match.net.log.Count(Log::Level::ERROR), 1) << "the unknown card's only";

    // A workshop choice goes online under the play manager's round and register.
    match.manager->phase = 1;
    // A choice to buy nothing is sent as well, so it has to appear in the store.
    person.Shopping(nullptr);
    match.net.runtime.Step();
    // The register is padded to three digits, so phase 1 of round 2 is found under phase001 in the
    // document of round 2.
    EXPECT_NE(CloudValue::Find(match.net.RoundDocument(2), "shopping.phase001.A"), nullptr);

    // The next round's programs replace the remote cards; the old ones nobody holds are let go.
    const size_t kept = match.manager->remoteCards.size();
    // Empties the registers first, so no player still points to a card of the old round when it is
    // let go.
    for (char letter : {'B', 'C', 'D', 'E'})
        match.PlayerOf(letter).CleanupCards(match.board().GetPlayingPawn(std::string(1, letter)));
    match.manager->round = 3;
    // C sends a valid program this time, which shows that it is ignored because of the drop and
    // not because of its cards.
    for (const char* uid : {"B", "C", "E"}) match.net.bob.manager->WriteInstructionsData(uid, 3, sent);
    match.net.alice.manager->WriteInstructionsData("A", 3, sent);
    RoutineHandle next = match.manager->StartRoutine(match.manager->WaitForAllPlayers(3));
    match.net.RunToEnd(next, 200);
    EXPECT_EQ(match.Program('B'), sent);
    EXPECT_TRUE(match.Program('C').empty()) << "a dropped player's program is not read again";
    // Both rounds read programs for B and E and none for C or D, so the count stays equal when the
    // old cards are released.
    EXPECT_EQ(match.manager->remoteCards.size(), kept) << "only the cards of this round's programs are held";
}

TEST(ValidatePlayers, OnlineTheStartStepAnswersForThisDevicesPlayersAndUsesOnlyTheRemoteConsumablesHeld) {
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "a device whose person finished" : "a device whose person plays");
        Match match("MACC");
        match.manager->round = 4;
        if (watching) match.Finish('A');
        for (char letter : {'C', 'D'}) {
            Player& remote = match.PlayerOf(letter);
            remote.holster.AddByName("Consumable_Toolkit");
            // The player and the robot each have a holster, so the toolkit is put in both.
            match.board().GetPlayingPawn(std::string(1, letter))->holster = remote.holster.Copy();
        }
        Pawn& c = *match.board().GetPlayingPawn("C");
        // Damage first, so that the repair shows as a rise in life.
        c.TakeDamage(2, 0);
        const int damaged = c.life;
        // The names are sent without the class prefix: "Toolkit" stands for Consumable_Toolkit. D
        // holds a toolkit too but names a mine, so its answer is refused.
        match.net.bob.manager->WriteActionData("C", 4, {"Toolkit"});
        match.net.bob.manager->WriteActionData("D", 4, {"Mine"});
        // A watching device passes null, as it has no person left to answer for.
        Player* person = watching ? nullptr : &match.PlayerOf('A');
        RoutineHandle step =
            match.manager->StartRoutine(match.manager->remoteChooser.WaitForActions(person, 1));
        match.net.RunToEnd(step, 400);
        ASSERT_FALSE(step.IsRunning());

        // This device answered for its person and its computer player, which stays in the race.
        EXPECT_EQ(CloudValue::Find(match.net.RoundDocument(4), "action.A") != nullptr, !watching);
        EXPECT_NE(CloudValue::Find(match.net.RoundDocument(4), "action.B"), nullptr);
        EXPECT_NE(match.board().GetPlayingPawn("B"), nullptr);
        // C's toolkit repaired it once; D named a consumable it does not hold and counts as silent.
        EXPECT_GT(c.life, damaged);
        // An index of -1 means not found: the toolkit was used up.
        EXPECT_EQ(match.PlayerOf('C').holster.IndexOfClass("Consumable_Toolkit"), -1);
        EXPECT_EQ(match.board().GetPlayingPawn("D"), nullptr);
        EXPECT_TRUE(match.net.log.Contains("refused: Mine is not held"));
        // D leaves the board on both kinds of device, but the watching one leaves the status to
        // those still playing.
        EXPECT_EQ(match.WrittenStatus("D"), watching ? std::nullopt : std::optional<std::string>("dropped"));
    }
}

}  // namespace
}  // namespace gs
