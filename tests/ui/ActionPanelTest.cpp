#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "platform/gui/RectTransform.h"
#include "ui/ActionPanel.h"
#include "ui/DrawerUi.h"
#include "widgets/CardSymbol.h"

namespace gs {
namespace {

using test::ScreenFixture;

struct PanelFixture : ScreenFixture {
    ActionPanel& panel = *screen.Get<ActionPanel>("ActionPanel");
    std::vector<std::string> pressed;

    PanelFixture() {
        // The panel at rest on its own, away from the drawer.
        panel.buttonDrawer.Reset();
        runtime.Step();
    }
    const CardSymbol* Symbol(const std::string& name) const { return GuiTemplates::Symbol(runtime, name); }
    ActionPanel::Callback Press(const std::string& name) {
        return [this, name] { pressed.push_back(name); };
    }
    // The "Start" set of a play scene: Start, Shutdown and the toolkit.
    void StartSet(ActionPanel::Callback onStart) {
        const auto& symbols = registry.gui.symbols;
        panel.NewPanel("Start");
        panel.AddButton("Start", Symbol(symbols.Instruction), std::move(onStart), nullptr, std::nullopt, 1.3f,
                        1.0f);
        panel.AddButton("Shutdown", Symbol(symbols.ShutdownPrefab), Press("Shutdown"), nullptr, std::nullopt,
                        1.0f, 1.0f);
        panel.AddButton("Toolkit", Symbol(symbols.Stop), Press("Toolkit"), nullptr, std::nullopt, 1.0f, 1.0f);
        panel.AnimateButtonEntry();
    }
    GeneralButton& Button(const std::string& name) const {
        for (GeneralButton* button : panel.GetButtonObjects())
            if (button->Object().Name() == name) return *button;
        ADD_FAILURE() << "no button " << name;
        return *panel.GetButtonObjects().front();
    }
    static float Scale(const GeneralButton& button) { return button.Object().LocalScale().x; }
    // Clicks a button where it shows (its pivot is its bottom-right corner).
    void ClickOn(const GeneralButton& button) {
        const glm::vec2 corner = *button.rect->ScreenPosition();
        const glm::vec2 half = button.GetSize() * 0.5f / UnitsPerPixel();
        Click(corner + glm::vec2(-half.x, half.y));
    }
    int PoolButtons() const {
        return int(panel.Object().GetComponentsInChildren<GeneralButton>(true).size());
    }
};

// A set's buttons stack upward from the panel's bottom and grow in one after
// another, each usable once it is full size.
TEST(ActionPanel, ASetGrowsInOneButtonAfterAnother) {
    PanelFixture f;
    f.StartSet(f.Press("Start"));
    EXPECT_EQ(f.panel.buttonSetName, "Start");
    EXPECT_EQ(f.panel.GetButtons(), (std::vector<std::string>{"Start", "Shutdown", "Toolkit"}));
    GeneralButton& start = f.Button("Start");
    GeneralButton& shutdown = f.Button("Shutdown");
    GeneralButton& toolkit = f.Button("Toolkit");
    EXPECT_EQ(start.GetPosition(), glm::vec2(0.0f, 20.0f));
    EXPECT_EQ(shutdown.GetPosition(), glm::vec2(0.0f, 170.0f));
    EXPECT_EQ(toolkit.GetPosition(), glm::vec2(0.0f, 290.0f));
    EXPECT_EQ(start.GetSize(), glm::vec2(130.0f));
    EXPECT_FLOAT_EQ(start.cardSymbol->Object().LocalScale().x, 0.83f);

    f.RunFor(0.15);
    EXPECT_GT(PanelFixture::Scale(start), 0.1f);
    EXPECT_LT(PanelFixture::Scale(start), 0.9f);
    EXPECT_LE(PanelFixture::Scale(shutdown), 0.01f);
    EXPECT_FALSE(start.IsInteractable());
    f.RunFor(0.3);
    EXPECT_EQ(PanelFixture::Scale(start), 1.0f);
    EXPECT_TRUE(start.IsInteractable());
    EXPECT_GT(PanelFixture::Scale(shutdown), 0.1f);
    EXPECT_LE(PanelFixture::Scale(toolkit), 0.01f);
    f.RunFor(0.5);
    for (const GeneralButton* button : {&start, &shutdown, &toolkit}) {
        EXPECT_EQ(PanelFixture::Scale(*button), 1.0f);
        EXPECT_TRUE(button->IsInteractable());
    }
    EXPECT_FALSE(f.panel.FadeInProgress());
}

// Pressing Start plays the action sound, then runs its action; the pressed
// button shrinks away alone, then the others together, and the next set
// grows in only afterwards.
TEST(ActionPanel, APressedButtonShrinksFirstAndTheNextSetWaits) {
    PanelFixture f;
    f.StartSet([&f] {
        f.sounds.push_back("start");
        f.panel.NewPanel("Cleared");
    });
    f.RunFor(1.0);
    GeneralButton& start = f.Button("Start");
    GeneralButton& shutdown = f.Button("Shutdown");
    f.ClickOn(start);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"action", "start"}));
    EXPECT_TRUE(f.panel.GetButtons().empty());
    EXPECT_EQ(f.panel.pressedButton.Get(), &start);

    f.panel.NewPanel("Execute");
    f.panel.AddButton("Execute", f.Symbol(f.registry.gui.symbols.Play), f.Press("Execute"), nullptr,
                      std::nullopt, 1.3f, 1.0f);
    f.panel.AnimateButtonEntry();
    GeneralButton& execute = f.Button("Execute");
    EXPECT_FALSE(shutdown.IsInteractable()) << "a set on its way out takes no presses";

    f.RunFor(0.15);
    EXPECT_LT(PanelFixture::Scale(start), 0.9f);
    EXPECT_EQ(PanelFixture::Scale(shutdown), 1.0f);
    f.RunFor(0.3);
    EXPECT_EQ(PanelFixture::Scale(start), 0.0f);
    EXPECT_LT(PanelFixture::Scale(shutdown), 0.9f);
    EXPECT_LE(PanelFixture::Scale(execute), 0.01f);
    f.RunFor(0.3);
    EXPECT_EQ(PanelFixture::Scale(shutdown), 0.0f);
    EXPECT_GT(PanelFixture::Scale(execute), 0.1f);
    f.RunFor(0.3);
    EXPECT_EQ(PanelFixture::Scale(execute), 1.0f);
    EXPECT_FALSE(f.panel.pressedButton);
    EXPECT_EQ(f.panel.GetButtons(), (std::vector<std::string>{"Execute"}));
}

// A set asked for while the one before still grows in waits for it, then the
// old set shrinks away, then the new one grows in; a set started and never
// shown leaves the panel empty.
TEST(ActionPanel, SetChangesRunOneAfterAnother) {
    PanelFixture f;
    f.StartSet(f.Press("Start"));
    f.RunFor(0.4);  // Start is up, Shutdown growing
    GeneralButton& toolkit = f.Button("Toolkit");
    f.panel.NewPanel("Cleared");
    // The last button of the old set grows all the way before it shrinks.
    float previous = PanelFixture::Scale(toolkit);
    bool full = false;
    for (int frame = 0; frame < 60; ++frame) {
        f.runtime.Step();
        const float scale = PanelFixture::Scale(toolkit);
        full = full || scale == 1.0f;
        if (!full) {
            EXPECT_GE(scale, previous) << "frame " << frame;
        }
        previous = scale;
    }
    EXPECT_TRUE(full);
    EXPECT_EQ(PanelFixture::Scale(toolkit), 0.0f);
    f.RunFor(0.5);
    EXPECT_TRUE(f.panel.GetButtons().empty());
    for (GeneralButton* button : f.panel.Object().GetComponentsInChildren<GeneralButton>(true)) {
        EXPECT_EQ(PanelFixture::Scale(*button), 0.0f);
        EXPECT_EQ(button->Object().Name(), "Unused");
    }
}

// Removing one button shrinks only it, to 0.01; the others keep their places.
TEST(ActionPanel, RemovingAButtonLeavesTheOthersInPlace) {
    PanelFixture f;
    f.StartSet(f.Press("Start"));
    f.RunFor(1.0);
    GeneralButton& toolkit = f.Button("Toolkit");
    GeneralButton& shutdown = f.Button("Shutdown");
    f.panel.RemoveButton("Medkit");
    f.panel.RemoveButton("Toolkit");
    EXPECT_EQ(f.panel.GetButtons(), (std::vector<std::string>{"Start", "Shutdown"}));
    f.RunFor(0.5);
    EXPECT_FLOAT_EQ(PanelFixture::Scale(toolkit), 0.01f);
    EXPECT_EQ(PanelFixture::Scale(shutdown), 1.0f);
    EXPECT_EQ(shutdown.GetPosition().y, 170.0f);
}

// The button-by-button way of the main menu: the shown buttons slide to their
// new heights first, then the new ones grow in where they belong.
TEST(ActionPanel, RelocationSlidesTheShownButtonsAndGrowsTheNewOnes) {
    PanelFixture f;
    const CardSymbol* symbol = f.Symbol(f.registry.gui.symbols.Play);
    f.panel.AppendButton("Options", symbol, f.Press("Options"));
    f.panel.AppendButton("RateMe", symbol, f.Press("RateMe"));
    f.panel.AnimateButtonRelocation();
    f.RunFor(1.0);
    GeneralButton& options = f.Button("Options");
    GeneralButton& rate = f.Button("RateMe");
    EXPECT_EQ(options.GetPosition().y, 20.0f);
    EXPECT_EQ(rate.GetPosition().y, 140.0f);

    f.panel.PrependButton("Back", symbol, f.Press("Back"));
    f.panel.AnimateButtonRelocation();
    GeneralButton& back = f.Button("Back");
    f.RunFor(0.5);
    EXPECT_EQ(options.GetPosition().y, 140.0f);
    EXPECT_GT(rate.GetPosition().y, 140.0f);
    EXPECT_LT(rate.GetPosition().y, 260.0f);
    EXPECT_LE(PanelFixture::Scale(back), 0.01f);
    f.RunFor(0.5);
    EXPECT_EQ(rate.GetPosition().y, 260.0f);
    EXPECT_EQ(back.GetPosition().y, 20.0f);
    EXPECT_EQ(PanelFixture::Scale(back), 1.0f);
    EXPECT_EQ(f.panel.GetButtons(), (std::vector<std::string>{"Back", "Options", "RateMe"}));
}

// The ten buttons are made once and only passed round, however many sets come and go.
TEST(ActionPanel, ThePoolIsNeverEnlarged) {
    PanelFixture f;
    EXPECT_EQ(f.PoolButtons(), ActionPanel::poolSize);
    for (int round = 0; round < 20; ++round) {
        f.StartSet(f.Press("Start"));
        f.runtime.Run(round % 7);
    }
    f.RunFor(20.0);
    EXPECT_EQ(f.PoolButtons(), ActionPanel::poolSize);
    EXPECT_EQ(f.panel.FreeButtons() + int(f.panel.GetButtons().size()), ActionPanel::poolSize);
    EXPECT_EQ(f.panel.GetButtons().size(), 3u);
}

}  // namespace
}  // namespace gs
