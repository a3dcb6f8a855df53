#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class CardSymbol;
class CardUi;
class Instruction;
class SceneObject;
class SlotUi;

// One row of card slots (the hand, or the register row) built from a slot
// template, with a layer of symbols that lies under the slots. It deals
// instruction cards into its slots, at once or one after another with a short
// slide, answers which cards lie where, locks its cards and empties itself.
class SlotContainerUi : public CopyableComponent<SlotContainerUi, GeneralImage> {
public:
    // Margin around the slot row, in canvas units.
    static constexpr float padding = 20.0f;
    // The slide of a dealt card: from this far right of its slot, in this many seconds.
    static constexpr float entryDistance = 720.0f;
    static constexpr float entryTime = 0.15f;
    // The least gap between neighbouring slots; slots that would come closer are made smaller.
    static constexpr float minimumGap = 6.0f;

    // The slots, left to right.
    std::vector<Handle<SlotUi>> slots;
    Handle<GeneralUiElement> slotHolder;
    Handle<GeneralUiElement> symbolHolder;

    SlotContainerUi() = default;
    // A copy is an empty row.
    SlotContainerUi(const SlotContainerUi& other) : CopyableComponent<SlotContainerUi, GeneralImage>(other) {}

    // Builds a row of `count` copies of the slot template, spread over
    // `panelWidth` with the outer slots' centres half a slot and the padding in
    // from the edges (one slot sits in the middle), and names the row.
    // Destroys the slots and cards of the row before.
    void Init(std::string_view slotTemplate, int count, float panelWidth, const std::string& name);
    // Creates at once a card in slot i for every entry i of `cards` that is
    // not null, carried in `carriedLayer` and droppable into `dropSlots`.
    // Nothing without a card list.
    void Activate(SceneObject* carriedLayer, const std::optional<std::vector<Instruction*>>& cards,
                  const std::optional<std::vector<Handle<SlotUi>>>& dropSlots);
    // Deals as Activate does, one card after another, each sliding in from the
    // right and waited for; the cards of the slots in `noAnimation` appear in
    // place at once.
    Routine WaitForActivation(SceneObject* carriedLayer, std::optional<std::vector<Instruction*>> cards,
                              std::optional<std::vector<Handle<SlotUi>>> dropSlots,
                              std::optional<std::vector<int>> noAnimation);
    // One card's slide into its slot over `time` seconds, easing out.
    Routine AnimateCardEntry(Handle<CardUi> card, float time);
    // A copy of the symbol template centred under slot `index`, in the symbol
    // layer; null for an unknown slot or template.
    CardSymbol* SetupSymbol(int index, std::string_view symbolTemplate);
    // The cards lying in the slots, in slot order, empty slots skipped.
    std::vector<CardUi*> GetAttachedCards() const;
    // The number of filled slots when they run unbroken from the first slot; 0
    // when a filled slot follows an empty one, or when all are empty.
    int AttachedCardsInSequence() const;
    // The slots, in order.
    std::vector<Handle<SlotUi>> GetAttachedSlots() const { return slots; }
    std::vector<SlotUi*> Slots() const;
    // Destroys every card of the row and opens every slot.
    void Reset();
    // Locks every card lying in the row; the slots stay as they are.
    void LockOccupants();

protected:
    void Awake() override;

private:
    // A new layer stretched over the container, inset by the slots' half width and the padding.
    GeneralUiElement* MakeLayer(const std::string& name, float slotWidth);
    // Creates the card of `instruction` in slot `index`; null when the slot or the template is missing.
    CardUi* CreateCard(int index, SceneObject* carriedLayer, Instruction* instruction,
                       const std::optional<std::vector<Handle<SlotUi>>>& dropSlots);
};

}  // namespace gs
