/*
 * Plays instruction cards on small boards drawn as text and checks the cards that a class name
 * yields. Each play test parses a picture into a board, plays a card on a robot found by its
 * letter, and then compares the redrawn board or the robot's state with what is expected. The
 * other tests need no board: they check names, ids and symbols, failed lookups, and the id list
 * made from a row of cards. A log capture has to be in place before the calls whose messages it
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Instructions.h"
#include "model/Utility.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::LogCapture;

// Every kind played on robot A of a one-row board, drawn before and after.
TEST(InstructionPlay, EveryKindOnAPictureBoard) {
    // The texts are the middle row only; the loop adds the edge lines above and below.
    // positionAfter also counts for a robot that died: Forward3 on a board of two tiles ends at
    // {2, 0}, one step past the edge, while Forward2 stops at {1, 0} in the pit and does not take
    // its second step.
    struct Case {
        const char* kind;
        std::string_view before;
        std::string_view after;
        bool aliveAfter;
        Vector positionAfter;
    } cases[] = {
        {"Forward", " . A> . B> .", " .    . A> . B>", true, {1, 0}},
        {"Forward2", " . A>|.    .", " . A>|.    .", true, {0, 0}},
        {"Forward2", " . A> .   |.", " .    . A>|.", true, {1, 0}},
        {"Forward2", " . A> o    .", " .    o    .", false, {1, 0}},
        {"Forward3", " . A> . B> .   |.", " .    . A> . B>|.", true, {1, 0}},
        {"Forward3", " . A> .", " .    .", false, {2, 0}},
        {"Back", " .    . A>", " . A> .", true, {0, 0}},
        {"Back", " . B> . A>", " . A> .", true, {0, 0}},
        {"RTurn", " . A>", " . Av", true, {0, 0}},
        {"LTurn", " . A>", " . A^", true, {0, 0}},
        {"UTurn", " . A>", " . A<", true, {0, 0}},
        {"Repair", " . A>", " . A>", true, {0, 0}},
        {"Dummy", " . A>", " . A>", true, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.kind) + " on \"" + std::string(c.before) + "\"";
        std::string edgeLine = "+";
        // A tile takes five characters and the last may be cut short, so the division rounds up:
        // 12 characters give (12 + 4) / 5 = 3 columns.
        for (size_t column = 0; column < (c.before.size() + 4) / 5; ++column) edgeLine += "    +";
        const std::string_view edge = edgeLine;
        BoardPicture picture({edge, c.before, edge});
        std::unique_ptr<Instruction> card = Instruction::FromName(c.kind);
        ASSERT_NE(card, nullptr) << what;
        EXPECT_TRUE(card->Play(picture.board, picture.Robot('A'))) << what;
        EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text({edge, c.after, edge})) << what;
        EXPECT_EQ(picture.Robot('A').IsAlive(), c.aliveAfter) << what;
        EXPECT_EQ(picture.Robot('A').position, c.positionAfter) << what;
    }
}

TEST(InstructionPlay, ForwardPushesTheRobotAheadIntoAPit) {
    BoardPicture picture({
        "+    +    +    +",
        " . A> . B> o",
        "+    +    +    +",
    });
    Instruction_Forward card;
    card.Play(picture.board, picture.Robot('A'));
    // B goes from column 1 into the pit at column 2, and A follows into column 1.
    EXPECT_FALSE(picture.Robot('B').IsAlive());
    EXPECT_EQ(picture.Robot('A').position, Vector(1, 0));
    EXPECT_TRUE(picture.Robot('A').IsAlive());
}

// Names, ids and symbols are what online programs and the view rely on.
TEST(Instruction, KindsByClassNameCarryNameIdAndSymbol) {
    struct Case {
        const char* name;
        int64_t id;
        const char* symbol;
        bool moveable;
    } cases[] = {
        {"Forward", Instruction::outsideDeckId, "ForwardTextPrefab", true},
        {"Forward2", Instruction::outsideDeckId, "Forward2TextPrefab", true},
        {"Forward3", Instruction::outsideDeckId, "Forward3TextPrefab", true},
        {"Back", Instruction::outsideDeckId, "BackwardTextPrefab", true},
        {"RTurn", Instruction::outsideDeckId, "RTurnTextPrefab", true},
        {"LTurn", Instruction::outsideDeckId, "LTurnTextPrefab", true},
        {"UTurn", Instruction::outsideDeckId, "UTurnTextPrefab", true},
        {"Repair", -1, "WrenchPrefab", false},
        {"Dummy", -2, "DummyPrefab", true},
    };
    // A kind registered without a row in this table makes the count differ and fails here.
    EXPECT_EQ(ClassRegistry<Instruction>::Global().Names().size(), std::size(cases));
    for (const auto& c : cases) {
        std::unique_ptr<Instruction> card = Instruction::FromName(c.name);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->name, c.name);
        EXPECT_EQ(card->ToString(), c.name);
        EXPECT_EQ(card->id, c.id) << c.name;
        EXPECT_EQ(card->GetCardSymbol(), c.symbol) << c.name;
        EXPECT_EQ(card->GetCardClassSymbol(), "Instruction");
        EXPECT_EQ(card->IsMoveable(), c.moveable) << c.name;
        EXPECT_EQ(card->deck, nullptr);
        card->ReturnToDeck();  // deckless: nothing happens
    }
}

TEST(Instruction, UnknownNamesGiveNoneWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Instruction::FromName("Sideways"), nullptr);
    EXPECT_EQ(Instruction::FromName(""), nullptr);
    EXPECT_TRUE(log.Contains("Instruction_Sideways does not exist"));
    // The empty name is refused with an error too, which makes two.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 2);
}

TEST(Instruction, GetIdsKeepsOrderAndLeavesOutMissingCards) {
    LogCapture log;
    Instruction_Repair repair;
    Instruction_Forward forward;
    Instruction_Dummy dummy;
    EXPECT_EQ(Instruction::GetIds({&repair, &forward, &dummy}), (std::vector<int64_t>{-1, -3, -2}));
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
    // The null card is skipped, not given an id, and the others keep their order. In the message
    // it leaves an empty name, hence the two spaces between Dummy and Repair.
    EXPECT_EQ(Instruction::GetIds({&dummy, nullptr, &repair}), (std::vector<int64_t>{-2, -1}));
    EXPECT_TRUE(log.Contains("Instruction should not be null, cards = Dummy  Repair "));
}

}  // namespace
}  // namespace gs
