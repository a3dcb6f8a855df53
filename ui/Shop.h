#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class Board;
class Equipment;
class Player;
class RectTransform;
class SceneObject;

// The workshop window: the pieces of equipment a workshop offers a person's
// robot, one card each in a scrolling list, the first at the bottom. A tap on
// a card (a press shorter than a second that did not scroll the list) opens a
// confirmation box over it, at most one at a time; confirming reports the
// purchase ("shopEvent"), gives the item to the player (Player::Shopping) and
// closes the window; cancelling closes the box. Choosing costs nothing: one
// item is taken, or none.
//
// The round engine opens the window and polls isShopping() until it closes.
// A window closed from outside (the engine's time-out, Deactivate) buys
// nothing, and a confirmation that comes after it buys nothing either. While
// it is open the window watches the buyer's robot on the live board: when the
// robot is destroyed or leaves the board, the window closes and reports that
// nothing was bought, the holster untouched. Main thread only.
class Shop : public CopyableComponent<Shop, GeneralUiElement> {
public:
    // Height of one card's place in the list, and the first card's distance from its bottom.
    static constexpr float itemHeight = 220.0f;
    static constexpr float itemBottom = 20.0f;
    // A tap: released within this many seconds of the press, the card moved at most this far (canvas units).
    static constexpr double tapTime = 1.0;
    static constexpr float tapDistance = 20.0f;

    // The scrolling content that holds the cards.
    Handle<RectTransform> shopWindowContent;
    // The open confirmation box, if any.
    Handle<SceneObject> query;
    // Game time of the last press on a card, and where that card stood then (canvas units).
    double queryTime = 0.0;
    glm::vec2 queryPos{0.0f};
    // The cards shown, in offer order, and the items they show.
    std::vector<Handle<SceneObject>> items;
    std::vector<std::shared_ptr<Equipment>> offer;
    // The buyer, and the workshop's number on the board (-1 outside a workshop).
    Player* player = nullptr;
    int shopIndex = -1;
    // The live board, on which the buyer's robot is watched while the window is
    // open; empty (or giving null): not watched.
    std::function<const Board*()> board;

    Shop() = default;
    // A copy takes the wiring, not an open showing.
    Shop(const Shop& other);

    // Opens the window with the offer for the player at workshop `index`.
    void Activate(const std::vector<std::shared_ptr<Equipment>>& equipments, Player& buyer, int index);
    // Closes it: the box and the cards go, nothing is bought.
    void Deactivate();
    // The window is open and nothing has been chosen yet.
    bool isShopping() const { return shopping; }
    // Opens the window and ends in the first frame in which it is closed; an
    // empty offer opens nothing and ends at once.
    Routine WaitForPlayer(std::vector<std::shared_ptr<Equipment>> equipments, Player& buyer, int index);

    // The steps of one card: the press, the tap, confirming and cancelling.
    void QueryTimer(SceneObject& card);
    void Query(SceneObject& card);
    void Yes(SceneObject& card);
    void No(SceneObject& card);

    // The item a card of the open window shows, or null.
    Equipment* ItemOf(const SceneObject& card) const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // The card's bottom-left corner on the canvas.
    static glm::vec2 CanvasPosition(const SceneObject& card);
    // Fills a copied card with the item: name, information, class symbol and symbol.
    void FillCard(SceneObject& card, const Equipment& item);
    // The buyer's robot is destroyed or gone from the watched board.
    bool BuyerGone() const;
    void CloseQuery();

    bool shopping = false;
};

}  // namespace gs
