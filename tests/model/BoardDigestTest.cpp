/*
 * Checks that a board's digest is a 16-character text that a copy shares, that ignores a robot's
 * programming time and trail, and that changes with each of six edits to the game state.
 */
#include <gtest/gtest.h>

#include "model/BoardDigest.h"
#include "model/Consumables.h"
#include "model/Pawn.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

TEST(BoardDigest, TellsBoardsApartByWhatTheRulesKeepAndNothingElse) {
    BoardPicture picture({"+    +    +    +", " . A> .    . B< ", "+    +    +    +"});
    const Board& board = picture.board;
    const std::string digest = BoardDigest::Text(board);
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(BoardDigest::Text(board.Copy()), digest);

    picture.Robot('A').timeUsed += 12;
    picture.Robot('A').positionTrail = nullptr;
    EXPECT_EQ(BoardDigest::Text(board), digest) << "programming time and trails differ between devices";

    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers. Each finds its
        // robot by name on the board it is given.
        void (*change)(Board&);
    } changes[] = {
        {"a turn", [](Board& b) { b.GetPlayingPawn("A")->TurnLeft(); }},
        {"damage", [](Board& b) { b.GetPlayingPawn("B")->TakeDamage(1, 0); }},
        {"a checkpoint", [](Board& b) { b.GetPlayingPawn("A")->SetCptVisited(0); }},
        {"an item", [](Board& b) { b.GetPlayingPawn("B")->holster.AddByName("Weapon_TwinLaser"); }},
        {"a consumable laid", [](Board& b) { Consumable_Mine().Play(b, *b.GetPlayingPawn("A")); }},
        {"a robot out of the race", [](Board& b) { b.FinishPawn(*b.GetPlayingPawn("B")); }},
    };
    for (const auto& c : changes) {
        // A fresh copy per change keeps edits from adding up, so one the digest missed could not
        // hide behind an earlier one.
        Board copy = board.Copy();
        c.change(copy);
        EXPECT_NE(BoardDigest::Text(copy), digest) << c.what;
    }
}

}  // namespace
}  // namespace gs
