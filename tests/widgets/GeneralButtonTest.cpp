/*
 * Drives a button through simulated mouse, touch and direct presses, and checks which callbacks
 * run, in what order, and how its layers look. Click sounds and test callbacks both append a name
 * to one shared list, so a single comparison covers what ran, how often and in which order. Time
 * matters for the help tests, which hold the pointer over the button while the runtime advances in
 * quarter-second steps. The last test builds symbol templates and follows their copies through two
 * setups of the same button.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/gui/Button.h"
#include "tests/support/LogCapture.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/UiSounds.h"

namespace gs {
namespace {

using test::WidgetFixture;

// A button in the middle of the screen with a background, outline, shadow and
// activation bar, and interface sounds that write their names to `played`.
struct ButtonFixture : WidgetFixture {
    // Declared ahead of the button and its layers, and filled by closures that hold this fixture's
    // address, so the fixture must stay in place while those closures can still run.
    std::vector<std::string> played;
    SceneObject& object = Box("button", {0, 0}, {200, 80});
    UiImage& background = object.AddComponent<UiImage>();
    // AddControl reads object and background, so both must be declared before this member.
    Button& control = AddControl();
    GeneralButton& button = object.AddComponent<GeneralButton>();
    UiImage& outline = Box("outline", {0, 0}, {210, 90}, &object).AddComponent<UiImage>();
    UiImage& shadow = Box("shadow", {0, 0}, {210, 90}, &object).AddComponent<UiImage>();
    UiImage& bar = Box("bar", {0, -35}, {200, 10}, &object).AddComponent<UiImage>();

    explicit ButtonFixture(double step = 0.25) : WidgetFixture(step) {
        button.background = &background;
        button.outline = &outline;
        button.shadow = &shadow;
        button.activationBar = &bar;
        // These layers lie over the button, the outline and shadow even reaching 5 units beyond
        // it. They are taken out of pointer hits so that the background receives them.
        for (UiImage* layer : {&outline, &shadow, &bar}) layer->raycastTarget = false;
        auto record = [this](const char* name) { return [this, name] { played.push_back(name); }; };
        UiSounds::Install(
            {record("click"), record("back"), record("swoosh"), record("openMenu"), record("switch")});
    }
    // The installed sounds capture this fixture and are reached through static functions, so they
    // must be removed before the fixture goes away; the next test would otherwise find closures
    // pointing to a dead object.
    ~ButtonFixture() { UiSounds::Uninstall(); }

    Button& AddControl() {
        Button& added = object.AddComponent<Button>();
        added.targetGraphic = &background;
        return added;
    }
    auto Recorder(const char* name) {
        return [this, name] { played.push_back(name); };
    }
    // Pointer over the button, and off it again.
    void Enter() { Mouse({0, 0}, false); }
    // The button reaches 100 units sideways and 40 up and down from the centre, so this point is
    // clear of it and of its larger layers.
    void Leave() { Mouse({300, 250}, false); }
};

TEST(GeneralButton, ClickRunsTheSoundThenTheCallbacksInOrder) {
    ButtonFixture f;
    f.button.playClickSound = GeneralButton::ClickSound::UI_CLICK;
    f.button.Init("Execute", nullptr, 1.0f, std::nullopt, f.Recorder("first"));
    f.button.AddCallback(f.Recorder("second"));
    f.button.AddCallback(f.Recorder("third"));
    EXPECT_EQ(f.object.Name(), "Execute");

    f.Click({0, 0});
    EXPECT_EQ(f.played, (std::vector<std::string>{"click", "first", "second", "third"}));

    f.played.clear();
    f.button.SetButtonInteractable(false);
    EXPECT_FALSE(f.button.IsInteractable());
    f.Click({0, 0});
    EXPECT_TRUE(f.played.empty()) << "a button that is not interactable runs nothing";
    // Switching interaction off suspends the callbacks without removing them: the sound and the
    // three recorders make 4 entries again.
    f.button.SetButtonInteractable(true);
    f.Click({0, 0});
    EXPECT_EQ(f.played.size(), 4u);
}

// Init drops what an earlier use of the button added; ResetCallbackTo leaves it silent.
TEST(GeneralButton, InitAndResetReplaceEveryCallback) {
    ButtonFixture f;
    f.button.playClickSound = GeneralButton::ClickSound::UI_CLICK;
    f.button.Init("Menu", nullptr, 1.0f, std::nullopt, f.Recorder("old"));
    f.button.AddLongPressCallback(f.Recorder("help"));

    // Drops three things at once: the click sound, the "old" callback and the long-press callback.
    // Just "new" is left.
    f.button.ResetCallbackTo(f.Recorder("new"));
    EXPECT_FALSE(f.button.longPressCallback);
    // Press triggers the control directly, with no pointer position or hit test involved.
    f.control.Press();
    EXPECT_EQ(f.played, (std::vector<std::string>{"new"}));

    f.played.clear();
    f.button.Init("Menu");
    f.control.Press();
    EXPECT_EQ(f.played, (std::vector<std::string>{"click"})) << "Init gives the sound back and nothing else";
}

TEST(GeneralButton, ClickSoundKindsReachTheirSounds) {
    using Sound = GeneralButton::ClickSound;
    const std::pair<Sound, const char*> kinds[] = {{Sound::UI_CLICK, "click"},
                                                   {Sound::UI_BACK, "back"},
                                                   {Sound::UI_SWOOSH, "swoosh"},
                                                   {Sound::UI_OPEN_MENU, "openMenu"},
                                                   {Sound::UI_SWITCH, "switch"}};
    ButtonFixture f;
    // The same button is set up again for each kind. Exactly one name per press shows that Init
    // removed the sound callback of the round before instead of adding a second one.
    for (const auto& [kind, name] : kinds) {
        f.played.clear();
        f.button.playClickSound = kind;
        f.button.Init("b");
        f.control.Press();
        EXPECT_EQ(f.played, (std::vector<std::string>{name})) << int(kind);
    }
    f.played.clear();
    f.button.playClickSound = Sound::NONE;
    f.button.Init("b");
    f.control.Press();
    EXPECT_TRUE(f.played.empty());

    // The fixture's destructor calls Uninstall once more, so a second call with nothing installed
    // has to be harmless.
    UiSounds::Uninstall();
    f.button.playClickSound = Sound::UI_CLICK;
    f.button.Init("b");
    f.control.Press();  // no sound service: silent
    EXPECT_TRUE(f.played.empty());
}

// A button woken with any kind carries the sound callback, which plays the
// kind set at the time of the click.
TEST(GeneralButton, WokenButtonPlaysItsCurrentKind) {
    ButtonFixture f;
    // Set after the component was added and without a call to Init, so the callback has to look
    // the kind up when it is pressed.
    f.button.playClickSound = GeneralButton::ClickSound::UI_BACK;
    f.control.Press();
    EXPECT_EQ(f.played, (std::vector<std::string>{"back"}));
}

// A button in a panel that is still hidden is set up before it first wakes:
// waking adds no second sound.
TEST(GeneralButton, InitBeforeWakingKeepsOneSound) {
    ButtonFixture f;
    SceneObject& panel = f.Box("panel");
    // Must come before the child is added: components on an object inside an inactive panel do not
    // wake yet, which is the state this test needs.
    panel.SetActive(false);
    SceneObject& object = f.Box("hidden", {0, 0}, {50, 50}, &panel);
    Button& control = object.AddComponent<Button>();
    GeneralButton& hidden = object.AddComponent<GeneralButton>();
    hidden.playClickSound = GeneralButton::ClickSound::UI_SWITCH;
    // Runs before waking and already adds the sound and "open". Waking must recognise that, or the
    // press would record "switch" twice.
    hidden.Init("Options", nullptr, 1.0f, std::nullopt, f.Recorder("open"));
    panel.SetActive(true);
    control.Press();
    EXPECT_EQ(f.played, (std::vector<std::string>{"switch", "open"}));
}

TEST(GeneralButton, HelpRunsAfterOneSecondOnTheButton) {
    ButtonFixture f;
    test::LogCapture log;
    f.button.Init("Execute");
    int helped = 0;
    f.button.AddLongPressCallback([&] { ++helped; });

    f.Enter();
    f.RunFor(0.5);
    f.Leave();
    f.RunFor(2.0);
    EXPECT_EQ(helped, 0) << "leaving after 0.5 s cancels the help";
    EXPECT_FALSE(log.Contains("Button help is showed"));

    f.Enter();
    f.RunFor(0.75);
    // The earlier stay of 0.5 s does not count towards this one. If the two were added, 0.5 + 0.75
    // = 1.25 s would already have brought up the help.
    EXPECT_EQ(helped, 0);
    f.RunFor(0.25);
    EXPECT_EQ(helped, 1);
    EXPECT_TRUE(log.Contains("Button help is showed for Execute"));
    EXPECT_TRUE(log.Contains("Has long press callback"));
    // Two more seconds on the button would be enough for two further calls if the timer started
    // again while the pointer stays.
    f.RunFor(2.0);
    f.Leave();
    EXPECT_EQ(helped, 1) << "once per stay";

    // The long-press callback is still registered, so the count staying at 1 is due to this flag.
    f.button.help = false;
    f.Enter();
    f.RunFor(2.0);
    EXPECT_EQ(helped, 1) << "help switched off";
}

// On a touch screen a finger held on the button for a second asks for help.
TEST(GeneralButton, HelpForAFingerHeldOnTheButton) {
    ButtonFixture f;
    f.button.Init("Power");
    int helped = 0;
    f.button.AddLongPressCallback([&] { ++helped; });
    f.Touch(0, {10, 0}, true);
    f.RunFor(0.5);
    f.Touch(0, {10, 0}, false);
    f.RunFor(1.0);
    EXPECT_EQ(helped, 0) << "a short tap";
    // The second touch starts timing from zero, so the full second is needed again after the short
    // tap.
    f.Touch(0, {10, 0}, true);
    f.RunFor(1.0);
    EXPECT_EQ(helped, 1);
    f.Touch(0, {10, 0}, false);
}

TEST(GeneralButton, HelpWithoutCallbackOnlyLogs) {
    ButtonFixture f;
    test::LogCapture log;
    f.button.Init("Info");
    f.Enter();
    f.RunFor(1.0);
    EXPECT_TRUE(log.Contains("Button help is showed for Info"));
    EXPECT_FALSE(log.Contains("Has long press callback"));
}

TEST(GeneralButton, ScalingShrinksOnlyAnInteractableButton) {
    ButtonFixture f;
    f.button.SetScaling(true);
    // Scaling is on but interaction is off, so entering must leave the scale at 1.
    f.button.SetButtonInteractable(false);
    f.Enter();
    EXPECT_EQ(f.object.LocalScale(), glm::vec3(1.0f));
    // Shrinks the button by hand to stand for one that lost interaction while the pointer was on
    // it. Leaving must restore the scale without asking whether the button is interactable, or it
    // would stay small.
    f.object.SetLocalScale(glm::vec3(0.5f));
    f.outline.Object().SetLocalScale(glm::vec3(0.5f));
    f.Leave();
    EXPECT_EQ(f.object.LocalScale(), glm::vec3(1.0f)) << "leaving restores the scale all the same";
    EXPECT_EQ(f.outline.Object().LocalScale(), glm::vec3(1.0f));

    f.button.SetButtonInteractable(true);
    f.Enter();
    // These are local scales. The bar keeps its own 1 but, as a child of the button, still shrinks
    // with it on screen.
    for (UiImage* layer : {&f.background, &f.outline, &f.shadow})
        EXPECT_EQ(layer->Object().LocalScale(), glm::vec3(0.9f)) << layer->Object().Name();
    EXPECT_EQ(f.bar.Object().LocalScale(), glm::vec3(1.0f)) << "the activation bar is not a scaled layer";
    f.Leave();
    EXPECT_EQ(f.object.LocalScale(), glm::vec3(1.0f));
}

TEST(GeneralButton, LayersAndColours) {
    ButtonFixture f;
    f.button.Set(true);
    EXPECT_TRUE(f.button.isSet);
    EXPECT_TRUE(f.bar.Enabled());
    f.button.Set(false);
    EXPECT_FALSE(f.button.isSet);
    EXPECT_FALSE(f.bar.Enabled());

    f.button.ShowShadow(false);
    EXPECT_FALSE(f.shadow.Enabled());
    f.button.ShowShadow(true);
    EXPECT_TRUE(f.shadow.Enabled());
    f.button.SetOutlineGray();
    EXPECT_EQ(ColorToPacked(f.outline.color), GeneralColors::darkGray);
    f.button.SetOutlineWhite();
    EXPECT_EQ(ColorToPacked(f.outline.color), GeneralColors::offWhite);

    f.background.color = glm::vec4(0.3f, 0.5f, 1.0f, 0.8f);
    f.button.SetTransparent();
    EXPECT_FALSE(f.outline.Enabled());
    EXPECT_FALSE(f.shadow.Enabled());
    // Packing rounds halves to even: 0.3 * 255 = 76.5 becomes 76 and 0.5 * 255 = 127.5 becomes
    // 128. The alpha of 0.8 is replaced by 0.
    EXPECT_EQ(ColorToPacked(f.background.color), PackRgba(76, 128, 255, 0)) << "through the packed form";

    f.button.SetButtonColorSchemeAction();
    const glm::vec4 dark = PackedToColor(GeneralColors::darkGray);
    EXPECT_EQ(f.control.colors.normalColor, dark);
    EXPECT_EQ(f.control.colors.highlightedColor, dark);
    EXPECT_EQ(f.control.colors.disabledColor, dark);
    EXPECT_EQ(f.control.colors.pressedColor, PackedToColor(GeneralColors::lightGray));
    // No frame runs between setting the scheme and this check, so the tint has to be applied by
    // the call itself. It lands on the background because that is the control's target graphic.
    EXPECT_EQ(f.background.tint, dark) << "the new tint shows at once";
}

// A symbol template with one rich-text graphic.
CardSymbol& MakeSymbolTemplate(SceneRuntime& runtime, const std::string& name) {
    SceneObject& root = runtime.CreateTemplate(name);
    root.AddComponent<RectTransform>();
    CardSymbol& symbol = root.AddComponent<CardSymbol>();
    SceneObject& glyph = root.AddChild("glyph");
    glyph.AddComponent<RectTransform>();
    GeneralRichText& text = glyph.AddComponent<GeneralRichText>();
    text.text = &glyph.AddComponent<Label>();
    // The graphic sits on a child of the template, so a copy gets a glyph of its own and its list
    // has to be pointed at that one.
    symbol.graphics.push_back(&text);
    return symbol;
}

TEST(GeneralButton, InitWithSymbolCopiesTheTemplateUnderTheControl) {
    ButtonFixture f;
    SceneObject& iconObject = f.Box("icon", {0, 0}, {40, 40}, &f.object);
    // A visible start text, so that the empty text checked after Init shows the icon giving way to
    // the card symbol.
    iconObject.AddComponent<Label>().text = "x";
    RichTextFontAwesome& icon = iconObject.AddComponent<RichTextFontAwesome>();
    f.button.startSymbol = &icon;
    f.button.text = &f.Box("caption", {0, 0}, {200, 80}, &f.object).AddComponent<GeneralRichText>();
    f.button.text->text = &f.button.text->Object().AddComponent<Label>();

    CardSymbol& forward = MakeSymbolTemplate(f.runtime, "Forward");
    f.button.Init("Card", &forward, 0.5f, GeneralColors::golden, f.Recorder("picked"));
    CardSymbol* symbol = f.button.cardSymbol.Get();
    ASSERT_NE(symbol, nullptr);
    EXPECT_NE(symbol, &forward);
    EXPECT_EQ(symbol->Object().Parent(), &f.control.Object());
    EXPECT_EQ(symbol->Object().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(symbol->defaultColor, GeneralColors::golden);
    ASSERT_EQ(symbol->graphics.size(), 1u);
    EXPECT_TRUE(symbol->Object().IsAncestorOf(symbol->graphics[0]->Object()))
        << "the copy colours its own graphic";
    EXPECT_EQ(symbol->graphics[0]->GetColor(), GeneralColors::golden);
    EXPECT_EQ(forward.graphics[0]->GetColor(), GeneralColors::superWhite) << "the template is untouched";
    EXPECT_EQ(icon.GetText(), "");

    // One call greys three separate parts: the copied symbol's graphic, the start icon and the
    // caption.
    f.button.SetButtonSymbolGray();
    EXPECT_EQ(symbol->graphics[0]->GetColor(), GeneralColors::gray);
    EXPECT_EQ(icon.GetColor(), GeneralColors::gray);
    EXPECT_EQ(f.button.text->GetColor(), GeneralColors::gray);
    // Moves the start icon, which is a different object from the copied card symbol.
    f.button.SetButtonSymbolPosition(12, -3);
    EXPECT_EQ(icon.GetPosition(), glm::vec2(12, -3));

    // Set up again: the old symbol goes at the end of the frame, the new one stays.
    Handle<CardSymbol> old = symbol;
    f.button.Init("Card", &MakeSymbolTemplate(f.runtime, "Back"), 1.0f, std::nullopt, nullptr);
    // Destruction is deferred to the end of the frame. Without this step the old handle would
    // still be set and two symbols would be found under the control.
    f.runtime.Step();
    EXPECT_FALSE(old);
    ASSERT_TRUE(f.button.cardSymbol);
    EXPECT_EQ(f.control.Object().GetComponentsInChildren<CardSymbol>().size(), 1u);
    f.control.Press();
    EXPECT_TRUE(f.played.empty()) << "the earlier callback is gone";
}

}  // namespace
}  // namespace gs
