/*
 * Runs the workshop window in which a player may pick one item from an offer. Activate opens it
 * and makes a card for each item; a tap on a card opens a question box, whose buttons lead to Yes
 * or No. Yes reports the item to the buyer and closes the window, No closes only the box, and
 * Update closes the window without a purchase once the buyer's robot is gone. The lists of cards
 * and items run in parallel, and the shopping flag is the state everything checks: WaitForPlayer
 * waits until it drops.
 */
#include "ui/Shop.h"

#include <algorithm>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "model/Board.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuiTemplates.h"
#include "ui/ScreenSounds.h"
#include "ui/ScreenTable.h"
#include "ui/WindowTemplates.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

// Carries over only the content rectangle and the board accessor, so a copy does not take part in
// an offer open in the original.
Shop::Shop(const Shop& other)
    : CopyableComponent<Shop, GeneralUiElement>(other),
      shopWindowContent(other.shopWindowContent),
      board(other.board) {}

void Shop::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(shopWindowContent);
    map.Remap(query);
}

void Shop::Awake() {
    GeneralUiElement::Awake();
    // Hidden until opened; a window opened before it first woke stays open.
    if (!shopping) Object().SetActive(false);
}

// Closes the window first and then reports null to the buyer, meaning that nothing was bought.
void Shop::Update() {
    if (!shopping || !BuyerGone()) return;
    Player* buyer = player;
    Log::Info("Shop: the robot of " + buyer->name + " is gone, the workshop closes without a purchase");
    Deactivate();
    buyer->Shopping(nullptr);
}

// Answers no while it cannot tell, that is without a board or a player. With a live board, a
// missing pawn counts as gone just like a dead one.
bool Shop::BuyerGone() const {
    if (!board || !player) return false;
    const Board* live = board();
    if (!live) return false;
    const Pawn* pawn = Board::FindPawn(live->playingPawns(), player->uid);
    return !pawn || !pawn->IsAlive();
}

void Shop::Activate(const std::vector<std::shared_ptr<Equipment>>& equipments, Player& buyer, int index) {
    // Opening while another offer is shown closes that one first; its buyer is not told.
    if (shopping) Deactivate();
    // Has to be set before the object becomes active: if the window wakes for the first time then,
    // Awake hides it again unless this flag is up.
    shopping = true;
    player = &buyer;
    shopIndex = index;
    Object().SetActive(true);
    Log::Info("Shop: Starting shop with " + std::to_string(equipments.size()) + " items");

    const int count = static_cast<int>(equipments.size());
    // Sized for every item, including any that end up without a card. Three items need 3 *
    // itemHeight + itemBottom, which is exactly where the top of the third slot ends.
    if (RectTransform* content = shopWindowContent.Get())
        content->sizeDelta.y = static_cast<float>(count) * itemHeight + itemBottom;
    SceneObject* parent = shopWindowContent ? &shopWindowContent->Object() : &Object();
    // The callbacks below hold handles and test them, so a press that arrives after the card or
    // the window has gone does nothing.
    Handle<Shop> self(this);
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<Equipment>& item = equipments[static_cast<size_t>(i)];
        SceneObject* card = item ? Runtime().Instantiate(WindowTemplates::SHOP_ITEM, parent) : nullptr;
        if (!card) {
            Log::Warning("Shop: no card for item " + std::to_string(i));
            continue;
        }
        FillCard(*card, *item);
        if (RectTransform* rectangle = card->GetComponent<RectTransform>()) {
            // Anchored at the bottom centre, so positions count upwards and the first item is the
            // lowest. A skipped item leaves its slot empty.
            rectangle->anchorMin = rectangle->anchorMax = rectangle->pivot = {0.5f, 0.0f};
            rectangle->anchoredPosition = {0.0f, itemBottom + itemHeight * static_cast<float>(i)};
        }
        Handle<SceneObject> cardHandle(*card);
        if (RaycastBlockerUI* blocker = card->GetComponentInChildren<RaycastBlockerUI>(true)) {
            blocker->ResetCallbacks();
            // The press only notes the time and the position; the click that follows compares
            // against them to decide whether it was a tap.
            blocker->SetPointerDownCallback([self, cardHandle] {
                if (self && cardHandle) self->QueryTimer(*cardHandle);
            });
            blocker->SetPointerClickCallback([self, cardHandle] {
                if (self && cardHandle) self->Query(*cardHandle);
            });
        }
        // Both lists grow together and only for cards that exist, so an index in one fits the
        // other even when items were skipped.
        items.push_back(cardHandle);
        offer.push_back(item);
    }
}

void Shop::FillCard(SceneObject& card, const Equipment& item) {
    // Finds the first part of that name anywhere in the card. The walk cannot stop early, hence
    // the test that keeps the first hit. Parts that are missing are simply not filled.
    auto node = [&card](const char* name) -> SceneObject* {
        SceneObject* found = nullptr;
        card.ForEachInTree([&](SceneObject& part) {
            if (!found && part.Name() == name) found = &part;
        });
        return found;
    };
    if (SceneObject* name = node("Name"))
        if (GeneralText* text = name->GetComponent<GeneralText>()) text->SetText(item.name);
    if (SceneObject* information = node("Information"))
        if (GeneralRichText* text = information->GetComponent<GeneralRichText>())
            text->SetText(item.information);
    // The item's symbol and its class's, where the interface has them.
    auto copySymbol = [this](SceneObject* parent, const std::string& symbol) -> CardSymbol* {
        // Checks for the symbol first, so an item whose symbol has no template leaves the space
        // empty.
        if (!parent || !GuiTemplates::Symbol(Runtime(), symbol)) return nullptr;
        SceneObject* copy = Runtime().Instantiate(symbol, parent);
        if (!copy) return nullptr;
        ScreenTable::Place(*copy, ScreenAnchor::STRETCH, {0, 0, 0, 0});
        return copy->GetComponent<CardSymbol>();
    };
    copySymbol(node("SymbolParent"), std::string(item.GetCardSymbol()));
    if (CardSymbol* kind = copySymbol(node("ClassSymbolParent"), std::string(item.GetCardClassSymbol())))
        kind->SetColor(GeneralColors::halfGray);
}

// The question box goes first, since it hangs under one of the cards. Dropping the flag ends the
// wait in WaitForPlayer and turns later taps and confirmations away. The player and the shop index
// keep their values until the next Activate.
void Shop::Deactivate() {
    CloseQuery();
    for (const Handle<SceneObject>& card : items)
        if (SceneObject* object = card.Get()) Runtime().Destroy(*object);
    items.clear();
    offer.clear();
    shopping = false;
    Object().SetActive(false);
}

// The list is taken by value so that it lives in the coroutine across its waits. The buyer is kept
// by address and must outlive the open window. An empty offer finishes at once, without opening
// anything or reporting to the buyer.
Routine Shop::WaitForPlayer(std::vector<std::shared_ptr<Equipment>> equipments, Player& buyer, int index) {
    if (equipments.empty()) {
        Log::Info("Shop: Starting shop with 0 items");
        co_return;
    }
    Activate(equipments, buyer, index);
    while (shopping) co_await NextFrame();
}

// Uses the corner in the root's space, because scrolling moves the content and leaves the card's
// own anchored position unchanged.
glm::vec2 Shop::CanvasPosition(const SceneObject& card) {
    const RectTransform* rectangle = card.GetComponent<RectTransform>();
    return rectangle ? rectangle->RootCorners()[0] : glm::vec2(0.0f);
}

// Null for a card that is not part of the current offer. The caller gets a plain pointer, and the
// offer keeps its share of the item only until Deactivate.
Equipment* Shop::ItemOf(const SceneObject& card) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == &card) return offer[i].get();
    return nullptr;
}

void Shop::QueryTimer(SceneObject& card) {
    queryTime = Clock::Current().Time();
    queryPos = CanvasPosition(card);
}

void Shop::Query(SceneObject& card) {
    // The lookup also guarantees that the item's name can be read for the question further down.
    if (!shopping || !ItemOf(card)) return;
    // A long press, or a press that scrolled the list, is no tap.
    if (Clock::Current().Time() - queryTime > tapTime) return;
    if (glm::distance(CanvasPosition(card), queryPos) > tapDistance) return;
    // Removes an earlier box, so at most one question is open at a time.
    CloseQuery();
    SceneObject* box = Runtime().Instantiate(WindowTemplates::SHOP_ITEM_QUERY, &card);
    if (!box) {
        Log::Warning("Shop: no confirmation box");
        return;
    }
    query = Handle<SceneObject>(*box);
    if (SceneObject* question = box->FindChild("Question"))
        if (GeneralRichText* text = question->GetComponent<GeneralRichText>())
            text->SetText("Install " + ItemOf(card)->name + "?");
    // The order of the buttons in the template decides their meaning: the first one declines, the
    // second one confirms.
    const std::vector<GeneralButton*> buttons = box->GetComponentsInChildren<GeneralButton>(true);
    Handle<Shop> self(this);
    Handle<SceneObject> cardHandle(card);
    if (!buttons.empty())
        buttons[0]->AddCallback([self, cardHandle] {
            if (self && cardHandle) self->No(*cardHandle);
        });
    if (buttons.size() > 1)
        buttons[1]->AddCallback([self, cardHandle] {
            if (self && cardHandle) self->Yes(*cardHandle);
        });
    ScreenSounds::Play(ScreenSounds::Sound::UI_EXPAND);
}

void Shop::Yes(SceneObject& card) {
    // A confirmation for a window that has closed meanwhile (its time ran out) buys nothing.
    if (!shopping || !player) return;
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&card](const Handle<SceneObject>& item) { return item.Get() == &card; });
    if (at == items.end()) return;
    // A shared copy of its own, so the item stays alive when Deactivate clears the offer.
    const std::shared_ptr<Equipment> item = offer[static_cast<size_t>(at - items.begin())];
    if (!item) return;

    AnalyticsParameters parameters;
    parameters.Set("shopIndex", shopIndex);
    const CommonGameData* game = GameManager::commonGameData();
    parameters.Set("levelName", game ? game->boardConfigName : std::string());
    parameters.Set("selectedItem", item->name);
    // Lists the whole offer as item0, item1 and so on, which has to happen before Deactivate
    // empties it.
    for (size_t i = 0; i < offer.size(); ++i)
        parameters.Set("item" + std::to_string(i), offer[i] ? offer[i]->name : std::string());
    Analytics::CustomEvent("shopEvent", std::move(parameters));

    ScreenSounds::Play(ScreenSounds::Sound::UI_YES);
    player->Shopping(item);
    Deactivate();
}

// Declining leaves the offer open, so the buyer can tap another card.
void Shop::No(SceneObject&) {
    ScreenSounds::Play(ScreenSounds::Sound::UI_NO);
    CloseQuery();
}

// Resetting the handle makes a repeated call harmless, and it also copes with a box that is
// already gone.
void Shop::CloseQuery() {
    if (SceneObject* box = query.Get()) Runtime().Destroy(*box);
    query.Reset();
}

}  // namespace gs
