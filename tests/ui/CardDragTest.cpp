#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CardRowsFixture.h"

namespace gs {
namespace {

using test::CardRows;
using Sounds = std::vector<std::string>;

// The drag paths of the programming step, one after the other, with the rows
// and the hand checked after each: hand to register, register to register,
// a hand card onto a filled register (the swap hands the register's card to
// the slot the dragged card came from), and register back to the hand.
TEST(CardDrag, MovesCardsBetweenHandAndRegisters) {
    CardRows f;
    Instruction* forward = f.Dealt(0);
    Instruction* forward2 = f.Dealt(1);

    f.Drag(f.Hand(0), f.Register(0));
    EXPECT_EQ(CardRows::In(f.Register(0)), forward);
    EXPECT_EQ(CardRows::In(f.Hand(0)), nullptr);
    EXPECT_EQ(f.sounds, (Sounds{"take", "place"}));
    EXPECT_FALSE(f.RegisterSlot(0).symbolSymbol->Object().ActiveSelf())
        << "a filled register hides its marker";
    f.ExpectConsistent();

    f.sounds.clear();
    f.Drag(f.Register(0), f.Register(2));
    EXPECT_EQ(CardRows::In(f.Register(0)), nullptr);
    EXPECT_EQ(CardRows::In(f.Register(2)), forward);
    EXPECT_TRUE(f.RegisterSlot(0).symbolSymbol->Object().ActiveSelf());
    f.ExpectConsistent();

    f.sounds.clear();
    f.Drag(f.Hand(1), f.Register(2));
    EXPECT_EQ(CardRows::In(f.Register(2)), forward2);
    EXPECT_EQ(CardRows::In(f.Hand(1)), forward) << "the register's card takes the dragged card's slot";
    EXPECT_EQ(f.sounds, (Sounds{"take", "place", "place"}));
    f.ExpectConsistent();

    f.Drag(f.Register(2), f.Hand(0));
    EXPECT_EQ(CardRows::In(f.Hand(0)), forward2);
    EXPECT_EQ(CardRows::In(f.Register(2)), nullptr);
    f.ExpectConsistent();

    // A card in the register wears the symbol alone; in the hand, the card face.
    f.Drag(f.Hand(0), f.Register(1));
    EXPECT_FALSE(CardRows::CardIn(f.Register(1)).image->Enabled());
    EXPECT_TRUE(CardRows::CardIn(f.Hand(1)).image->Enabled());
    EXPECT_EQ(f.registers->AttachedCardsInSequence(), 0);
    f.Drag(f.Hand(1), f.Register(0));
    EXPECT_EQ(f.registers->AttachedCardsInSequence(), 2);
    f.ExpectConsistent();
}

// A release that no open slot takes puts the card back where it was: a drop
// far from every slot, a drop onto a locked or a damaged register (the card
// then goes to the nearest other slot in reach, or back), and a drop onto a
// register whose card is locked.
TEST(CardDrag, DropsNoSlotTakesReturnTheCard) {
    CardRows f;
    Instruction* forward = f.Dealt(0);

    f.Drag(CardRows::At(f.Hand(0)), {640.0f, 600.0f});
    EXPECT_EQ(CardRows::In(f.Hand(0)), forward);
    EXPECT_EQ(f.sounds, (Sounds{"take", "place"})) << "put back from being carried";
    f.ExpectConsistent();

    f.Register(1).Lock();
    f.Register(3).DamagedLock();
    f.Drag(f.Hand(0), f.Register(1));
    f.Drag(f.Hand(0), f.Register(3));
    EXPECT_EQ(CardRows::In(f.Hand(0)), forward);
    EXPECT_EQ(CardRows::In(f.Register(1)), nullptr);
    EXPECT_EQ(CardRows::In(f.Register(3)), nullptr);
    f.ExpectConsistent();

    // Just beside a locked register, the open neighbour within reach takes it.
    const glm::vec2 nearTwo = glm::mix(CardRows::At(f.Register(1)), CardRows::At(f.Register(2)), 0.7f);
    f.Drag(CardRows::At(f.Hand(0)), nearTwo);
    EXPECT_EQ(CardRows::In(f.Register(2)), forward);
    f.ExpectConsistent();

    // A locked card is never pushed out of its register by a swap.
    CardRows::CardIn(f.Register(2)).Lock();
    f.Drag(f.Hand(1), f.Register(2));
    EXPECT_EQ(CardRows::In(f.Register(2)), forward);
    EXPECT_EQ(CardRows::In(f.Hand(1)), f.Dealt(1));
    f.Drag(f.Register(2), f.Register(4));
    EXPECT_EQ(CardRows::In(f.Register(2)), forward) << "a locked card does not move";
    f.ExpectConsistent();
}

// A double tap sends the card to the first open, empty register, from the
// hand or from a later register; with none free it stays; a third quick tap
// starts a new pair and moves nothing.
TEST(CardDrag, DoubleTapSendsTheCardToTheFirstFreeRegister) {
    CardRows f;
    f.Register(0).Lock();
    f.Tap(CardRows::At(f.Hand(2)));
    f.Frames(10);
    f.Tap(CardRows::At(f.Hand(2)));
    EXPECT_EQ(CardRows::In(f.Register(1)), f.Dealt(2)) << "register 0 is locked";
    f.ExpectConsistent();

    f.Drag(f.Hand(3), f.Register(4));
    f.Frames(40);
    f.Tap(CardRows::At(f.Register(4)));
    f.Tap(CardRows::At(f.Register(4)));
    EXPECT_EQ(CardRows::In(f.Register(2)), f.Dealt(3)) << "from register 4 to the free register 2";
    EXPECT_EQ(CardRows::In(f.Register(4)), nullptr);

    // Two taps slower than the double-tap time move nothing.
    f.Tap(CardRows::At(f.Hand(4)));
    f.Frames(31);
    f.Tap(CardRows::At(f.Hand(4)));
    EXPECT_EQ(CardRows::In(f.Hand(4)), f.Dealt(4));

    // Three quick taps: the second sends the card, the third moves nothing.
    f.Frames(40);
    f.Tap(CardRows::At(f.Hand(5)));
    f.Tap(CardRows::At(f.Hand(5)));
    EXPECT_EQ(CardRows::In(f.Register(3)), f.Dealt(5));
    f.Tap(CardRows::At(f.Register(3)));
    EXPECT_EQ(CardRows::In(f.Register(3)), f.Dealt(5));
    f.ExpectConsistent();

    // With every register full or locked, a double-tapped card stays in the hand.
    f.Frames(40);
    f.Tap(CardRows::At(f.Hand(6)));
    f.Tap(CardRows::At(f.Hand(6)));
    EXPECT_EQ(CardRows::In(f.Register(4)), f.Dealt(6));
    f.Frames(40);
    f.Tap(CardRows::At(f.Hand(7)));
    f.Tap(CardRows::At(f.Hand(7)));
    EXPECT_EQ(CardRows::In(f.Hand(7)), f.Dealt(7));
    f.ExpectConsistent();
}

// Holding a card longer than half a second picks it up: it grows, lies over
// the rows and the take sound plays; released in place it goes back with the
// place sound. A shorter hold changes nothing and is silent.
TEST(CardDrag, HoldingACardShowsItLarge) {
    CardRows f;
    CardUi& card = CardRows::CardIn(f.Hand(0));
    const glm::vec2 at = CardRows::At(f.Hand(0));

    f.Press(at);
    f.Frames(24);  // 0.4 s
    f.Lift(at);
    EXPECT_EQ(card.Object().Parent(), &f.Hand(0).Object());
    EXPECT_TRUE(f.sounds.empty());
    f.Frames(40);

    f.Press(at);
    f.Frames(36);  // 0.6 s
    EXPECT_EQ(card.Object().Parent(), f.carried) << "a held card lies over the rows";
    EXPECT_FLOAT_EQ(card.Object().LocalScale().x, CardUi::carriedScale);
    EXPECT_NEAR(CardRows::At(card).x, at.x, 0.5f) << "and stays where it was on screen";
    EXPECT_EQ(f.sounds, (Sounds{"take"}));
    f.Lift(at);
    EXPECT_EQ(card.Object().Parent(), &f.Hand(0).Object());
    EXPECT_FLOAT_EQ(card.Object().LocalScale().x, 1.0f);
    EXPECT_EQ(f.sounds, (Sounds{"take", "place"}));
    f.ExpectConsistent();
}

// Locking the row while a card is carried puts the card back at once and
// freezes it; the pointer that still holds it moves nothing, and every other
// card takes presses again.
TEST(CardDrag, LockingWhileCarriedReturnsTheCard) {
    CardRows f;
    CardUi& card = CardRows::CardIn(f.Hand(0));
    const glm::vec2 from = CardRows::At(f.Hand(0));
    const glm::vec2 to = CardRows::At(f.Register(0));
    f.Press(from);
    f.Frame({CardRows::Move(glm::mix(from, to, 0.5f))});
    ASSERT_EQ(card.Object().Parent(), f.carried);

    f.hand->LockOccupants();
    EXPECT_EQ(card.Object().Parent(), &f.Hand(0).Object());
    EXPECT_TRUE(card.locked);
    EXPECT_FALSE(card.clickZone->raycastTarget);
    f.Frame({CardRows::Move(to)});
    f.Lift(to);
    EXPECT_EQ(CardRows::In(f.Hand(0)), f.Dealt(0));
    EXPECT_EQ(CardRows::In(f.Register(0)), nullptr);
    f.ExpectConsistent();
}

// A second finger during a drag neither picks up another card nor puts the
// first one down; the first finger's drop lands, and a card pressed by two
// fingers answers only the first.
TEST(CardDrag, ASecondFingerDuringADragChangesNothing) {
    CardRows f;
    f.device->SetInputDevice(std::make_unique<CustomInputDevice::TouchInput>(0.1f));
    const glm::vec2 a = CardRows::At(f.Hand(0)), b = CardRows::At(f.Hand(1));
    const glm::vec2 r0 = CardRows::At(f.Register(0)), r1 = CardRows::At(f.Register(1));

    f.Frame({CardRows::Finger(SDL_FINGERDOWN, 1, a)});
    f.Frame({CardRows::Finger(SDL_FINGERMOTION, 1, glm::mix(a, r0, 0.5f))});
    // The second finger drags card b to register 1 and lifts.
    f.Frame({CardRows::Finger(SDL_FINGERDOWN, 2, b)});
    f.Frame({CardRows::Finger(SDL_FINGERMOTION, 2, glm::mix(b, r1, 0.5f))});
    f.Frame({CardRows::Finger(SDL_FINGERMOTION, 2, r1)});
    f.Frame({CardRows::Finger(SDL_FINGERUP, 2, r1)});
    EXPECT_EQ(CardRows::In(f.Hand(1)), f.Dealt(1));
    EXPECT_EQ(CardRows::CardIn(f.Hand(1)).Object().Parent(), &f.Hand(1).Object());
    // It presses the carried card itself and lifts.
    const glm::vec2 carriedAt = CardRows::At(*f.Hand(0).Occupant());
    f.Frame({CardRows::Finger(SDL_FINGERDOWN, 2, carriedAt)});
    f.Frame({CardRows::Finger(SDL_FINGERUP, 2, carriedAt)});
    EXPECT_EQ(f.Hand(0).Occupant()->Object().Parent(), f.carried) << "still carried by the first finger";

    f.Frame({CardRows::Finger(SDL_FINGERMOTION, 1, r0)});
    f.Frame({CardRows::Finger(SDL_FINGERUP, 1, r0)});
    EXPECT_EQ(CardRows::In(f.Register(0)), f.Dealt(0));
    EXPECT_EQ(CardRows::In(f.Register(1)), nullptr);
    f.ExpectConsistent();
}

// Cards destroyed under the pointer: the row reset while one is carried, and
// the row rebuilt while one is carried, leave no card behind and the pointer
// free for the new row's cards.
TEST(CardDrag, CardsDestroyedUnderThePointerLeaveNothingBehind) {
    CardRows f;
    const glm::vec2 from = CardRows::At(f.Hand(0));
    const glm::vec2 to = CardRows::At(f.Register(0));
    f.Press(from);
    f.Frame({CardRows::Move(glm::mix(from, to, 0.5f))});
    f.hand->Reset();
    f.Frame({CardRows::Move(to)});
    f.Lift(to);
    EXPECT_EQ(CardRows::In(f.Register(0)), nullptr);
    f.player->cards.clear();
    f.ExpectConsistent();

    f.player->DrawCards(f.player->deck->GetItems_RefFromIds({2, 3, 50}));
    f.hand->Activate(f.carried, f.player->cards, f.DropSlots());
    f.Press(CardRows::At(f.Hand(1)));
    f.Frame({CardRows::Move(glm::mix(CardRows::At(f.Hand(1)), to, 0.5f))});
    f.hand->Init(GuiTemplates::HAND_SLOT, 9, 680.0f, "Instructions");
    f.Frames(2);
    f.Frame({CardRows::Move(to)});
    f.Lift(to);
    f.player->cards.clear();
    f.ExpectConsistent();

    // The new row's cards take the pointer.
    f.player->DrawCards(f.player->deck->GetItems_RefFromIds({4}));
    f.hand->Activate(f.carried, f.player->cards, f.registers->GetAttachedSlots());
    f.Drag(f.Hand(0), f.Register(0));
    EXPECT_EQ(CardRows::In(f.Register(0)), f.Dealt(0));
    f.ExpectConsistent();
}

}  // namespace
}  // namespace gs
