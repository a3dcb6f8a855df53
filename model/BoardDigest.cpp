/*
 * Feeds the board state into one running 64-bit hash, robots first, then the leaving order, then
 * the consumables. The order of the calls is part of the result, so adding, dropping or moving one
 * changes the digest, and devices comparing digests must run the same sequence.
 */
#include "model/BoardDigest.h"

#include <cstdio>
#include <string_view>

#include "model/Board.h"
#include "model/Equipment.h"
#include "model/Pawn.h"

namespace gs {

namespace {

class Hash {
public:
    void Add(int64_t value) {
        // Shifting takes the low byte first whatever the machine's byte order; 258 gives 2, 1,
        // then six zeros.
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    }
    void Add(std::string_view text) {
        // The length goes first so that "ab", "c" and "a", "bc" feed different bytes.
        Add(static_cast<int64_t>(text.size()));
        for (char c : text) Byte(static_cast<uint8_t>(c));
    }
    void Add(Vector v) {
        Add(v.x);
        Add(v.z);
    }
    uint64_t value = 0xCBF29CE484222325ull;

private:
    void Byte(uint8_t b) {
        // Xor comes before the multiplication, which wraps modulo 2^64.
        value ^= b;
        value *= 0x100000001B3ull;
    }
};

}  // namespace

uint64_t BoardDigest::Of(const Board& board) {
    Hash hash;
    for (const Pawn* pawn : board.allPawns()) {
        hash.Add(pawn->uid);
        hash.Add(pawn->inGame);
        hash.Add(pawn->frozen);
        hash.Add(pawn->life);
        hash.Add(pawn->position);
        hash.Add(pawn->orientation);
        hash.Add(pawn->homePosition);
        hash.Add(pawn->destroyedIndex);
        hash.Add(pawn->isPoweredDown);
        hash.Add(pawn->damageTaken);
        hash.Add(pawn->damageGiven);
        hash.Add(pawn->kills);
        hash.Add(pawn->deaths);
        // The count marks where this list ends and the shops begin.
        hash.Add(static_cast<int64_t>(pawn->visitedCheckpoints.size()));
        for (int order : pawn->visitedCheckpoints) hash.Add(order);
        hash.Add(static_cast<int64_t>(pawn->visitedShops.size()));
        for (int shop : pawn->visitedShops) hash.Add(shop);
        hash.Add(pawn->holster.Count());
        for (int i = 0; i < pawn->holster.Count(); ++i) hash.Add(Equipment::ClassNameOf(pawn->holster[i]));
    }
    for (const Pawn* pawn : board.finishedPawns()) hash.Add(pawn->uid);
    for (const Pawn* pawn : board.frozenPawns()) hash.Add(pawn->uid);
    for (int x = 0; x < board.GetTileSizeX(); ++x)
        for (int z = 0; z < board.GetTileSizeZ(); ++z)
            if (const Consumable* item = board.GetConsumable(Vector(x, z))) {
                // Empty tiles add nothing, so the cell must be hashed along with the name.
                hash.Add(Vector(x, z));
                hash.Add(item->name);
            }
    return hash.value;
}

std::string BoardDigest::Text(const Board& board) {
    char text[24];
    // Leading zeros are kept; 16 digits and the terminator fit the buffer.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Of(board)));
    return text;
}

}  // namespace gs
