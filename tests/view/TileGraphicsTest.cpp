/*
 * Calls the marker methods of a single tile and reads back the resulting state at once, without
 * stepping any frames. The fixture builds the tile at x 3, z 4 in a shared board scene and gives
 * it the canvas that the markers are placed on. Player markers are kept as records in slots, one
 * per player, and a record's slot together with the number of records decides its place and size.
 * The later tests cover the symbols that belong to the tile itself: boost, path highlight and pawn
 * trail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "model/Device_CheapNavigator.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Tiles.h"
#include "tests/support/LogCapture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/Marker.h"
#include "view/TileGraphics.h"

namespace gs {
namespace {

class TileGraphicsTest : public ::testing::Test {
protected:
    TileGraphicsTest() {
        SceneObject& tileObject = scene.runtime.CreateObject("0304");
        tileObject.SetPosition({3.0f, 0.0f, 4.0f});
        tile = &tileObject.AddComponent<TileGraphics>();
        // The canvas is a static member, so each test assigns one from its own scene, before
        // InitObjects() runs.
        TileGraphics::markerCanvas = scene.runtime.Instantiate("markerCanvas");
        tile->InitObjects();
    }

    // Players are held by pointer, so the returned reference stays valid while more are added and
    // the vector grows. The top byte of the colour is its alpha.
    Player& MakePlayer(const std::string& uid, uint32_t color = 0xFF0000FFu) {
        players.push_back(std::make_unique<Player>(uid, uid, 0, 0, color, nullptr, Player::Type::MAIN));
        return *players.back();
    }

    // Lists the uids in slot order, which differs from the order of adding once a slot has been
    // reused.
    std::vector<std::string> Order() const {
        std::vector<std::string> uids;
        for (const auto& entry : tile->PlayerMarkers()) uids.push_back(entry.first);
        return uids;
    }

    // Where a player's marker lies on the board (x, z) and its scale.
    glm::vec2 At(size_t index) const {
        const glm::vec3 at = Marker(index).WorldPosition();
        return {at.x, at.z};
    }
    // Reads x alone and takes it for the size of the whole marker.
    float Scale(size_t index) const { return Marker(index).Object().LocalScale().x; }
    // This name hides the type of the same name inside the fixture and its tests, which is why
    // they write gs::Marker.
    const gs::Marker& Marker(size_t index) const { return *tile->PlayerMarkers()[index].second.marker; }

    test::BoardViewScene scene;
    TileGraphics* tile = nullptr;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(TileGraphicsTest, PlayerMarkersShareTheSquareAndMoveBackWhenOneIsCleared) {
    Player& a = MakePlayer("a");
    Player& b = MakePlayer("b");
    tile->HomeMarker(a, false);
    tile->HomeMarker(b, false);
    ASSERT_EQ(tile->PlayerMarkers().size(), 2u);
    EXPECT_LT(glm::length(At(0) - glm::vec2(2.78f, 4.0f)), 1e-4f);
    EXPECT_LT(glm::length(At(1) - glm::vec2(3.22f, 4.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(Scale(0), 0.6f);

    tile->ClearMarker(a);
    ASSERT_EQ(Order(), std::vector<std::string>{"b"});
    EXPECT_LT(glm::length(At(0) - glm::vec2(3.0f, 4.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(Scale(0), 1.0f);
}

// With false as second argument a marker takes the player's colour and an outline; with true it
// takes the fallback of its kind without one, black for home and white for shop.
TEST_F(TileGraphicsTest, AMarkerOfAnotherKindReplacesThePlayersOwnAndColoursFollowTheFallback) {
    Player& a = MakePlayer("a", 0xFF112233u);
    tile->CheckpointMarker(a, false);
    EXPECT_TRUE(tile->activeCheckpoint());
    const gs::Marker& first = Marker(0);
    EXPECT_EQ(first.Object().Name(), TileGraphics::CHECKPOINT_MARKER);
    // The marker brings its own alpha, 0x96, and takes only the lower three bytes from the player:
    // 0xFF112233 becomes 0x96112233.
    EXPECT_EQ(first.Color(), 0x96112233u);
    EXPECT_TRUE(first.Outlined());

    // Replaces the checkpoint marker of the same player, so `first` must not be read from here on.
    tile->HomeMarker(a, true);
    ASSERT_EQ(tile->PlayerMarkers().size(), 1u);
    EXPECT_TRUE(tile->activeHomeMarker());
    EXPECT_FALSE(tile->activeCheckpoint());
    const gs::Marker& home = Marker(0);
    EXPECT_EQ(home.Object().Name(), TileGraphics::HOME_MARKER);
    EXPECT_EQ(home.Color(), 0x96000000u);
    EXPECT_FALSE(home.Outlined());

    // The same kind again keeps the one marker, recoloured.
    tile->HomeMarker(a, false);
    ASSERT_EQ(tile->PlayerMarkers().size(), 1u);
    // The same address shows that the marker was recoloured in place and not built again.
    EXPECT_EQ(&Marker(0), &home);
    EXPECT_EQ(Marker(0).Color(), 0x96112233u);
    EXPECT_TRUE(Marker(0).Outlined());

    tile->ShopMarker(MakePlayer("b"), true);
    EXPECT_TRUE(tile->activeShopMarker());
    EXPECT_EQ(Marker(1).Color(), 0x96FFFFFFu);
}

// After a, b and c, clearing b frees the middle place. The next player, d, goes there and not to
// the end, which gives a, d, c.
TEST_F(TileGraphicsTest, ANewRecordTakesTheSlotOfTheLastRemovedAndASeventhIsNotLaidOut) {
    for (const char* uid : {"a", "b", "c"}) tile->HomeMarker(MakePlayer(uid), false);
    tile->ClearMarker(*players[1]);
    tile->HomeMarker(MakePlayer("d"), false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "d", "c"}));

    // Three more join the three present and fill the layout of six, whose last place is 0.22 right
    // of the centre and 0.25 below it in z.
    for (const char* uid : {"e", "f", "g"}) tile->HomeMarker(MakePlayer(uid), false);
    ASSERT_EQ(tile->PlayerMarkers().size(), 6u);
    // The seventh was placed on the canvas at the tile and left there at full
    // size; the six before keep the six-marker layout.
    EXPECT_LT(glm::length(At(6 - 1) - glm::vec2(3.22f, 3.75f)), 1e-4f);
    tile->HomeMarker(MakePlayer("h"), false);
    ASSERT_EQ(tile->PlayerMarkers().size(), 7u);
    EXPECT_LT(glm::length(At(6) - glm::vec2(3.0f, 4.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(Scale(6), 1.0f);
    // Checked again after the seventh has come, to show that it did not move or resize the sixth.
    EXPECT_LT(glm::length(At(5) - glm::vec2(3.22f, 3.75f)), 1e-4f);
    EXPECT_FLOAT_EQ(Scale(5), 0.5f);
}

TEST_F(TileGraphicsTest, BoostPathAndTrailSymbols) {
    test::LogCapture log;
    // Switching off a boost that was never set leaves no state behind and is only logged.
    tile->BoostMarker(false, "", Vector(0, 0), 0);
    EXPECT_FALSE(tile->BoostMarkerState().has_value());
    EXPECT_TRUE(log.Contains("BOOST deativation on tile"));

    tile->BoostMarker(true, "Red", Vector::forward(), 2);
    ASSERT_TRUE(tile->BoostMarkerState().has_value());
    // The last argument of the call, 2, picks the prefab by its number.
    EXPECT_EQ(tile->BoostMarkerState()->name, "boost2Prefab");
    EXPECT_EQ(tile->BoostMarkerState()->pawnName, "Red");
    // Turned to the heading of forward turned right.
    glm::quat right = Vector::right().AsRotationY();
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1, whatever its sign.
    EXPECT_NEAR(std::abs(glm::dot(tile->BoostMarkerState()->rotation, right)), 1.0f, 1e-5f);

    // The path highlight starts hidden and keeps its own alpha when recoloured.
    ASSERT_TRUE(tile->NavigationMarkerState().has_value());
    EXPECT_FALSE(tile->NavigationMarkerState()->shown);
    tile->NavigationMarker(true, 0xFF0000FFu);
    EXPECT_TRUE(tile->NavigationMarkerState()->shown);
    // Only the lower three bytes come from the given colour, so 0xFF0000FF turns into 0x640000FF.
    EXPECT_EQ(tile->NavigationMarkerState()->color, 0x640000FFu);

    tile->PawnTrailMarker(true, 0.4f);
    EXPECT_TRUE(tile->PawnTrailMarkerState()->shown);
    EXPECT_FLOAT_EQ(tile->PawnTrailAlpha(), 0.4f);
}

// Goes through the callback that the navigator on the model side uses, and reads the result from
// the tile's view.
TEST_F(TileGraphicsTest, TheNavigatorsRouteLightsThePathHighlightsOfItsTiles) {
    ASSERT_TRUE(Device_CheapNavigator::routeLights) << "plugged in by the shared board scene";
    // The model tile carries a pointer to the view tile, which links the route to the highlight
    // checked below.
    const PlainTile onRoute(Vector(3, 4), tile);
    Device_CheapNavigator::routeLights({&onRoute}, true, 0xFF0000FFu);
    EXPECT_TRUE(tile->NavigationMarkerState()->shown);
    EXPECT_EQ(tile->NavigationMarkerState()->color, 0x640000FFu);
    // Without a colour the highlight returns to its default and does not keep the one from the
    // call before.
    Device_CheapNavigator::routeLights({&onRoute}, true, std::nullopt);
    EXPECT_EQ(tile->NavigationMarkerState()->color, TileGraphics::NAVIGATION);
    Device_CheapNavigator::routeLights({&onRoute}, false, std::nullopt);
    EXPECT_FALSE(tile->NavigationMarkerState()->shown);
}

}  // namespace
}  // namespace gs
