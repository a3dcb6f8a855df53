// The computer players turn a scratch board into a copy of the board they
// search on many thousands of times per decision; this test pins that such a
// copy allocates nothing once the scratch board has been used. It counts the
// allocations of this test binary through replaced global allocation
// functions that forward to malloc and free.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "model/Board.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "tests/support/model/BoardPicture.h"

// GCC cannot see that our operator new allocates with malloc when it inlines
// the matching delete, and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace gs {
namespace {

TEST(BoardCopy, CopyingIntoAUsedScratchBoardAllocatesNothing) {
    test::BoardPicture picture({
        "+----+----+----+----+",
        "|s1A>|.    o    .   |",
        "+    +    +    +    +",
        "|.    b^B< .    c1C^|",
        "+----+----+----+----+",
    });
    Board& board = picture.board;
    // Long names do not fit a short-string buffer.
    picture.Robot('A').name = "A robot with a rather long display name";
    picture.Robot('A').holster.Add(std::make_unique<Device_Shield>());
    picture.Robot('B').holster.Add(std::make_unique<Device_Anchor>());
    picture.Robot('C').SetCptVisited(0);
    board.AddBoostToTile(BoostAddOn("B", "B", {1, 0}, Vector::forward(), 2));
    board.FinishPawn(picture.Robot('C'));

    Board scratch = board.Copy();
    long duringCopies = 0;
    for (int i = 0; i < 10; ++i) {
        const long before = allocations.load();
        scratch.CopyFrom(board);
        duringCopies += allocations.load() - before;
        // What a planner does on its copy in between: a spent shield gets a copy of its own.
        Pawn* a = scratch.GetPlayingPawn("A");
        a->TakeDamage(2, 0);
        scratch.PawnMove_BACK(*a);
    }
    const long before = allocations.load();
    scratch.CopyFrom(board);
    duringCopies += allocations.load() - before;
    EXPECT_EQ(duringCopies, 0);
    EXPECT_EQ(test::BoardPicture::Draw(scratch), test::BoardPicture::Draw(board));
}

}  // namespace
}  // namespace gs
