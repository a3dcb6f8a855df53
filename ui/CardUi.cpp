/*
 * Carries a card from press to drop. A press claims the one shared held-card handle and starts a
 * hold timer; the timer or the start of a drag lifts the card into the carried layer, drag events
 * shift it, and the release picks a slot and hands over to MoveTo. Init has to run first, since it
 * sets the slot the card falls back to. Later pointer events are checked against that handle, so
 * clearing it ends a carry, and Update then brings the card back to its slot.
 */
#include "ui/CardUi.h"

#include <glm/geometric.hpp>

#include "model/Instructions.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "view/CustomInputDevice.h"

namespace gs {

namespace {

// The card in the hand of a pointer, if any: one at a time.
Handle<CardUi>& HeldCard() {
    static Handle<CardUi> held;
    return held;
}

// The size of the symbol templates' box, in canvas units.
constexpr float symbolBox = 100.0f;

float SquaredDistance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

glm::vec2 ScreenCentreOf(const SceneObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const std::optional<glm::vec2> point = rect ? rect->ScreenPosition() : std::nullopt;
    return point ? *point : glm::vec2(0.0f);
}

}  // namespace

// Members left out here start from their defaults, so a copy is uninitialized and Update leaves it
// alone until Init has run. clickZone still points to the source's object until RemapReferences.
CardUi::CardUi(const CardUi& other)
    : CopyableComponent<CardUi, GeneralImage>(other),
      mutableOnMouseDown(other.mutableOnMouseDown),
      primarySymbolColor(other.primarySymbolColor),
      secondarySymbolColor(other.secondarySymbolColor),
      clickZone(other.clickZone) {}

void CardUi::RemapReferences(const CloneMap& map) {
    GeneralImage::RemapReferences(map);
    map.Remap(symbol);
    map.Remap(clickZone);
    map.Remap(lastSlot);
    map.Remap(homeSlot);
    map.Remap(moveableParent);
}

// A card waiting for destruction counts as not held, so it cannot block the next press while the
// handle still points to it.
CardUi* CardUi::Held() {
    CardUi* held = HeldCard().Get();
    if (held && held->Object().IsDestroyPending()) return nullptr;
    return held;
}

bool CardUi::IsHeld() const {
    return Held() == this;
}

bool CardUi::Acts(const PointerEventData& event) const {
    return IsHeld() && event.pointerId == pointerId;
}

// Clears the shared handle only if it points to this card, so the MoveTo of a swapped card cannot
// drop a card that a pointer is holding.
void CardUi::Release() {
    if (HeldCard().Get() == this) HeldCard().Reset();
    changeSuitRoutine.Stop();
}

glm::vec2 CardUi::ScreenCentre() const {
    return ScreenCentreOf(Object());
}

void CardUi::Init(SceneObject* symbolParent, SceneObject* carriedLayer, Instruction* instruction,
                  std::optional<std::vector<Handle<SlotUi>>> slots) {
    card = instruction;
    dropSlots = std::move(slots);
    moveableParent = carriedLayer;
    SceneObject* parent = Object().Parent();
    SlotUi* slot = parent ? parent->GetComponent<SlotUi>() : nullptr;
    homeSlot = slot;
    lastSlot = slot;
    if (CardSymbol* old = symbol.Get()) Runtime().DestroyImmediate(old->Object());
    symbol.Reset();
    if (instruction) {
        const std::string name(instruction->GetCardSymbol());
        const SceneObject* original = Runtime().FindTemplate(name);
        const CardSymbol* shape = original ? original->GetComponent<CardSymbol>() : nullptr;
        if (shape)
            symbol = Runtime().Instantiate(*shape, symbolParent ? symbolParent : &Object());
        else
            Log::Warning("CardUi: no symbol " + name + " for " + instruction->name);
    }
    // From here on Update acts on the card; one created outside a slot has an empty lastSlot and
    // is destroyed there.
    initialized = true;
    if (slot)
        MoveTo(*slot);
    else
        Log::Warning("CardUi: a card was created outside a slot");
}

void CardUi::MoveTo(SlotUi& slot) {
    // This test has to come before lastSlot and isMoving change: a tap that ends in the card's own
    // slot stays silent, while a carried card sounds even when it returns there.
    if (&slot != lastSlot.Get() || isMoving) ScreenSounds::Play(ScreenSounds::Sound::INSTRUCTION_PLACE, 0.7f);
    Release();
    SlotUi* from = lastSlot.Get();
    CardUi* other = slot.Occupant();
    if (other == this) other = nullptr;
    if (other && !from) {
        // With no slot to hand over, the card lying there keeps its place.
        Log::Warning("CardUi: a card without a slot cannot take the place of another");
        return;
    }
    // Emptying the old slot first ends the swap after one step. When A goes from slot 1 to slot 2
    // where B lies, slot 1 is emptied, B's own MoveTo finds no card there and settles, and then A
    // takes slot 2.
    if (from) from->Occupy(nullptr);
    if (other) other->MoveTo(*from);

    Object().SetParent(&slot.Object(), false);
    Object().SetSiblingIndex(0);
    Object().SetLocalScale(glm::vec3(1.0f));
    SetAnchorStretch();
    SetOffset(slotInset, slotInset, slotInset, slotInset);
    if (CardSymbol* shown = symbol.Get()) {
        // The symbol is scaled to the card's shorter side. A slot of 100 by 140, less the inset of
        // 4 at each edge, gives a card of 92 by 132 and a scale of 0.92; a slot of 64 by 90 gives
        // 0.56.
        const glm::vec2 size = rect ? rect->Size() : glm::vec2(symbolBox);
        shown->Object().SetLocalScale(glm::vec3(std::min(size.x, size.y) / symbolBox));
    }
    lastSlot = &slot;
    slot.Occupy(this);
    if (slot.ShouldOccupantKeepAppearence())
        PrimarySuit();
    else
        SecondarySuit();
    isMoving = false;
}

void CardUi::EnableSymbol(bool shown) {
    if (CardSymbol* shownSymbol = symbol.Get()) shownSymbol->Object().SetActive(shown);
}

void CardUi::Lock() {
    if (!locked)
        if (SlotUi* slot = lastSlot.Get()) MoveTo(*slot);
    Release();
    locked = true;
    if (UiImage* zone = clickZone.Get()) zone->raycastTarget = false;
}

void CardUi::PrimarySuit() {
    if (!mutableOnMouseDown) return;
    Enable(true);
    if (CardSymbol* shown = symbol.Get()) shown->SetColor(primarySymbolColor);
    Object().SetLocalScale(glm::vec3(1.0f));
}

void CardUi::SecondarySuit() {
    if (!mutableOnMouseDown) return;
    Enable(false);
    if (CardSymbol* shown = symbol.Get()) shown->SetColor(secondarySymbolColor);
    Object().SetLocalScale(glm::vec3(1.0f));
}

void CardUi::MoveableSuit() {
    PrimarySuit();
    if (mutableOnMouseDown) Object().SetLocalScale(glm::vec3(carriedScale));
    SceneObject* layer = moveableParent.Get();
    // A hold followed by a drag calls this twice; the second call stops here because the card is
    // already in the layer.
    if (!layer || Object().Parent() == layer || !rect) return;
    // The card keeps its size and its place on screen in the carried layer.
    const glm::vec2 size = rect->Size();
    const glm::vec2 centre = ScreenCentre();
    Object().SetParent(layer, false);
    SetAnchorCenter();
    SetSize(size);
    rect->SetScreenPosition(centre);
}

// Looks once per frame whether the pointer is still down and the card still held, and lifts the
// card once more than 0.5 seconds have passed. It does not set dragged, so the release after a
// plain hold still counts as a tap.
Routine CardUi::WaitForHold() {
    const double start = Clock::Current().Time();
    while (true) {
        if (!CustomInputDevice::PointerDown() || !IsHeld()) co_return;
        if (Clock::Current().Time() - start > holdTime) {
            isMoving = true;
            MoveableSuit();
            ScreenSounds::Play(ScreenSounds::Sound::INSTRUCTION_TAKE, 0.7f);
            co_return;
        }
        co_await NextFrame();
    }
}

void CardUi::OnPointerDown(PointerEventData& event) {
    if (locked || Object().IsDestroyPending()) return;
    // The same pointer may press the same card again, which restarts the hold timer; other presses
    // are ignored while a card is held.
    if (CardUi* held = Held(); held && (held != this || event.pointerId != pointerId)) return;
    HeldCard() = Handle<CardUi>(this);
    pointerId = event.pointerId;
    dragged = false;
    changeSuitRoutine.Stop();
    changeSuitRoutine = StartRoutine(WaitForHold());
}

void CardUi::OnBeginDrag(PointerEventData& event) {
    if (locked || !Acts(event)) return;
    dragged = true;
    MoveableSuit();
    changeSuitRoutine.Stop();
    if (!isMoving) {
        isMoving = true;
        ScreenSounds::Play(ScreenSounds::Sound::INSTRUCTION_TAKE, 0.7f);
    }
}

void CardUi::OnDrag(PointerEventData& event) {
    if (locked || !Acts(event) || !rect) return;
    // Adding the movement to the present centre keeps the pointer's grip on the card, which would
    // otherwise jump to be centred on the pointer.
    rect->SetScreenPosition(ScreenCentre() + event.delta);
}

void CardUi::OnEndDrag(PointerEventData&) {}

void CardUi::OnPointerUp(PointerEventData& event) {
    if (!Acts(event)) return;
    Release();
    if (locked) return;
    // Only taps make double taps: the release of a drag neither ends one nor starts one.
    const double now = Clock::Current().Time();
    // Releases at 10.0 and 10.4 seconds make a double tap; at 10.0 and 10.6 they do not, and the
    // second may start a new pair.
    const bool doubleTap = !dragged && timeLastClick && now - *timeLastClick < doubleTapTime;
    SlotUi* target = ReleaseTarget(doubleTap);
    if (doubleTap || dragged)
        timeLastClick.reset();
    else
        timeLastClick = now;
    if (target)
        MoveTo(*target);
    else
        Runtime().Destroy(Object());
}

bool CardUi::CanReceive(const SlotUi& slot) const {
    if (slot.IsLocked() || !slot.Object().ActiveInHierarchy()) return false;
    // A locked card is never pushed out of its slot by a swap.
    const CardUi* lying = slot.Occupant();
    return !lying || lying == this || !lying->locked;
}

SlotUi* CardUi::ReleaseTarget(bool doubleTap) const {
    SlotUi* target = lastSlot.Get();
    if (!dropSlots) return target;
    if (doubleTap) {
        for (const Handle<SlotUi>& handle : *dropSlots) {
            SlotUi* slot = handle.Get();
            if (slot && !slot->Occupant() && CanReceive(*slot) && dynamic_cast<SlotRegisterUi*>(slot))
                return slot;
        }
        return target;
    }
    const glm::vec2 centre = ScreenCentre();
    // Starting from the distance to its own slot, a card changes slot only for one that is
    // strictly nearer. With its own slot gone, infinity leaves the choice to the nearest slot
    // within reach.
    float best = target ? SquaredDistance(ScreenCentreOf(target->Object()), centre) : INFINITY;
    for (const Handle<SlotUi>& handle : *dropSlots) {
        SlotUi* slot = handle.Get();
        if (!slot || !CanReceive(*slot)) continue;
        const float d = SquaredDistance(ScreenCentreOf(slot->Object()), centre);
        if (d < slot->GetDropDistance() && d < best) {
            target = slot;
            best = d;
        }
    }
    return target;
}

void CardUi::Update() {
    if (!initialized || Object().IsDestroyPending()) return;
    SlotUi* slot = lastSlot.Get();
    // A card carried while its row was destroyed has nowhere to go: it goes too.
    if (!slot) {
        Runtime().Destroy(Object());
        return;
    }
    // A card no pointer holds any more (its release was lost) lies in its slot.
    if (!IsHeld() && Object().Parent() != &slot->Object()) MoveTo(*slot);
}

// A card switched off while held would otherwise keep the shared handle and block presses on the
// other cards.
void CardUi::OnDisable() {
    Release();
}

}  // namespace gs
