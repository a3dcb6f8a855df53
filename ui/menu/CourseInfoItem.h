#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/GeneralUiElement.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

class BoardConfig;
class MiniBoard;

// One entry of a course, puzzle or tutorial list of the main menu: the name,
// the description, the checkpoint flags and rule-set source of a course, the
// three stars of a puzzle level, and the course's flat miniature. A course
// entry is a small row that opens to a large one showing its miniature; a
// puzzle entry is a square cell of a grid; a tutorial entry is a small row.
// A tap (a click without pointer movement) plays the expand sound on an
// expandable small entry and the click sound otherwise, then runs the entry's
// action; an entry that is not interactable delivers no taps.
class CourseInfoItem : public CopyableComponent<CourseInfoItem, GeneralUiElement> {
public:
    // Sizes in interface units.
    static constexpr float squareSize = 110.0f;
    static constexpr float smallHeight = 110.0f;
    static constexpr float largeHeight = 260.0f;
    // Seconds of the change between the small and the large size.
    static constexpr float transformTime = 0.3f;

    // The miniature template copied under miniBoardParent.
    std::string miniBoardTemplate;
    Handle<SceneObject> miniBoardParent;
    Handle<SceneObject> starsParent;
    Handle<SceneObject> checkpointParent;
    Handle<GeneralRichText> courseNameText;
    Handle<GeneralRichText> courseInformationText;
    Handle<GeneralText> sourceText;
    // The sounds of a tap (none: silent).
    std::function<void()> clickSound;
    std::function<void()> expandSound;

    // Set up when the item wakes.
    Handle<RaycastBlockerUI> itemClick;
    Handle<MiniBoard> miniboard;
    std::vector<Handle<CardSymbol>> starsOnText;
    std::vector<Handle<GeneralRichText>> checkpointMarkers;
    bool isSquare = false;
    bool isSmall = false;
    bool expandable = false;
    bool showStars = false;

    // The layout this entry stands for.
    const BoardConfig* boardConfig() const { return layout; }

    // A course: its flags, miniature and source; small or large, expandable or not.
    void InitClassic(const BoardConfig& course, bool small, bool expandable);
    // A puzzle level: a square with its stars.
    void InitPuzzle(const BoardConfig& level);
    // A tutorial chapter of the tutorial's layout.
    void InitTutorial(const BoardConfig& tutorial, const std::string& chapterName,
                      const std::string& chapterInfo);
    // The action of a tap.
    void SetClickCallback(std::function<void()> callback);
    // Lights the first `stars` stars golden, the others light grey.
    void LightStarsFromStats(int stars);
    // Whether taps are delivered; the name greys out when they are not.
    void Interactable(bool status);
    bool IsInteractable() const { return interactable; }
    // Shows or hides the miniature.
    void SetActiveMiniboard(bool status);
    // Changes to the small or the large size over 0.3 s.
    Routine WaitForTransform(bool small);
    // The tap's sound.
    void PlaySound() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void CommonSetup(const std::string& objectName, const std::string& title, const std::string& information);
    void Collect();

    const BoardConfig* layout = nullptr;
    bool interactable = true;
    bool collected = false;
};

}  // namespace gs
