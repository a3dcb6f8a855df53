/*
 * Builds a row of slots from a template and puts cards and symbols into it. Init has to come
 * first, since it makes the two layers and the slot list that the other methods work on. Dealing
 * then goes through CreateCard, either all at once in Activate or card by card in
 * WaitForActivation, where AnimateCardEntry moves each card in. No list of cards is kept: the
 * queries and Reset ask each slot for its occupant. Slots are held by handles that can run empty,
 * so each walk over them tests the handle first.
 */
#include "ui/SlotContainerUi.h"

#include <algorithm>
#include <cmath>

#include "model/Instructions.h"
#include "model/UtilityMotion.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/CardUi.h"
#include "ui/GuiTemplates.h"
#include "ui/SlotUi.h"
#include "widgets/CardSymbol.h"

namespace gs {

void SlotContainerUi::Awake() {
    GeneralImage::Awake();
}

// Slots that no longer exist are left out, so a position in this list can differ from the index in
// `slots`.
std::vector<SlotUi*> SlotContainerUi::Slots() const {
    std::vector<SlotUi*> live;
    for (const Handle<SlotUi>& slot : slots)
        if (slot) live.push_back(slot.Get());
    return live;
}

// The inset makes anchor fractions usable as slot centres. With slots 100 wide and a padding of
// 20, each side is inset by 70: a slot anchored at 0 has its centre 70 from the edge and its left
// side at 20.
GeneralUiElement* SlotContainerUi::MakeLayer(const std::string& name, float slotWidth) {
    SceneObject* copy = Runtime().Instantiate(GuiTemplates::EMPTY, &Object());
    if (!copy) return nullptr;
    copy->SetName(name);
    GeneralUiElement* layer = copy->GetComponent<GeneralUiElement>();
    if (!layer) return nullptr;
    if (!layer->rect) layer->rect = copy->GetComponent<RectTransform>();
    layer->SetAnchorStretch();
    const float side = slotWidth * 0.5f + padding;
    layer->SetOffset(side, side, padding, padding);
    return layer;
}

// The old slots go before anything is checked, so a count of zero or an unknown template leaves an
// empty row. In both cases the old layers and the old size stay.
void SlotContainerUi::Init(std::string_view slotTemplate, int count, float panelWidth,
                           const std::string& name) {
    Object().SetActive(true);
    Object().SetName(name);
    for (const Handle<SlotUi>& slot : slots)
        if (slot) Runtime().DestroyImmediate(slot->Object());
    slots.clear();
    if (count <= 0) return;

    const SceneObject* original = Runtime().FindTemplate(slotTemplate);
    const RectTransform* shape = original ? original->GetComponent<RectTransform>() : nullptr;
    if (!shape) {
        Log::Warning("SlotContainerUi: no slot template " + std::string(slotTemplate));
        return;
    }
    glm::vec2 size = shape->sizeDelta;

    // Both layers are measured with the template's full slot width, so they have the same inset
    // and an anchor means the same point in each.
    if (GeneralUiElement* old = symbolHolder.Get()) Runtime().DestroyImmediate(old->Object());
    symbolHolder = MakeLayer("SymbolHolder", size.x);
    if (GeneralUiElement* old = slotHolder.Get()) Runtime().DestroyImmediate(old->Object());
    slotHolder = MakeLayer("SlotHolder", size.x);
    SetSize(panelWidth, size.y + 2.0f * padding);
    if (!slotHolder) return;

    // Slots that would overlap (a long hand in a narrow row) are made smaller.
    if (count > 1) {
        // Spacing is the distance between neighbouring centres. A panel of 1000 with 9 slots of
        // 200 gives (1000 - 200 - 40) / 8 = 95, so fit is 89 / 200 = 0.445 and the slots become 89
        // wide with gaps of 6. With 4 slots the spacing is about 253 and the clamp keeps the full
        // size. Width and height shrink together, while the centres stay, because the layers are
        // already laid out.
        const float spacing = (panelWidth - size.x - 2.0f * padding) / float(count - 1);
        const float fit = std::clamp((spacing - minimumGap) / size.x, 0.0f, 1.0f);
        size *= fit;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject& copy = Runtime().Instantiate(*original, &slotHolder->Object());
        SlotUi* slot = copy.GetComponent<SlotUi>();
        if (!slot) {
            Log::Warning("SlotContainerUi: the slot template " + std::string(slotTemplate) +
                         " holds no slot");
            Runtime().DestroyImmediate(copy);
            continue;
        }
        if (!slot->rect) slot->rect = copy.GetComponent<RectTransform>();
        slot->SetSize(size);
        // The first slot is anchored at 0 and the last at 1; five slots stand at 0, 0.25, 0.5,
        // 0.75 and 1. The separate case for a single slot also avoids dividing by zero.
        slot->SetSlotPosition(count < 2 ? 0.5f : float(i) / float(count - 1), 0.5f);
        slots.emplace_back(slot);
    }
}

// The instruction must not be null, as the warning reads its name; both callers skip null entries
// beforehand.
CardUi* SlotContainerUi::CreateCard(int index, SceneObject* carriedLayer, Instruction* instruction,
                                    const std::optional<std::vector<Handle<SlotUi>>>& dropSlots) {
    if (index < 0 || index >= int(slots.size()) || !slots[size_t(index)]) {
        Log::Warning(Object().Name() + ": no slot " + std::to_string(index) + " for " + instruction->name);
        return nullptr;
    }
    SlotUi& slot = *slots[size_t(index)];
    SceneObject* copy = Runtime().Instantiate(GuiTemplates::CARD, &slot.Object());
    CardUi* card = copy ? copy->GetComponent<CardUi>() : nullptr;
    if (!card) {
        // A copy without a card component is removed at once, so that no stray object stays in the
        // slot.
        if (copy) Runtime().DestroyImmediate(*copy);
        return nullptr;
    }
    if (!card->rect) card->rect = copy->GetComponent<RectTransform>();
    card->Init(copy, carriedLayer, instruction, dropSlots);
    return card;
}

// The position in the list is the slot index, so a null entry leaves its slot without a new card.
// Entries beyond the last slot each end in a warning from CreateCard.
void SlotContainerUi::Activate(SceneObject* carriedLayer,
                               const std::optional<std::vector<Instruction*>>& cards,
                               const std::optional<std::vector<Handle<SlotUi>>>& dropSlots) {
    if (!cards) return;
    for (size_t i = 0; i < cards->size(); ++i)
        if (Instruction* instruction = (*cards)[i]) CreateCard(int(i), carriedLayer, instruction, dropSlots);
}

// The lists are taken by value because the routine is suspended between cards; references could
// outlive the caller's lists.
Routine SlotContainerUi::WaitForActivation(SceneObject* carriedLayer,
                                           std::optional<std::vector<Instruction*>> cards,
                                           std::optional<std::vector<Handle<SlotUi>>> dropSlots,
                                           std::optional<std::vector<int>> noAnimation) {
    if (!cards) co_return;
    Log::Info(Object().Name() + ": N_cards = " + std::to_string(cards->size()) +
              ", N_slots = " + std::to_string(slots.size()));
    // The layer may go while the cards are dealt; the cards then stay where they are.
    const Handle<SceneObject> layer(carriedLayer);
    // The row itself can be destroyed during a slide. The handle is tested before each card is
    // created, ahead of any use of the row's members.
    const Handle<SlotContainerUi> self(this);
    for (size_t i = 0; i < cards->size(); ++i) {
        Instruction* instruction = (*cards)[i];
        if (!instruction) continue;
        if (!self) co_return;
        CardUi* card = CreateCard(int(i), layer.Get(), instruction, dropSlots);
        if (!card) continue;
        const bool inPlace =
            noAnimation && std::find(noAnimation->begin(), noAnimation->end(), int(i)) != noAnimation->end();
        // A card that appears in place takes no frame, so the next one is dealt straight away.
        if (inPlace) continue;
        Routine slide = AnimateCardEntry(Handle<CardUi>(card), entryTime);
        co_await std::move(slide);
    }
}

Routine SlotContainerUi::AnimateCardEntry(Handle<CardUi> card, float time) {
    if (!card) co_return;
    const Handle<SlotUi> slot = card->lastSlot;
    // The slide holds while the card lies where it was dealt; a card picked up
    // or moved meanwhile is left where the player put it.
    auto inPlace = [&card, &slot] {
        return card && slot && !card->IsHeld() && card->Object().Parent() == &slot->Object();
    };
    // The card starts at the full distance to the right, and the steps added each frame bring it
    // back by the same distance.
    card->SetPositionX(entryDistance);
    Utility::SInterpLast move(-entryDistance, time);
    while (true) {
        co_await NextFrame();
        // Tested after each wait, before the card is touched, because it may have been destroyed
        // or picked up in between.
        if (!inPlace()) co_return;
        const float step = move.GetValue();
        if (move.IsFinished()) {
            // Set to exactly zero instead of adding the last step, so that rounding summed over
            // the frames can't leave the card beside its slot.
            card->SetPositionX(0.0f);
            co_return;
        }
        card->MovePositionX(step);
    }
}

CardSymbol* SlotContainerUi::SetupSymbol(int index, std::string_view symbolTemplate) {
    if (index < 0 || index >= int(slots.size()) || !slots[size_t(index)] || !symbolHolder) return nullptr;
    const SceneObject* original = Runtime().FindTemplate(symbolTemplate);
    const CardSymbol* shape = original ? original->GetComponent<CardSymbol>() : nullptr;
    if (!shape) {
        Log::Warning(Object().Name() + ": no symbol " + std::string(symbolTemplate));
        return nullptr;
    }
    CardSymbol* copy = Runtime().Instantiate(*shape, &symbolHolder->Object());
    if (!copy) return nullptr;
    // The symbol stands where the slot stands, as the slot's own anchors place it.
    const SlotUi& slot = *slots[size_t(index)];
    if (!copy->rect) copy->rect = copy->Object().GetComponent<RectTransform>();
    // Anchors and position are enough because both layers have the same inset. The size is not
    // taken over, so a symbol doesn't shrink with the slots of a crowded row.
    if (RectTransform* at = copy->rect.Get(); at && slot.rect) {
        at->anchorMin = slot.rect->anchorMin;
        at->anchorMax = slot.rect->anchorMax;
        at->anchoredPosition = slot.rect->anchoredPosition;
    }
    copy->Object().SetLocalRotation(slot.Object().LocalRotation());
    return copy;
}

std::vector<CardUi*> SlotContainerUi::GetAttachedCards() const {
    std::vector<CardUi*> cards;
    for (const Handle<SlotUi>& slot : slots)
        if (slot)
            if (CardUi* card = slot->Occupant()) cards.push_back(card);
    return cards;
}

// Filled, filled, empty gives 2; filled, empty, filled gives 0. A slot that no longer exists
// counts as empty.
int SlotContainerUi::AttachedCardsInSequence() const {
    int filled = 0;
    bool gap = false;
    for (const Handle<SlotUi>& slot : slots) {
        const bool occupied = slot && slot->Occupant();
        if (occupied && gap) return 0;
        if (occupied)
            ++filled;
        else
            gap = true;
    }
    return filled;
}

void SlotContainerUi::Reset() {
    for (const Handle<SlotUi>& handle : slots) {
        SlotUi* slot = handle.Get();
        if (!slot) continue;
        // The occupant has to be fetched before the slot is reset, since SlotUi::Reset clears that
        // handle.
        if (CardUi* card = slot->Occupant()) Runtime().Destroy(card->Object());
        slot->Reset();
    }
}

void SlotContainerUi::LockOccupants() {
    Log::Info("--------------locking " + Object().Name() + " --------------");
    for (CardUi* card : GetAttachedCards()) card->Lock();
}

}  // namespace gs
