/*
 * Builds the puzzle labels and buttons from a table of rows, then fills them through Show and
 * ShowDamage. Build looks the finished nodes up by name and stores them as handles in the panel.
 * Later calls test those handles, so a missing node costs just its own label. Show and ShowDamage
 * touch different labels and can be called in either order.
 */
#include "ui/PuzzlePanel.h"

#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenTable.h"
#include "view/PrefabManager.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// Gives null when the table has no such label, which leaves the panel's handle empty.
GeneralRichText* TextLabel(const ScreenWidgets& nodes, const char* name, int fontSize, TextAnchor alignment) {
    GeneralRichText* label = nodes.Get<GeneralRichText>(name);
    if (!label) return nullptr;
    label->SetTextFontSize(fontSize);
    label->SetAlignment(alignment);
    label->EnableOutline(true);
    return label;
}

// A round action button with a glyph that takes the button's symbol colours.
GeneralButton* GlyphButton(const ScreenWidgets& nodes, const char* name, const char* glyph) {
    GeneralButton* button = nodes.Get<GeneralButton>(name);
    if (!button) return nullptr;
    button->text = nodes.Get<GeneralRichText>(glyph);
    return button;
}

}  // namespace

PuzzlePanel& PuzzlePanel::Build(SceneObject& parent) {
    SceneObject& root = parent.AddChild("PuzzlePanel");
    root.SetSiblingIndex(0);
    ScreenTable::Place(root, A::STRETCH, {0, 0, 0, 0});
    const std::string button = PrefabManager::GUI().buttonPrefab;
    // The second column names the row a node hangs under, so the glyphs belong to their buttons
    // and the buttons to Controller. levelText and levelTextButton share one rectangle, which puts
    // the press area exactly over the level's name. The damage symbol sits 35 units further from
    // the right edge than its number, and the three buttons of 80 take 240 of the controller's
    // 300. The names must match the lookups below.
    const std::vector<ScreenNode> rows = {
        {"levelCollectionText", "", "", A::TOP_RIGHT, {-40, -20, 300, 40}, "message", "", ""},
        {"levelText", "", "", A::TOP_RIGHT, {-40, -55, 300, 60}, "message", "", ""},
        {"levelTextButton", "", "", A::TOP_RIGHT, {-40, -55, 300, 60}, "catcher", "", ""},
        {"maxRoundsText", "", "", A::TOP_RIGHT, {-40, -115, 300, 40}, "message", "", ""},
        {"damageSymbol", "", "", A::TOP_RIGHT, {-75, -155, 50, 40}, "smallIcon", "Medkit", ""},
        {"damageText", "", "", A::TOP_RIGHT, {-40, -155, 300, 40}, "message", "", ""},
        {"Controller", "", "", A::TOP_RIGHT, {-40, -205, 300, 90}, "", "", ""},
        {"leftButton", "Controller", button, A::LEFT, {0, 0, 80, 80}, "", "", ""},
        {"leftGlyph", "leftButton", "", A::STRETCH, {0, 0, 0, 0}, "smallIcon", "AngleLeft", ""},
        {"restartButton", "Controller", button, A::CENTER, {0, 0, 80, 80}, "", "", ""},
        {"restartGlyph", "restartButton", "", A::STRETCH, {0, 0, 0, 0}, "smallIcon", "RotateLeft", ""},
        {"rightButton", "Controller", button, A::RIGHT, {0, 0, 80, 80}, "", "", ""},
        {"rightGlyph", "rightButton", "", A::STRETCH, {0, 0, 0, 0}, "smallIcon", "AngleRight", ""},
    };
    const ScreenWidgets nodes = ScreenTable::Build(root, rows);

    PuzzlePanel& panel = root.AddComponent<PuzzlePanel>();
    panel.levelCollectionText = TextLabel(nodes, "levelCollectionText", 20, TextAnchor::MIDDLE_RIGHT);
    panel.levelNameText = TextLabel(nodes, "levelText", 50, TextAnchor::MIDDLE_RIGHT);
    panel.maxRoundsText = TextLabel(nodes, "maxRoundsText", 25, TextAnchor::MIDDLE_RIGHT);
    panel.damageText = TextLabel(nodes, "damageText", 25, TextAnchor::MIDDLE_RIGHT);
    panel.damageSymbol = nodes.Get<GeneralRichText>("damageSymbol");
    if (panel.damageSymbol) panel.damageSymbol->SetColor(GeneralColors::yellow);
    if (SceneObject* catcher = nodes.Find("levelTextButton")) {
        Button& control = catcher->AddComponent<Button>();
        control.targetGraphic = catcher->GetComponent<UiImage>();
        GeneralButton& skip = catcher->AddComponent<GeneralButton>();
        skip.button = &control;
        panel.levelTextButton = &skip;
        // Starts inactive, so the name takes no presses until Show gets a skip action.
        catcher->SetActive(false);
    }
    if (SceneObject* controllerObject = nodes.Find("Controller")) {
        PuzzleLevelController& controller = controllerObject->AddComponent<PuzzleLevelController>();
        controller.leftButton = GlyphButton(nodes, "leftButton", "leftGlyph");
        controller.restartButton = GlyphButton(nodes, "restartButton", "restartGlyph");
        controller.rightButton = GlyphButton(nodes, "rightButton", "rightGlyph");
        // Comes after the three handles are set, since it hides only the buttons they point to; an
        // Awake that ran before them would have found nothing to hide.
        controller.Activate(false);
        panel.controller = &controller;
    }
    // Hides the symbol and empties the number until a real count arrives.
    panel.ShowDamage(0);
    return panel;
}

void PuzzlePanel::Show(const GuideScreen::PuzzleLabels& labels) {
    if (levelCollectionText) levelCollectionText->SetText(labels.collectionName);
    if (levelNameText) levelNameText->SetText(labels.levelName);
    // A limit of 5 reads "max rounds: 5"; hidden rounds empty the text and leave the label itself
    // active.
    if (maxRoundsText)
        maxRoundsText->SetText(labels.hideRounds ? "" : "max rounds: " + std::to_string(labels.maxRounds));
    if (levelTextButton) {
        levelTextButton->Init(levelTextButton->Object().Name());
        levelTextButton->Object().SetActive(labels.skipLevel != nullptr);
        if (labels.skipLevel) levelTextButton->AddCallback(labels.skipLevel);
    }
}

// The symbol and the number change together: 3 shows both, while 0 or less hides the symbol and
// clears the text.
void PuzzlePanel::ShowDamage(int damage) {
    if (damageSymbol) damageSymbol->Object().SetActive(damage > 0);
    if (damageText) damageText->SetText(damage > 0 ? std::to_string(damage) : "");
}

}  // namespace gs
