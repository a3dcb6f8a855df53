/*
 * Checks that the 90 cards of a deck are neither lost nor doubled while they are shuffled, dealt,
 * returned and dealt again. A dealt card leaves a pile's content for a hand and comes back to that
 * pile's used list, which refills the content when it runs short. Hands are plain pointers to the
 * deck's cards, so the deck has to outlive them. ExpectAllAccountedFor is the common measure: it
 * adds the held cards to the four piles and looks for each card once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/ClassicDeck.h"
#include "model/Instructions.h"
#include "model/Utility.h"
#include "model/WeightedDeck.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using test::LogCapture;
using Boost = InstructionDeck::BoostMode;

// This holds only within a deck, where moves take ids 0 to 47 and turns 48 to 89. A card outside a
// deck, such as a Repair with -1, counts as no turn card.
bool IsTurnCard(const Instruction* card) {
    return card->id >= 48;
}

std::vector<int64_t> SortedIds(std::vector<Instruction*> cards) {
    std::vector<int64_t> ids = Instruction::GetIds(cards);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every card of the deck is in exactly one place: a pile or among `held`.
void ExpectAllAccountedFor(const WeightedDeck& deck, const std::vector<Instruction*>& held,
                           const std::string& when) {
    // A multiset counts a card once for each place it is found in. The total of 90 together with a
    // count of one for each card leaves no room for a doubled card or one from another deck. The
    // comparison is by pointer, so an equal id is not enough.
    std::multiset<const Instruction*> places(held.begin(), held.end());
    for (const auto* pile :
         {&deck.movesDeck.content, &deck.movesDeck.used, &deck.turnsDeck.content, &deck.turnsDeck.used})
        places.insert(pile->begin(), pile->end());
    ASSERT_EQ(places.size(), 90u) << when;
    // The assertions leave only this helper, not the calling test, so a caller that loops has to
    // ask HasFatalFailure() to stop.
    for (const Instruction* card : deck.all())
        ASSERT_EQ(places.count(card), 1u) << when << ", card " << card->id;
}

TEST(InstructionDeck, NinetyCardsWithStableIdsAndKinds) {
    WeightedDeck deck;
    // Each kind fills one unbroken block of ids that starts where the one before it ends, such as
    // Back at 30 + 12 = 42. The four move kinds make 48 cards and the three turn kinds 42.
    struct Kind {
        const char* name;
        int first;
        int count;
        const std::vector<Instruction*>& list;
    } kinds[] = {
        {"Forward", 0, 18, deck.forward()},    {"Forward2", 18, 12, deck.forward2()},
        {"Forward3", 30, 12, deck.forward3()}, {"Back", 42, 6, deck.back()},
        {"RTurn", 48, 18, deck.rTurn()},       {"LTurn", 66, 18, deck.lTurn()},
        {"UTurn", 84, 6, deck.uTurn()},
    };
    ASSERT_EQ(deck.all().size(), 90u);
    for (const auto& kind : kinds) {
        ASSERT_EQ(kind.list.size(), static_cast<size_t>(kind.count)) << kind.name;
        for (int i = 0; i < kind.count; ++i) {
            const Instruction* card = kind.list[static_cast<size_t>(i)];
            EXPECT_EQ(card->id, kind.first + i) << kind.name;
            EXPECT_EQ(card->name, kind.name);
            EXPECT_EQ(deck.all()[static_cast<size_t>(card->id)], card);
            EXPECT_EQ(card->deck, &deck);
        }
    }
    EXPECT_EQ(deck.moves().size(), 48u);
    EXPECT_EQ(deck.turns().size(), 42u);
    EXPECT_TRUE(std::none_of(deck.moves().begin(), deck.moves().end(), IsTurnCard));
    EXPECT_TRUE(std::all_of(deck.turns().begin(), deck.turns().end(), IsTurnCard));
    EXPECT_EQ(deck.movesDeck.Count(), 48);
    EXPECT_EQ(deck.turnsDeck.Count(), 42);
    EXPECT_EQ(deck.movesDeck.Used() + deck.turnsDeck.Used(), 0);
    ExpectAllAccountedFor(deck, {}, "new deck");

    ClassicDeck classic;
    EXPECT_EQ(classic.basicDeck.Count(), 90);
    EXPECT_EQ(SortedIds(classic.basicDeck.content), Instruction::GetIds(classic.all()));
}

TEST(InstructionDeck, ADeckShufflesItsPiles) {
    Utility::SeedSharedGenerators(7, 7);
    WeightedDeck deck;
    EXPECT_NE(deck.movesDeck.content, deck.moves());
    EXPECT_NE(deck.turnsDeck.content, deck.turns());
}

// A hand of n cards: k = min(n / 2, 3) from the move pile, k from the turn
// pile, then the rest from either.
TEST(WeightedDeck, DealsASharedHand) {
    Utility::SeedSharedGenerators(11, 11);
    for (int n : {0, 1, 2, 5, 9, 10, 14}) {
        WeightedDeck deck;
        const std::vector<Instruction*> hand = deck.GetItems(n, Boost::NONE);
        ASSERT_EQ(hand.size(), static_cast<size_t>(n)) << n;
        // With n = 5, k is 2: two moves, two turns, then one card of either kind. With n = 14 the
        // cap makes k 3 and leaves eight free draws; with n = 1, k is 0.
        const int k = std::min(n / 2, 3);
        for (int i = 0; i < 2 * k; ++i) EXPECT_EQ(IsTurnCard(hand[static_cast<size_t>(i)]), i >= k) << n;
        EXPECT_EQ(std::set<Instruction*>(hand.begin(), hand.end()).size(), hand.size()) << n;
        // The free draws make the split vary, so the pile counts are worked out from the turn
        // cards dealt: three turns in a hand of 5 leave 39 turns and 46 moves.
        const auto turns = std::count_if(hand.begin(), hand.end(), IsTurnCard);
        EXPECT_EQ(deck.turnsDeck.Count(), 42 - turns) << n;
        EXPECT_EQ(deck.movesDeck.Count(), 48 - (n - turns)) << n;
        ExpectAllAccountedFor(deck, hand, "hand of " + std::to_string(n));
    }
    EXPECT_TRUE(WeightedDeck().GetItems(-1, Boost::NONE).empty());
}

TEST(WeightedDeck, FurtherCardsComeFromEitherPileAlike) {
    Utility::SeedSharedGenerators(3, 3);
    WeightedDeck deck;
    int turns = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::vector<Instruction*> hand = deck.GetItems(1, Boost::ACCURACY);
        ASSERT_EQ(hand.size(), 1u);
        turns += IsTurnCard(hand[0]) ? 1 : 0;
        // Giving the card back each time keeps the piles from running dry, since they can refill
        // from their discards.
        hand[0]->ReturnToDeck();
    }
    // An even choice gives about 1000 turn cards with a standard deviation near 22, so these
    // bounds sit more than six deviations away.
    EXPECT_GT(turns, 850);
    EXPECT_LT(turns, 1150);
}

// A speed hand begins with a Forward3 and, where it fits, a Forward2 and keeps
// its k turn cards; the boost cards leave the move pile, so none is dealt twice.
TEST(WeightedDeck, SpeedHandsBeginWithBoostCards) {
    // turnsAtLeast is k again, min(n / 2, 3), and boost cards get up to two of the places left: n
    // = 2 keeps one turn card and has room for the Forward3 only, n = 3 takes both. It is a lower
    // bound because free draws can add turn cards.
    struct Case {
        int n;
        int boostCards;
        int turnsAtLeast;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {5, 2, 2}, {9, 2, 3}};
    for (const auto& c : cases) {
        WeightedDeck deck;
        const std::vector<Instruction*> hand = deck.GetItems(c.n, Boost::SPEED);
        ASSERT_EQ(hand.size(), static_cast<size_t>(c.n)) << c.n;
        EXPECT_EQ(hand[0]->id, 30) << c.n;
        if (c.boostCards == 2) {
            EXPECT_EQ(hand[1]->id, 18) << c.n;
        }
        EXPECT_GE(std::count_if(hand.begin(), hand.end(), IsTurnCard), c.turnsAtLeast) << c.n;
        ExpectAllAccountedFor(deck, hand, "speed hand of " + std::to_string(c.n));

        // The next hand begins with the first Forward3 the first hand did not take
        // (its random draws may have taken id 31 as well).
        int64_t nextForward3 = -1;
        // all() runs in id order, so the first match is the lowest Forward3 still in the deck: 31
        // after a hand of one, or higher if a larger hand drew 31 by chance.
        for (const Instruction* card : deck.all())
            if (dynamic_cast<const Instruction_Forward3*>(card) &&
                std::find(hand.begin(), hand.end(), card) == hand.end()) {
                nextForward3 = card->id;
                break;
            }
        const std::vector<Instruction*> second = deck.GetItems(c.n, Boost::SPEED);
        EXPECT_EQ(second[0]->id, nextForward3) << c.n;
        std::vector<Instruction*> both = hand;
        both.insert(both.end(), second.begin(), second.end());
        ExpectAllAccountedFor(deck, both, "two speed hands of " + std::to_string(c.n));
    }
}

TEST(BasicDeck, AShortPileIsRebuiltFromItsDiscards) {
    WeightedDeck deck;
    BasicDeck pile;
    std::vector<Instruction*> cards(deck.all().begin(), deck.all().begin() + 14);
    pile.Setup(cards);
    for (Instruction* card : pile.GetItems(10)) pile.Return(*card);
    ASSERT_EQ(pile.Count(), 4);
    ASSERT_EQ(pile.Used(), 10);

    // Four cards can't fill a hand of six, so the ten discards go back in: 4 + 10 - 6 leaves 8 and
    // no discards.
    const std::vector<Instruction*> dealt = pile.GetItems(6);
    EXPECT_EQ(dealt.size(), 6u);
    EXPECT_EQ(pile.Count(), 8);
    EXPECT_EQ(pile.Used(), 0);
    std::vector<Instruction*> together = dealt;
    together.insert(together.end(), pile.content.begin(), pile.content.end());
    EXPECT_EQ(SortedIds(together), SortedIds(cards));
    EXPECT_TRUE(pile.GetItems(0).empty());
}

TEST(BasicDeck, APileNeverDealsMoreThanItHolds) {
    LogCapture log;
    WeightedDeck deck;
    BasicDeck pile;
    pile.Setup({deck.all()[0], deck.all()[1], deck.all()[2]});
    const std::vector<Instruction*> dealt = pile.GetItems(5);
    EXPECT_EQ(SortedIds(dealt), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_TRUE(pile.GetItems(1).empty());
    EXPECT_TRUE(log.Contains("asked for 5 cards, only 3 are left"));

    // When one weighted pile is out, the other deals in its place.
    const std::vector<Instruction*> turns = deck.GetItems(42, Boost::NONE);
    ASSERT_EQ(turns.size(), 42u);
    std::vector<Instruction*> rest = deck.GetItems(60, Boost::NONE);
    EXPECT_EQ(rest.size(), 48u);
    rest.insert(rest.end(), turns.begin(), turns.end());
    ExpectAllAccountedFor(deck, rest, "every card dealt");
    EXPECT_TRUE(log.Contains("dealt 48 of 60 cards"));
}

TEST(WeightedDeck, ReturnsRefuseCardsThatAreNotOut) {
    LogCapture log;
    WeightedDeck deck;
    Instruction& inPile = *deck.movesDeck.content.front();
    deck.Return(inPile);
    EXPECT_TRUE(log.Contains("Trying to return " + inPile.name + " while it has not been removed"));
    EXPECT_EQ(deck.movesDeck.Count(), 48);
    EXPECT_EQ(deck.movesDeck.Used(), 0);

    Instruction* dealt = deck.GetItems(2, Boost::NONE)[1];
    ASSERT_TRUE(IsTurnCard(dealt));
    dealt->ReturnToDeck();
    EXPECT_EQ(deck.turnsDeck.Used(), 1);
    dealt->ReturnToDeck();
    EXPECT_TRUE(log.Contains("Trying to return " + dealt->name + " to wrong deck"));
    EXPECT_EQ(deck.turnsDeck.Used(), 1);

    Instruction_Repair repair;
    deck.Return(repair);
    EXPECT_TRUE(log.Contains("Returning Repair to deck"));

    // A card of another deck with the same id goes to neither pile.
    WeightedDeck other;
    Instruction* stranger = other.GetItems(1, Boost::NONE)[0];
    // The count is 1 here, from the turn card returned above. The stranger must not raise it, nor
    // reach its own deck's discards by way of this one.
    const int usedBefore = deck.movesDeck.Used() + deck.turnsDeck.Used();
    deck.Return(*stranger);
    EXPECT_TRUE(log.Contains("There is no deck to return card to: " + std::to_string(stranger->id)));
    EXPECT_EQ(deck.movesDeck.Used() + deck.turnsDeck.Used(), usedBefore);
    EXPECT_EQ(other.movesDeck.Used() + other.turnsDeck.Used(), 0);
}

TEST(InstructionDeck, SavedIdsGiveTheDecksCards) {
    LogCapture log;
    WeightedDeck deck;
    // Order is kept and ids that give no card are dropped without a gap: -2 is reported, and 90 is
    // one past the last id.
    const std::vector<Instruction*> cards = deck.GetItems_RefFromIds({-1, 5, -2, 90, 89});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->name, "Repair");
    EXPECT_EQ(cards[0]->id, -1);
    EXPECT_FALSE(cards[0]->IsMoveable());
    EXPECT_EQ(cards[1], deck.all()[5]);
    EXPECT_EQ(cards[2], deck.all()[89]);
    EXPECT_TRUE(log.Contains("There should not be any other cards saved. Id = -2"));
    EXPECT_TRUE(deck.GetItems_RefFromIds({}).empty());
    // Looking cards up takes nothing out of the piles.
    ExpectAllAccountedFor(deck, {}, "after looking up ids");
}

TEST(InstructionDeck, CardsRemovedByIdAreNotDealtUntilReturned) {
    WeightedDeck deck;
    deck.GetItems_RemoveFromIds({0, 48});
    EXPECT_EQ(deck.movesDeck.Count(), 47);
    EXPECT_EQ(deck.turnsDeck.Count(), 41);
    EXPECT_EQ(SortedIds(deck.CardsOut()), (std::vector<int64_t>{0, 48}));

    // 88 is exactly what is left, 47 + 41, so either missing card would turn up if it could still
    // be dealt.
    std::vector<Instruction*> everything = deck.GetItems(88, Boost::NONE);
    ASSERT_EQ(everything.size(), 88u);
    const std::vector<int64_t> ids = SortedIds(everything);
    EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), 0));
    EXPECT_FALSE(std::binary_search(ids.begin(), ids.end(), 48));

    // These two are now the only cards in the deck, both as discards, so the hand of two has to
    // come from refilled piles.
    deck.all()[0]->ReturnToDeck();
    deck.all()[48]->ReturnToDeck();
    const std::vector<Instruction*> next = deck.GetItems(2, Boost::NONE);
    EXPECT_EQ(SortedIds(next), (std::vector<int64_t>{0, 48}));
}

// Rounds as a player plays them: a hand of life cards, five registers, the
// registers beyond the robot's life locked into the next round, one cache
// card, and life that changes between and within rounds (repairs release
// locked registers). Every card a holder lets go of goes back to the deck.
TEST(InstructionDeck, TwoHundredRoundsKeepEveryCardAccountedFor) {
    Utility::SeedSharedGenerators(2024, 2024);
    constexpr int registers = 5;
    WeightedDeck deck;
    std::vector<Instruction*> locked;
    Instruction* cache = nullptr;
    int life = 9;
    for (int round = 0; round < 200; ++round) {
        const std::string when = "round " + std::to_string(round);
        // Deal: life cards (one more with an extended memory every third round),
        // plus cards for locked registers that have none yet.
        const int extended = round % 3 == 0 ? 1 : 0;
        std::vector<Instruction*> hand = deck.GetItems(std::min(life, registers) + extended, Boost::NONE);
        ASSERT_EQ(hand.size(), static_cast<size_t>(std::min(life, registers) + extended)) << when;
        // After a cleanup at life 3 two registers are locked, and 5 - 3 - 2 = 0 asks for no card;
        // at life 9 the result is negative and is ignored.
        const int missing = registers - life - static_cast<int>(locked.size());
        if (missing > 0) {
            std::vector<Instruction*> more = deck.GetItems(missing, Boost::NONE);
            ASSERT_EQ(more.size(), static_cast<size_t>(missing)) << when;
            locked.insert(locked.begin(), more.begin(), more.end());
        }
        if (cache) hand.push_back(cache);
        std::vector<Instruction*> held = hand;
        held.insert(held.end(), locked.begin(), locked.end());
        ExpectAllAccountedFor(deck, held, when + " after dealing");
        if (HasFatalFailure()) return;

        // A toolkit used during programming releases the locked registers.
        if (round % 7 == 3 && life < registers) {
            life = 9;
            const int stillLocked = std::max(registers - life, 0);
            while (static_cast<int>(locked.size()) > stillLocked) {
                locked.front()->ReturnToDeck();
                locked.erase(locked.begin());
            }
        }

        // Program: the first unlocked registers from the hand, then the locked cards.
        const int open = registers - static_cast<int>(locked.size());
        // After a toolkit all five registers are open but the hand was dealt for the lower life,
        // so the end is limited to the cards there are.
        std::vector<Instruction*> program(hand.begin(),
                                          hand.begin() + std::min<std::ptrdiff_t>(open, hand.size()));
        program.insert(program.end(), locked.begin(), locked.end());
        // One card not programmed stays in the cache.
        cache = nullptr;
        // Later cards overwrite earlier ones, so the last card left over is kept. The old cached
        // card was added at the end of the hand, so it stays cached unless it was programmed.
        for (Instruction* card : hand)
            if (std::find(program.begin(), program.end(), card) == program.end()) cache = card;

        // Damage and repairs of the round.
        life = std::clamp(life + Utility::Random(-3, 3), 1, 9);

        // Cleanup: the registers beyond life stay locked; every other card goes back.
        std::vector<Instruction*> newLocked;
        // At life 3 the cards in registers 3 and 4 stay, counted from 0. Life is already the new
        // value, so a robot repaired from 2 to 4 keeps only register 4 and the two below it are
        // released.
        if (life < registers)
            newLocked.assign(program.begin() + std::min<std::ptrdiff_t>(life, program.size()), program.end());
        // Cards a toolkit released are still in held and are returned a second time here; the deck
        // refuses those without changing its piles.
        for (Instruction* card : held)
            if (card != cache && std::find(newLocked.begin(), newLocked.end(), card) == newLocked.end())
                card->ReturnToDeck();
        locked = newLocked;

        std::vector<Instruction*> kept = locked;
        if (cache) kept.push_back(cache);
        ExpectAllAccountedFor(deck, kept, when + " after cleanup");
        if (HasFatalFailure()) return;
        ASSERT_EQ(SortedIds(deck.CardsOut()), SortedIds(kept)) << when;
    }
}

TEST(InstructionDeck, ReturnAllExceptBringsBackCardsAHolderLostTrackOf) {
    WeightedDeck deck;
    const std::vector<Instruction*> hand = deck.GetItems(9, Boost::NONE);
    const std::vector<Instruction*> kept = {hand[2], hand[7]};
    // The list names what is still held; the other 9 - 2 = 7 cards that are out go back, and a
    // second call finds nothing to return.
    EXPECT_EQ(deck.ReturnAllExcept(kept), 7);
    EXPECT_EQ(SortedIds(deck.CardsOut()), SortedIds(kept));
    ExpectAllAccountedFor(deck, kept, "after returning all but two");
    EXPECT_EQ(deck.ReturnAllExcept(kept), 0);
}

}  // namespace
}  // namespace gs
