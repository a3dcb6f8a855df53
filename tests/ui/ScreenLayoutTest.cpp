/*
 * Checks how the in-game screen is built from table rows and whether its blocks fit on screens of
 * several sizes. The layout tests make a fresh fixture for each size, put the widgets into a state
 * the game can show, run frames on the manual clock so that movements can end, and then measure.
 * Measuring turns a node's corners into a box in screen pixels, and the checks compare such boxes
 * with the screen's edges or with each other. Frames must run between a change of state and its
 * measurement, or the boxes may show a layout still on its way.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "model/CommonGameData.h"
#include "model/Devices.h"
#include "model/GameScope.h"
#include "model/Weapons.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/ActionPanel.h"
#include "ui/CardTemplates.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/EquipmentItemUi.h"
#include "ui/PawnInfo.h"
#include "ui/PlayerInfoUi.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotUi.h"
#include "ui/TextGameMessageManager.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"

namespace gs {
namespace {

using test::ScreenFixture;

// Rows become nodes in order under their parents, placed by anchor and
// rectangle, dressed by their style, copies of their templates with their
// labels and actions; what cannot be found is logged and built as far as it can.
TEST(ScreenTable, BuildsTheNodesOfItsRows) {
    ScreenFixture f;
    test::LogCapture log;
    int pressed = 0;
    // Title and Go name Panel as their parent, so Panel's row stands before theirs. Lost is wrong
    // in three ways at once: its parent, its style and its action each lead to a log line of their
    // own, checked at the end.
    const std::vector<ScreenNode> rows = {
        {"Panel", "", "", ScreenAnchor::TOP_RIGHT, {-10, -20, 300, 200}, "panel", "", ""},
        {"Title", "Panel", "", ScreenAnchor::TOP_STRETCH, {0, -10, -20, 40}, "title", "Hello", ""},
        {"Go",
         "Panel",
         GuiTemplates::POP_UP_BUTTON,
         ScreenAnchor::BOTTOM_CENTER,
         {0, 10, 200, 50},
         "",
         "Go",
         "go"},
        {"Lost", "Nowhere", "", ScreenAnchor::CENTER, {0, 0, 10, 10}, "nostyle", "", "missing"},
    };
    // Only "go" is bound here, and the lambda refers to the local counter, so the built button
    // must not be pressed after this test returns.
    const ScreenWidgets built = ScreenTable::Build(f.canvasObject, rows, {{"go", [&pressed] { ++pressed; }}});

    SceneObject* panel = built.Find("Panel");
    ASSERT_NE(panel, nullptr);
    const RectTransform& rect = *panel->GetComponent<RectTransform>();
    // TOP_RIGHT puts anchor and pivot at (1, 1), the parent's upper right corner. The row's first
    // two numbers become the anchored position and the last two the size, so -10 and -20 move the
    // panel left and down, into its parent.
    EXPECT_EQ(rect.anchorMin, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect.pivot, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-10.0f, -20.0f));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(300.0f, 200.0f));
    EXPECT_NE(built.Get<GeneralImage>("Panel"), nullptr);
    EXPECT_EQ(built.Find("Title")->Parent(), panel);
    EXPECT_EQ(built.Get<GeneralText>("Title")->text->text, "Hello");

    GeneralButton* go = built.Get<GeneralButton>("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text->GetText(), "Go");
    EXPECT_EQ(go->Object().Name(), "Go");
    // Pressing the button directly tests the binding of the action alone, without pointer input or
    // a hit test.
    go->button->Press();
    EXPECT_EQ(pressed, 1);

    // A row with an unknown parent is still built and hangs under the canvas object, so a mistake
    // in the table costs the node its place but not its existence.
    ASSERT_NE(built.Find("Lost"), nullptr);
    EXPECT_EQ(built.Find("Lost")->Parent(), &f.canvasObject);
    EXPECT_TRUE(log.Contains("ScreenTable: no parent Nowhere for Lost"));
    EXPECT_TRUE(log.Contains("ScreenStyles: no style nostyle for Lost"));
    EXPECT_TRUE(log.Contains("ScreenTable: Lost has no button for the action missing"));
}

// A rectangle in screen pixels.
struct Box {
    glm::vec2 min;
    glm::vec2 max;
    bool Overlaps(const Box& other) const {
        // The comparisons are strict, so boxes that merely touch count as apart: spans 0 to 10 and
        // 10 to 20 do not overlap, because 10 < 10 is false. Both axes must overlap for the boxes
        // to do so.
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Inherits the base constructors so that a test can choose the screen size, which has to be set
// before the screen is built. Its helpers need nodes that have a RectTransform.
struct LayoutFixture : ScreenFixture {
    using ScreenFixture::ScreenFixture;

    // Where a node shows on the screen.
    Box OnScreen(const SceneObject& node) const {
        const RectTransform& rect = *node.GetComponent<RectTransform>();
        const glm::mat4 toScreen = canvas.RootToScreen();
        // The box starts inside out, with its least corner far above its greatest, so the first
        // corner measured replaces both.
        Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec2& corner : rect.RootCorners()) {
            // Taking the least and greatest of all the mapped corners gives an upright box around
            // the node even if it is turned.
            const glm::vec2 pixel = glm::vec2(toScreen * glm::vec4(corner, 0.0f, 1.0f));
            box.min = glm::min(box.min, pixel);
            box.max = glm::max(box.max, pixel);
        }
        return box;
    }
    // The part of a node within the screen, which must be all of it.
    void ExpectOnScreen(const SceneObject& node, const std::string& what) const {
        const Box box = OnScreen(node);
        // Half a pixel of slack on each side keeps rounding in the canvas scale from failing a
        // block that lies flush with the edge.
        EXPECT_GE(box.min.x, -0.5f) << what;
        EXPECT_GE(box.min.y, -0.5f) << what;
        EXPECT_LE(box.max.x, screenSize.x + 0.5f) << what;
        EXPECT_LE(box.max.y, screenSize.y + 0.5f) << what;
    }
    void ExpectApart(const SceneObject& a, const SceneObject& b, const std::string& what) const {
        EXPECT_FALSE(OnScreen(a).Overlaps(OnScreen(b))) << what;
    }
    SceneObject& Child(const std::string& node, const std::string& child) const {
        // Both names must exist in the built screen, since the results are dereferenced directly.
        return *screen.Find(node)->FindChild(child);
    }
};

// At the desktop sizes and a wide phone's, the blocks that show together lie
// on the screen and apart: the programming step (hand raised, drawer closed,
// Execute), the start step (drawer open, Start, Shutdown and the toolkit),
// the clock and both strips.
TEST(ScreenLayout, TheBlocksFitEveryScreenWithoutOverlapping) {
    for (const glm::vec2 size :
         {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2560, 1440), glm::vec2(2340, 1080)}) {
        // Leads every failure message, for example "1280x720", as the same checks run for each
        // size.
        const std::string at = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        LayoutFixture f(size);
        auto& drawer = *f.screen.Get<DrawerUi>("InfoDrawer");
        auto& hand = *f.screen.Get<DrawerAuto>("HandDrawer");
        auto& panel = *f.screen.Get<ActionPanel>("ActionPanel");
        auto& clock = *f.screen.Get<CountdownClock>("Clock");
        const auto& symbols = f.registry.gui.symbols;
        auto symbol = [&f](const std::string& name) { return GuiTemplates::Symbol(f.runtime, name); };

        TextGameMessageManager::ShowMessage("Robot 2 has been destroyed.", 30);
        TextGameMessageManager::ShowInfo("<b>Conveyor belt</b>\n\xE2\x80\xA2 moves a robot one tile");
        clock.Activate(symbol(symbols.Instruction));
        clock.Set(27);
        drawer.Close();
        hand.Open();
        panel.NewPanel("Execute");
        panel.AddButton("Execute", symbol(symbols.Play), nullptr, nullptr, std::nullopt, 1.3f, 1.0f);
        panel.AnimateButtonEntry();
        // Two seconds are 120 frames at 60 a second, time for the drawers and the button entry to
        // come to rest before anything is measured.
        f.RunFor(2.0);

        const SceneObject& execute = panel.GetButtonObjects().front()->Object();
        const SceneObject& message = f.Child("Messages", "textGameMessagePrefab");
        const SceneObject& info = f.Child("Messages", "infoMessagePrefab");
        const SceneObject& display = f.Child("Clock", "Display");
        const std::vector<const SceneObject*> shown = {&execute, &hand.Object(), &display,
                                                       &f.Child("Clock", "SymbolParent")};
        for (const SceneObject* node : shown) f.ExpectOnScreen(*node, at + " " + node->Name());
        // For the two strips only the text has to lie on the screen; the strips' whole boxes are
        // used below, where they must keep apart.
        f.ExpectOnScreen(*message.FindChild("Text"), at + " message text");
        f.ExpectOnScreen(*info.FindChild("Text"), at + " info text");
        f.ExpectApart(execute, hand.Object(), at + " Execute and the hand");
        f.ExpectApart(hand.Object(), drawer.Object(), at + " the hand and the closed drawer");
        f.ExpectApart(message, info, at + " the strips");
        f.ExpectApart(message, clock.Object(), at + " the message and the clock");
        f.ExpectApart(info, clock.Object(), at + " the info strip and the clock");

        // The second state reuses the same screen, so it also covers the change from one step to
        // the next. The count of three buttons asserted below shows that the new panel no longer
        // lists Execute.
        hand.Close();
        drawer.Open();
        panel.NewPanel("Start");
        for (const char* name : {"Start", "Shutdown", "Toolkit"})
            panel.AddButton(name, symbol(symbols.Play), nullptr, nullptr, std::nullopt,
                            std::string(name) == "Start" ? 1.3f : 1.0f, 1.0f);
        panel.AnimateButtonEntry();
        f.RunFor(2.0);
        const std::vector<GeneralButton*> buttons = panel.GetButtonObjects();
        ASSERT_EQ(buttons.size(), 3u);
        f.ExpectOnScreen(*drawer.Object().FindChild("Content"), at + " the open drawer's contents");
        for (const GeneralButton* button : buttons) {
            f.ExpectOnScreen(button->Object(), at + " " + button->Object().Name());
            f.ExpectApart(button->Object(), clock.Object(),
                          at + " " + button->Object().Name() + " and the clock");
            // Screen y grows upwards, so a button's lower edge must be at or above the drawer's
            // upper edge, less half a pixel: with the drawer's top at 300, a button may start at
            // 299.5.
            EXPECT_GE(f.OnScreen(button->Object()).min.y, f.OnScreen(drawer.Object()).max.y - 0.5f)
                << at << " " << button->Object().Name() << " rides above the drawer";
        }
    }
}

// At the same sizes, the card rows and the information drawer's content lie
// on the screen with their parts apart: a hand of nine and one of fourteen in
// the raised hand drawer; the full drawer with eight robots' badges, the name
// carousel and its buttons, the health and checkpoint rows with their
// counters, eight equipment cards and a full card.
TEST(ScreenLayout, TheCardRowsAndTheDrawerContentFitEveryScreen) {
    for (const glm::vec2 size :
         {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2560, 1440), glm::vec2(2340, 1080)}) {
        const std::string at = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        LayoutFixture f(size);
        CommonGameData common;
        common.boardConfigName = "Chess";
        // The scope is given the address of common, which is declared first and therefore
        // destroyed after it.
        GameScope scope(GameLaunch::Switches{}, {&common, nullptr, nullptr});
        scope.settings().maxHandSize = 9;
        auto& drawer = *f.screen.Get<DrawerUi>("InfoDrawer");
        auto& hand = *f.screen.Get<DrawerAuto>("HandDrawer");

        SceneObject* copy = f.runtime.Instantiate(GuiTemplates::SLOT_CONTAINER,
                                                  f.screen.Find("HandDrawer")->FindChild("Hand"));
        SlotContainerUi& row = *copy->GetComponent<SlotContainerUi>();
        drawer.Close();
        hand.Open();
        // The same row is set up twice with the same width, so fourteen slots must fit where nine
        // did. The slots are fetched again after each Init, because the earlier pointers belong to
        // the former set-up.
        for (int count : {9, 14}) {
            row.Init(GuiTemplates::HAND_SLOT, count, CardTemplates::rowWidth, "Instructions");
            f.RunFor(0.6);
            const std::vector<SlotUi*> slots = row.Slots();
            for (size_t i = 0; i < slots.size(); ++i) {
                f.ExpectOnScreen(slots[i]->Object(), at + " hand slot " + std::to_string(i));
                const Box slot = f.OnScreen(slots[i]->Object()), drawerBox = f.OnScreen(hand.Object());
                // No slack is given here: a slot may touch the drawer's edge but not pass it.
                EXPECT_TRUE(slot.min.x >= drawerBox.min.x && slot.max.x <= drawerBox.max.x &&
                            slot.min.y >= drawerBox.min.y && slot.max.y <= drawerBox.max.y)
                    << at << " hand slot " << i << " lies in the hand drawer";
                // Comparing neighbours is enough for slots laid out in order along a row.
                if (i > 0) f.ExpectApart(slots[i - 1]->Object(), slots[i]->Object(), at + " hand slots");
            }
        }

        test::BoardPicture picture({
            "+----+----+----+----+----+----+----+----+",
            " . A^ . B^ . C^ . D^ . E^ . F^ . G^ . H^ ",
            "+    +    +    +    +    +    +    +    +",
        });
        PlayerInfoUi& info = *dynamic_cast<PlayerInfoUi*>(drawer.playerInfo.Get());
        Pawn& first = picture.Robot('A');
        first.name = "Alexandrina";
        // Four rounds of two items give the eight equipment cards asserted below. The holster is
        // filled before the robot is handed to the panel, so the test does not depend on later
        // changes being noticed.
        for (int i = 0; i < 4; ++i) {
            first.holster.Add(std::make_shared<Weapon_Laser>());
            first.holster.Add(std::make_shared<Device_PowerAmp>());
        }
        for (char letter = 'A'; letter <= 'H'; ++letter) info.Add(picture.Robot(letter), 0);
        info.DisplayPawn(first);
        hand.Close();
        drawer.Full();
        f.RunFor(1.0);
        // Calls the click handler directly for the first item to bring up the full card, which is
        // read below as the first child of its parent. The step after it gives the card a frame
        // before it is measured.
        info.ItemClick_Callback(first.holster[0], 0);
        f.runtime.Step();

        for (size_t i = 0; i < info.pawnInfo.size(); ++i) {
            const SceneObject& items = *info.pawnInfo[i]->scalableItemsParent;
            f.ExpectOnScreen(items, at + " badge " + std::to_string(i));
            if (i > 0) f.ExpectApart(*info.pawnInfo[i - 1]->scalableItemsParent, items, at + " badges");
        }
        const Box badges = f.OnScreen(*info.pawnInfoParent);
        std::vector<const SceneObject*> parts = {
            &info.leftButton->Object(),   &info.rightButton->Object(),   &*info.healthSymbolParent,
            &info.healthPoints->Object(), &*info.checkpointSymbolParent, &info.checkpointsPoints->Object()};
        for (const Handle<GeneralRichText>& label : info.pawnNames)
            f.ExpectOnScreen(label->Object(), at + " " + label->GetText());
        // The cards join the list only once their number is certain; a wrong count ends the test
        // here, without trying the remaining sizes.
        ASSERT_EQ(info.items.size(), 8u);
        for (const Handle<EquipmentItemUi>& item : info.items) parts.push_back(&item->Object());
        const SceneObject& full = info.inventoryFullItemParent->Child(0);
        parts.push_back(&full);
        for (size_t i = 0; i < parts.size(); ++i) {
            f.ExpectOnScreen(*parts[i], at + " " + parts[i]->Name());
            EXPECT_FALSE(f.OnScreen(*parts[i]).Overlaps(badges))
                << at << " " << parts[i]->Name() << " and the badges";
            // With j below i each pair is compared once: six fixed parts, eight cards and the full
            // card make 15 parts and 105 pairs.
            for (size_t j = 0; j < i; ++j)
                f.ExpectApart(*parts[j], *parts[i], at + " " + parts[j]->Name() + " and " + parts[i]->Name());
        }
        // Only the middle name is held against the two buttons; the names on either side are
        // merely required to be on the screen.
        const Box centre = f.OnScreen(info.pawnNames[1]->Object());
        EXPECT_FALSE(centre.Overlaps(f.OnScreen(info.leftButton->Object())) ||
                     centre.Overlaps(f.OnScreen(info.rightButton->Object())))
            << at << " the active robot's name and the buttons";
    }
}

}  // namespace
}  // namespace gs
