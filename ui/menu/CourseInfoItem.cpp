/*
 * Fills and drives one list entry that serves as a course row, a puzzle square or a tutorial row.
 * An Init method sets the shape flags first, because CommonSetup reads them to place the texts and
 * stars. Collect gathers the child widgets once, from Awake or from the first Init, whichever
 * comes earlier. Later the click callback, the star colours and the interactable state are set
 * separately, and WaitForTransform animates a course row between its two heights. The entry keeps
 * a plain pointer to its layout, which must outlive it.
 */
#include "ui/menu/CourseInfoItem.h"

#include "layouts/MiniBoard.h"
#include "model/BoardConfig.h"
#include "model/ClassicBoard.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// Anchors and pivot share one point, so the position is the offset from that point of the parent
// to the same point of the element.
void Place(GeneralUiElement* element, glm::vec2 anchor, glm::vec2 position) {
    if (!element) return;
    element->SetAnchorMin(anchor.x, anchor.y);
    element->SetAnchorMax(anchor.x, anchor.y);
    element->SetPivot(anchor.x, anchor.y);
    element->SetPosition(position);
}

void Show(GeneralUiElement* element, bool shown) {
    if (element) element->Object().SetActive(shown);
}

constexpr glm::vec2 upperLeft{0.0f, 1.0f};
constexpr glm::vec2 upperRight{1.0f, 1.0f};
constexpr glm::vec2 upperCenter{0.5f, 1.0f};
constexpr glm::vec2 bottomCenter{0.5f, 0.0f};
constexpr glm::vec2 rightCenter{1.0f, 0.5f};

}  // namespace

void CourseInfoItem::Awake() {
    Collect();
}

void CourseInfoItem::Collect() {
    // An Init may run before Awake. A second pass would hide the checkpoint flags that InitClassic
    // has already shown.
    if (collected) return;
    collected = true;
    if (RaycastBlockerUI* blocker = Object().GetComponent<RaycastBlockerUI>())
        itemClick = Handle<RaycastBlockerUI>(*blocker);
    starsOnText.clear();
    if (SceneObject* parent = starsParent.Get())
        for (CardSymbol* star : parent->GetComponentsInChildren<CardSymbol>(true))
            starsOnText.push_back(Handle<CardSymbol>(*star));
    checkpointMarkers.clear();
    if (SceneObject* parent = checkpointParent.Get())
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (GeneralRichText* flag = parent->Child(i).GetComponent<GeneralRichText>()) {
                checkpointMarkers.push_back(Handle<GeneralRichText>(*flag));
                flag->Object().SetActive(false);
            }
}

void CourseInfoItem::InitClassic(const BoardConfig& course, bool small, bool expandableItem) {
    Collect();
    isSquare = false;
    isSmall = small;
    expandable = expandableItem;
    showStars = false;
    const int flags = course.CheckpointsCount();
    // With 3 checkpoints and 5 markers, markers 0 to 2 are shown; with more checkpoints than
    // markers, every marker is shown.
    for (size_t i = 0; i < checkpointMarkers.size(); ++i)
        if (GeneralRichText* flag = checkpointMarkers[i].Get()) flag->Object().SetActive(int(i) < flags);
    layout = &course;
    CommonSetup(course.className, course.name, course.info);

    if (SceneObject* parent = miniBoardParent.Get()) {
        if (SceneObject* copy = Runtime().Instantiate(miniBoardTemplate, parent))
            if (MiniBoard* board = copy->GetComponent<MiniBoard>()) {
                board->Init(course);
                miniboard = Handle<MiniBoard>(*board);
            }
    }
    if (GeneralText* source = sourceText.Get()) {
        // Only a ClassicBoard carries a source; for another layout the text is emptied, so the
        // template's text does not stay.
        const auto* classic = dynamic_cast<const ClassicBoard*>(&course);
        source->SetText(classic ? classic->source : std::string());
    }
    // This comes after the copy is made, because it acts through the miniboard handle set above.
    SetActiveMiniboard(!isSmall);
}

void CourseInfoItem::InitPuzzle(const BoardConfig& level) {
    Collect();
    isSquare = true;
    isSmall = false;
    expandable = false;
    showStars = true;
    layout = &level;
    CommonSetup(level.className, level.name, level.info);
}

void CourseInfoItem::InitTutorial(const BoardConfig& tutorial, const std::string& chapterName,
                                  const std::string& chapterInfo) {
    Collect();
    isSquare = false;
    isSmall = true;
    expandable = false;
    showStars = false;
    layout = &tutorial;
    CommonSetup(chapterName, chapterName, chapterInfo);
    // No flags under a chapter's name: it stands in the middle of its row.
    Place(courseNameText.Get(), {0.0f, 0.5f}, {35.0f, 0.0f});
}

// A square and a small row are arranged here. A large course row matches neither branch and keeps
// the template's placement and height. Place and Show accept null, so a template may lack some of
// the widgets.
void CourseInfoItem::CommonSetup(const std::string& objectName, const std::string& title,
                                 const std::string& information) {
    Object().SetName(objectName);
    if (GeneralRichText* name = courseNameText.Get()) name->SetText(title);
    if (GeneralRichText* description = courseInformationText.Get()) description->SetText(information);
    GeneralUiElement* stars = starsParent ? starsParent->GetComponent<GeneralUiElement>() : nullptr;
    if (isSquare) {
        if (GeneralRichText* name = courseNameText.Get()) {
            Place(name, upperCenter, {0.0f, -20.0f});
            name->SetAlignment(TextAnchor::UPPER_CENTER);
            // A square's name fits its width.
            name->SetTextFontSize(24);
        }
        SetSize(squareSize, squareSize);
        Place(stars, bottomCenter, {0.0f, 30.0f});
        Show(sourceText.Get(), false);
    } else if (isSmall) {
        Place(courseInformationText.Get(), upperRight, {-30.0f, 0.0f});
        if (GeneralRichText* description = courseInformationText.Get())
            description->SetAlignment(TextAnchor::MIDDLE_RIGHT);
        SetHeight(smallHeight);
        Place(stars, rightCenter, {-120.0f, 0.0f});
        Show(sourceText.Get(), false);
    }
    // The description and the stars exclude each other.
    Show(courseInformationText.Get(), !showStars);
    for (const Handle<CardSymbol>& star : starsOnText)
        if (CardSymbol* symbol = star.Get()) symbol->Object().SetActive(showStars);
}

void CourseInfoItem::SetClickCallback(std::function<void()> callback) {
    RaycastBlockerUI* blocker = itemClick.Get();
    if (!blocker) return;
    // Old callbacks go first, so setting an action again replaces the earlier one.
    blocker->ResetCallbacks();
    // The closure holds a handle, because the item may be destroyed while the blocker still has
    // the callback. The interactable flag is read at the tap, so later changes apply without
    // setting the callback again.
    Handle<CourseInfoItem> self(*this);
    blocker->SetPointerTimedClickCallback([self, callback = std::move(callback)] {
        if (!self || !self->interactable) return;
        // The sound comes before the action because it is chosen by isSmall, which the action may
        // change.
        self->PlaySound();
        if (callback) callback();
    });
}

void CourseInfoItem::PlaySound() const {
    const std::function<void()>& sound = isSmall && expandable ? expandSound : clickSound;
    if (sound) sound();
}

void CourseInfoItem::LightStarsFromStats(int stars) {
    // With 2 stars, indices 0 and 1 turn golden and the rest grey.
    for (size_t i = 0; i < starsOnText.size(); ++i)
        if (CardSymbol* symbol = starsOnText[i].Get())
            symbol->SetColor(int(i) < stars ? GeneralColors::golden : GeneralColors::lightGray);
}

// This changes only the flag and the name's colour; the tap itself is stopped by the test in
// SetClickCallback.
void CourseInfoItem::Interactable(bool status) {
    interactable = status;
    if (GeneralRichText* name = courseNameText.Get())
        name->SetColor(status ? GeneralColors::offWhite : GeneralColors::lightGray);
}

void CourseInfoItem::SetActiveMiniboard(bool status) {
    if (MiniBoard* board = miniboard.Get()) board->Object().SetActive(status);
}

// Shrinking hides the source and miniature before the height changes, and growing shows them after
// it, so they never stand in a row too low for them. isSmall changes at once, so a tap during the
// animation already gets the sound of the new size.
Routine CourseInfoItem::WaitForTransform(bool small) {
    isSmall = small;
    float target = largeHeight;
    if (small) {
        Show(sourceText.Get(), false);
        SetActiveMiniboard(false);
        Place(courseInformationText.Get(), upperRight, {-30.0f, 0.0f});
        if (GeneralRichText* description = courseInformationText.Get())
            description->SetAlignment(TextAnchor::MIDDLE_RIGHT);
        target = smallHeight;
    }
    // The move takes a difference: growing from 110 to 260 asks for +150, and an item already at
    // its target asks for 0.
    Routine change = WaitForMoveHeight(target - GetHeight(), transformTime);
    co_await std::move(change);
    if (!small) {
        SetActiveMiniboard(true);
        Place(courseInformationText.Get(), upperLeft, {35.0f, -90.0f});
        if (GeneralRichText* description = courseInformationText.Get())
            description->SetAlignment(TextAnchor::UPPER_LEFT);
        Show(sourceText.Get(), true);
    }
}

void CourseInfoItem::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(miniBoardParent);
    map.Remap(starsParent);
    map.Remap(checkpointParent);
    map.Remap(courseNameText);
    map.Remap(courseInformationText);
    map.Remap(sourceText);
}

}  // namespace gs
