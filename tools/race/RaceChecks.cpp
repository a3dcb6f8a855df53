/*
 * Looks for contradictions in the state of a race and returns each as a readable line; an empty
 * list means none was found. Each check compares two records of the same thing: pawn positions
 * with the robot map, the cards a player holds with the deck's pile, and the places given with the
 * run from 1 to n. The checks take const references and share no state, so they can be called in
 * any order.
 */
#include "tools/race/RaceChecks.h"

#include <algorithm>
#include <set>

#include "model/Board.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Player.h"

namespace gs::RaceChecks {

std::vector<std::string> CheckBoard(const Board& board) {
    std::vector<std::string> faults;
    std::set<const Pawn*> expected;
    // From pawns to map: the map must name each living pawn at its own position. Of two pawns on
    // one tile, the map can return only one, so the other is reported.
    for (const Pawn* pawn : board.playingPawns()) {
        if (!pawn->IsAlive()) continue;
        // Tested before the lookup, so the map is not asked about a position outside the board.
        if (!board.IsTile(pawn->position)) {
            faults.push_back(pawn->name + " is off the board at " + pawn->position.ToString() +
                             " while playing");
            continue;
        }
        expected.insert(pawn);
        const Pawn* standing = board.GetPawn(pawn->position);
        if (standing != pawn)
            faults.push_back(pawn->name + " at " + pawn->position.ToString() +
                             " is not on its tile in the robot map" +
                             (standing ? " (" + standing->name + " is)" : ""));
    }
    // From map to pawns: finds leftovers the first pass cannot see, such as a destroyed pawn still
    // entered on a tile.
    for (int x = 0; x < board.GetTileSizeX(); ++x) {
        for (int z = 0; z < board.GetTileSizeZ(); ++z) {
            const Pawn* pawn = board.GetPawn(Vector(x, z));
            // Being expected is not enough; the pawn must stand on this very tile. One that moved
            // from (2, 3) to (2, 4) but is entered at both is reported at (2, 3).
            if (!pawn || (expected.count(pawn) && pawn->position == Vector(x, z))) continue;
            faults.push_back("the robot map holds " + pawn->name + " at " + Vector(x, z).ToString() +
                             (pawn->IsAlive() ? ", which does not play there" : ", which is destroyed"));
        }
    }
    return faults;
}

std::vector<std::string> CheckDeck(const Player& player, int deckSize) {
    std::vector<std::string> faults;
    const InstructionDeck* deck = player.deck.get();
    // A player without a deck has nothing to compare and gives no fault.
    if (!deck) return faults;
    if (static_cast<int>(deck->all().size()) != deckSize)
        faults.push_back(player.name + "'s deck holds " + std::to_string(deck->all().size()) +
                         " cards, not " + std::to_string(deckSize));
    // Null entries are skipped, so two empty registers do not count as a double.
    auto twice = [&](const std::vector<Instruction*>& list, const char* what) {
        std::set<const Instruction*> seen;
        for (const Instruction* card : list)
            if (card && !seen.insert(card).second)
                faults.push_back(player.name + "'s " + what + " holds card " + std::to_string(card->id) +
                                 " twice");
    };
    twice(player.cards, "hand");
    twice(player.cardsInRegister, "registers");

    // Cards of other decks are left out, since the loop below asks about this deck alone.
    std::set<const Instruction*> held;
    for (const auto* list :
         {&player.cards, &player.cardsInRegister, &player.cardsInLockedRegister, &player.cardsInCache})
        for (const Instruction* card : *list)
            if (card && deck->Owns(*card)) held.insert(card);
    // A card is either in the pile or held, never both or neither; the two tests report the two
    // mismatches.
    for (const Instruction* card : deck->all()) {
        const bool out = !deck->IsInPile(*card);
        if (out && !held.count(card))
            faults.push_back(player.name + "'s card " + std::to_string(card->id) +
                             " is out of the deck and held by nobody");
        if (!out && held.count(card))
            faults.push_back(player.name + " holds card " + std::to_string(card->id) +
                             " that is still in the deck");
    }
    return faults;
}

std::vector<std::string> CheckPlacing(const Board& board) {
    std::vector<std::string> faults;
    std::vector<int> places;
    for (const auto& [pawn, place] : board.PawnPlacement()) {
        // The place still joins the list, so it also breaks the sequence tested below.
        if (place < 1) faults.push_back(pawn->name + " has no place");
        places.push_back(place);
    }
    // Once sorted, index i must hold i + 1. Places 1, 2, 2, 4 fail at index 2, which should hold
    // 3, so ties and gaps both show.
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] != static_cast<int>(i) + 1) {
            // The first mismatch reports the whole list and ends the loop, so one gap does not
            // bring a fault for each later place.
            std::string list;
            for (int place : places) list += " " + std::to_string(place);
            faults.push_back("the places are not 1 to " + std::to_string(places.size()) + ":" + list);
            break;
        }
    return faults;
}

}  // namespace gs::RaceChecks
