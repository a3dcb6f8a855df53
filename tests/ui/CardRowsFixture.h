#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/WeightedDeck.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/CardUi.h"
#include "ui/GuiTemplates.h"
#include "ui/ScreenSounds.h"
#include "ui/ScreenTable.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "view/CustomInputDevice.h"

namespace gs::test {

// A register row of five slots and a hand row of nine on a 1280 x 720 screen
// (the canvas scaled to two thirds) at 60 frames a second on the manual clock,
// with the whole pointer chain of the game: SDL events a test queues, the
// input, the event system and the game's pointer device. The player's hand
// of nine deck cards (forward, forward 2, forward 3, back, right, left,
// U-turn, forward, right) is dealt into the hand row, every card droppable
// into the registers and the hand. Sounds are recorded by name. Positions are
// screen pixels, origin at the bottom left.
struct CardRows {
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    Input input;
    SceneRuntime runtime;
    std::vector<SDL_Event> queued;
    std::vector<std::string> sounds;
    CustomInputDevice* device = nullptr;
    EventSystem* events = nullptr;
    SceneObject* canvas = nullptr;
    SlotContainerUi* registers = nullptr;
    SlotContainerUi* hand = nullptr;
    SceneObject* carried = nullptr;
    std::unique_ptr<Player> player;

    CardRows() {
        GameManager::SetScreenDpi(96.0f);
        input.SetScreenSize({WIDTH, HEIGHT}, {WIDTH, HEIGHT});
        runtime.inputHook = [this] {
            input.BeginFrame(clock.RealTime());
            for (const SDL_Event& event : queued) input.HandleEvent(event);
            queued.clear();
        };
        ScreenSounds::Install(
            {[this](ScreenSounds::Sound sound, float) { sounds.push_back(Name(sound)); }, {}});
        device = &runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();
        Canvas::SetScreenSize({float(WIDTH), float(HEIGHT)});
        GuiTemplates::Register(runtime);
        canvas = &runtime.CreateObject("Canvas");
        GuiTemplates::SetUpCanvas(*canvas);
        registers = &Row("Register", GuiTemplates::REGISTER_SLOT, 5, 300.0f);
        hand = &Row("Instructions", GuiTemplates::HAND_SLOT, 9, 80.0f);
        carried = &canvas->AddChild("Carried");
        ScreenTable::Place(*carried, ScreenAnchor::STRETCH, {0, 0, 0, 0});
        events = &runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
        events->inputSource = [this] { return input.UiFrame(); };

        player = std::make_unique<Player>("Ada", "ada", 0, 0, 0xFF0000FFu, std::make_unique<WeightedDeck>(),
                                          Player::Type::MAIN);
        player->DrawCards(player->deck->GetItems_RefFromIds({0, 18, 30, 42, 48, 66, 84, 1, 49}));
        hand->Activate(carried, player->cards, DropSlots());
        runtime.Step();
        sounds.clear();
    }
    ~CardRows() {
        ScreenSounds::Uninstall();
        Canvas::SetScreenSize({0.0f, 0.0f});
    }

    static std::string Name(ScreenSounds::Sound sound) {
        switch (sound) {
            case ScreenSounds::Sound::INSTRUCTION_TAKE:
                return "take";
            case ScreenSounds::Sound::INSTRUCTION_PLACE:
                return "place";
            default:
                return "other";
        }
    }

    SlotContainerUi& Row(const std::string& name, const char* slotTemplate, int count, float y) {
        SceneObject* copy = runtime.Instantiate(GuiTemplates::SLOT_CONTAINER, canvas);
        ScreenTable::Place(*copy, ScreenAnchor::BOTTOM_CENTER, {0, y, 680, 180});
        SlotContainerUi& row = *copy->GetComponent<SlotContainerUi>();
        row.Init(slotTemplate, count, 680.0f, name);
        return row;
    }

    // The register slots followed by the hand slots, as the programming step gives them.
    std::vector<Handle<SlotUi>> DropSlots() const {
        std::vector<Handle<SlotUi>> slots = registers->GetAttachedSlots();
        for (const Handle<SlotUi>& slot : hand->GetAttachedSlots()) slots.push_back(slot);
        return slots;
    }
    SlotUi& Register(int i) const { return *registers->slots[size_t(i)]; }
    SlotRegisterUi& RegisterSlot(int i) const { return *dynamic_cast<SlotRegisterUi*>(&Register(i)); }
    SlotUi& Hand(int i) const { return *hand->slots[size_t(i)]; }
    Instruction* Dealt(int i) const { return player->cards[size_t(i)]; }
    // The card lying in a slot, or null.
    static Instruction* In(const SlotUi& slot) {
        const CardUi* card = slot.Occupant();
        return card ? card->card : nullptr;
    }
    static CardUi& CardIn(const SlotUi& slot) { return *slot.Occupant(); }
    // Where an object's pivot (a slot's or a card's centre) shows on screen.
    static glm::vec2 At(const SceneObject& object) {
        const_cast<SceneObject&>(object).Root().GetComponent<Canvas>()->UpdateLayout();
        return *object.GetComponent<RectTransform>()->ScreenPosition();
    }
    static glm::vec2 At(const Component& component) { return At(component.Object()); }

    // --- Pointer ---
    static glm::vec2 Points(glm::vec2 pixel) { return {pixel.x, float(HEIGHT) - pixel.y}; }
    static SDL_Event Move(glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeMouseMotion(p.x, p.y);
    }
    static SDL_Event Button(bool down, glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeMouseButton(Input::MouseButton::LEFT, down, p.x, p.y);
    }
    static SDL_Event Finger(Uint32 type, std::int64_t finger, glm::vec2 at) {
        const glm::vec2 p = Points(at);
        return Input::MakeFinger(type, finger, p.x / float(WIDTH), p.y / float(HEIGHT));
    }
    void Frame(std::initializer_list<SDL_Event> list = {}) {
        queued.insert(queued.end(), list.begin(), list.end());
        runtime.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Press(glm::vec2 at) { Frame({Move(at), Button(true, at)}); }
    void Lift(glm::vec2 at) { Frame({Move(at), Button(false, at)}); }
    // Presses at `from`, moves to `to` in `steps` frames and releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) Frame({Move(glm::mix(from, to, float(i) / float(steps)))});
        Lift(to);
    }
    void Drag(const Component& from, const Component& to) { Drag(At(from), At(to)); }
    void Tap(glm::vec2 at) {
        Press(at);
        Lift(at);
    }

    // Every dealt card lies in exactly one slot of the two rows, as a child of
    // that slot's object, and nothing else does: no card is left over, carried
    // or lost, and the rows hold exactly the player's hand.
    void ExpectConsistent() const {
        std::vector<Instruction*> shown;
        for (SlotContainerUi* row : {registers, hand})
            for (SlotUi* slot : row->Slots())
                if (CardUi* card = slot->Occupant()) {
                    shown.push_back(card->card);
                    EXPECT_EQ(card->Object().Parent(), &slot->Object()) << card->card->name;
                    EXPECT_EQ(card->lastSlot.Get(), slot) << card->card->name;
                }
        int live = 0;
        for (CardUi* card : runtime.FindComponents<CardUi>(true))
            if (!card->Object().IsDestroyPending()) ++live;
        EXPECT_EQ(live, int(shown.size())) << "every card widget lies in a slot";
        std::vector<Instruction*> dealt = player->cards;
        std::sort(shown.begin(), shown.end());
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(shown, dealt) << "the rows hold the player's hand";
        EXPECT_EQ(CardUi::Held(), nullptr);
    }
};

}  // namespace gs::test
