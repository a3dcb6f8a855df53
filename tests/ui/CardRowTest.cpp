#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "CardRowsFixture.h"
#include "platform/scene/Component.h"
#include "ui/CardTemplates.h"
#include "widgets/CardSymbol.h"

namespace gs {
namespace {

using test::CardRows;

// The number of registers filled in one run from the first, for rows with gaps.
TEST(CardRow, AttachedCardsInSequenceCountsOnlyAnUnbrokenRun) {
    struct Case {
        std::vector<bool> filled;
        int expected;
    };
    const Case cases[] = {
        {{true, true, false, false, false}, 2}, {{false, true, false, false, false}, 0},
        {{true, false, true, false, false}, 0}, {{false, false, false, false, false}, 0},
        {{true, true, true, true, true}, 5},
    };
    for (const Case& c : cases) {
        CardRows f;
        std::vector<Instruction*> program(5, nullptr);
        for (size_t i = 0; i < 5; ++i)
            if (c.filled[i]) program[i] = f.Dealt(int(i));
        f.registers->Activate(f.carried, program, std::nullopt);
        EXPECT_EQ(f.registers->AttachedCardsInSequence(), c.expected);
        EXPECT_EQ(int(f.registers->GetAttachedCards().size()),
                  int(std::count(c.filled.begin(), c.filled.end(), true)));
    }
}

// A row of one slot centres it; a row of five puts the outer centres half a
// slot and the padding in from the edges; a long hand keeps its slots apart;
// a row of none leaves nothing of the row before.
TEST(CardRow, InitSpreadsTheSlotsOverTheRow) {
    CardRows f;
    const float scale = f.canvas->GetComponent<Canvas>()->ScaleFactor();
    const auto left = [&](const SlotContainerUi& row) { return CardRows::At(row).x - 340.0f * scale; };

    const float w = CardTemplates::registerSlotSize.x;
    EXPECT_NEAR(CardRows::At(f.Register(0)).x - left(*f.registers), (w / 2 + 20) * scale, 0.01f);
    EXPECT_NEAR(CardRows::At(f.Register(4)).x - left(*f.registers), (680 - w / 2 - 20) * scale, 0.01f);
    EXPECT_NEAR(f.registers->GetHeight(), CardTemplates::registerSlotSize.y + 40.0f, 0.01f);

    f.registers->Init(GuiTemplates::REGISTER_SLOT, 1, 680.0f, "Register");
    ASSERT_EQ(f.registers->slots.size(), 1u);
    EXPECT_NEAR(CardRows::At(f.Register(0)).x, CardRows::At(*f.registers).x, 0.01f);

    f.hand->Init(GuiTemplates::HAND_SLOT, 14, 680.0f, "Instructions");
    ASSERT_EQ(f.hand->slots.size(), 14u);
    for (int i = 0; i + 1 < 14; ++i) {
        const float gap = CardRows::At(f.Hand(i + 1)).x - CardRows::At(f.Hand(i)).x;
        EXPECT_GE(gap / scale, f.Hand(i).GetWidth() + SlotContainerUi::minimumGap - 0.01f) << i;
    }

    f.hand->Init(GuiTemplates::HAND_SLOT, 0, 680.0f, "Instructions");
    f.Frame();
    EXPECT_TRUE(f.hand->slots.empty());
    EXPECT_TRUE(f.runtime.FindComponents<CardUi>().empty()) << "the old row's cards went with its slots";
}

// Dealing [none, c1, c2] into three slots leaves slot 0 empty and slides c1,
// then c2, each in 0.15 s; the slots named as without animation get their
// card at once.
class Dealer : public Component {
public:
    bool ended = false;
    void Deal(SlotContainerUi& row, SceneObject* layer, std::vector<Instruction*> cards,
              std::optional<std::vector<int>> still) {
        StartRoutine(Run(row, layer, std::move(cards), std::move(still)));
    }

private:
    Routine Run(SlotContainerUi& row, SceneObject* layer, std::vector<Instruction*> cards,
                std::optional<std::vector<int>> still) {
        Routine deal = row.WaitForActivation(layer, std::move(cards), std::nullopt, std::move(still));
        co_await std::move(deal);
        ended = true;
    }
};

TEST(CardRow, DealingSlidesTheCardsInOneAfterAnother) {
    CardRows f;
    f.hand->Reset();
    f.hand->Init(GuiTemplates::HAND_SLOT, 3, 680.0f, "Instructions");
    Dealer& dealer = f.canvas->AddComponent<Dealer>();
    const std::vector<Instruction*> cards = {nullptr, f.Dealt(0), f.Dealt(1)};
    const auto offset = [&](int slot) {
        return CardRows::At(*f.Hand(slot).Occupant()).x - CardRows::At(f.Hand(slot)).x;
    };

    dealer.Deal(*f.hand, f.carried, cards, std::nullopt);
    EXPECT_EQ(f.Hand(0).Occupant(), nullptr);
    ASSERT_NE(f.Hand(1).Occupant(), nullptr);
    EXPECT_EQ(f.Hand(2).Occupant(), nullptr) << "c2 waits for c1's slide";
    EXPECT_GT(offset(1), 400.0f) << "c1 starts to the right of its slot";
    f.Frames(5);
    EXPECT_GT(offset(1), 0.5f);
    f.Frames(5);
    EXPECT_NEAR(offset(1), 0.0f, 0.01f);
    ASSERT_NE(f.Hand(2).Occupant(), nullptr);
    f.Frames(10);
    EXPECT_NEAR(offset(2), 0.0f, 0.01f);
    EXPECT_TRUE(dealer.ended);

    f.hand->Reset();
    f.Frame();
    dealer.ended = false;
    dealer.Deal(*f.hand, f.carried, cards, std::vector<int>{0, 1});
    ASSERT_NE(f.Hand(1).Occupant(), nullptr);
    EXPECT_NEAR(offset(1), 0.0f, 0.01f) << "slot 1 is dealt without a slide";
    ASSERT_NE(f.Hand(2).Occupant(), nullptr);
    EXPECT_GT(offset(2), 400.0f);
    f.Frames(12);
    EXPECT_TRUE(dealer.ended);
}

// A register shows exactly one status symbol; locks replace each other and a
// reset opens the slot; the marker shows while it is empty and pulses when
// ready; the outline shows while the register blinks.
TEST(CardRow, RegisterSlotShowsItsState) {
    CardRows f;
    SlotRegisterUi& slot = f.RegisterSlot(2);
    const auto shown = [&] {
        return std::vector<bool>{slot.openSymbol->Object().ActiveSelf(),
                                 slot.lockedSymbol->Object().ActiveSelf(),
                                 slot.damagedSymbol->Object().ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    slot.Lock();
    EXPECT_TRUE(slot.IsLocked());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    slot.DamagedLock();
    EXPECT_TRUE(slot.IsDamaged());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    slot.Reset();
    EXPECT_FALSE(slot.IsLocked());
    EXPECT_EQ(slot.status, SlotRegisterUi::Status::OPEN);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    slot.IndicateReady(true);
    EXPECT_TRUE(slot.symbolSymbolScaler->Enabled());
    slot.ShowSymbol(false);
    EXPECT_FALSE(slot.symbolSymbol->Object().ActiveSelf());
    EXPECT_FALSE(slot.symbolSymbolScaler->Enabled());
    slot.ShowSymbol(true);

    EXPECT_FALSE(slot.outline->Enabled());
    slot.BlinkStart();
    EXPECT_TRUE(slot.outline->Enabled());
    EXPECT_TRUE(slot.uiOutlineBlink->Enabled());
    slot.BlinkStop();
    EXPECT_FALSE(slot.outline->Enabled());
    EXPECT_FALSE(slot.uiOutlineBlink->Enabled());

    // The container's reset empties and opens every slot and removes the cards.
    f.registers->Activate(f.carried, std::vector<Instruction*>{f.Dealt(0), f.Dealt(1)}, std::nullopt);
    f.Register(0).Lock();
    f.registers->Reset();
    f.Frame();
    EXPECT_EQ(f.registers->GetAttachedCards().size(), 0u);
    EXPECT_FALSE(f.Register(0).IsLocked());
    EXPECT_TRUE(f.RegisterSlot(0).symbolSymbol->Object().ActiveSelf());
}

}  // namespace
}  // namespace gs
