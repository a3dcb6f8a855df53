/*
 * Puts the result of a race on screen as a chain of routines. Activate stops and clears the
 * earlier showing, sets what a click does, pairs players with their entries and starts
 * ResultSequence, which makes the course card and then waits for one ShowFlag after another in
 * order of placing. What they create is noted in artifacts, and the next Activate destroys it from
 * that list, so an object made without being added there could outlast its showing.
 */
#include "ui/ClassicGameEndMenu.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Player.h"
#include "platform/core/Log.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/EndScreenMotion.h"
#include "ui/ScreenSounds.h"
#include "ui/WindowTemplates.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

// The artifacts and the sequence are left out: a copy holding the same artifacts would destroy the
// source's flags in ClearArtifacts.
ClassicGameEndMenu::ClassicGameEndMenu(const ClassicGameEndMenu& other)
    : CopyableComponent<ClassicGameEndMenu, EndMenu>(other),
      raycastBlocker(other.raycastBlocker),
      boardInfoParent(other.boardInfoParent),
      flagParent(other.flagParent),
      hint(other.hint),
      starsOnText(other.starsOnText) {}

void ClassicGameEndMenu::RemapReferences(const CloneMap& map) {
    EndMenu::RemapReferences(map);
    map.Remap(raycastBlocker);
    map.Remap(boardInfoParent);
    map.Remap(flagParent);
    map.Remap(hint);
    for (Handle<CardSymbol>& star : starsOnText) map.Remap(star);
}

void ClassicGameEndMenu::Awake() {
    for (const Handle<CardSymbol>& star : starsOnText)
        if (CardSymbol* symbol = star.Get()) {
            symbol->SetColor(GeneralColors::lightGray);
            symbol->EnableThinOutline(true);
        }
}

// Positions are the flags' centres, counted up from the bottom centre: y 180 is the lower row and
// 480 the upper, which is filled first. The scale falls as flags are added so that names stay
// apart: three at scale 3 have names 64 * 3 = 192 wide on centres 200 apart, two at scale 4 have
// 256 on 300.
std::vector<ClassicGameEndMenu::FlagPlace> ClassicGameEndMenu::FlagPlaces(size_t n) {
    switch (n) {
        case 1:
            return {{{0, 180}, 5}};
        case 2:
            return {{{-150, 180}, 4}, {{150, 180}, 4}};
        case 3:
            return {{{-200, 180}, 3}, {{0, 180}, 3}, {{200, 180}, 3}};
        case 4:
            return {{{-150, 480}, 3}, {{150, 480}, 3}, {{-150, 180}, 3}, {{150, 180}, 3}};
        case 5:
            return {{{-200, 480}, 3}, {{0, 480}, 3}, {{200, 480}, 3}, {{-150, 180}, 3}, {{150, 180}, 3}};
        case 6:
            return {{{-200, 480}, 3}, {{0, 480}, 3}, {{200, 480}, 3},
                    {{-200, 180}, 3}, {{0, 180}, 3}, {{200, 180}, 3}};
        default:
            return {};
    }
}

void ClassicGameEndMenu::ClearArtifacts() {
    for (const Handle<SceneObject>& artifact : artifacts)
        if (SceneObject* object = artifact.Get()) Runtime().Destroy(*object);
    artifacts.clear();
}

void ClassicGameEndMenu::Activate(const std::vector<Player*>& players,
                                  const std::vector<ClassicStats::CourseEntry>& entries, bool observe) {
    // A showing still coming in ends here: nothing it made stays, and it makes nothing more.
    sequence.Stop();
    ClearArtifacts();

    EndMenu::Activate();
    // The click callback can outlive the menu, so it captures a handle and does nothing once the
    // menu is gone, where a plain this would dangle.
    Handle<ClassicGameEndMenu> self(this);
    if (RaycastBlockerUI* blocker = raycastBlocker.Get()) {
        blocker->SetActive(true);
        blocker->ResetCallbacks();
        blocker->SetPointerClickCallback([self, observe] {
            if (!self) return;
            if (observe)
                self->Deactivate();
            else
                self->GoToMainMenu();
        });
    }
    if (GeneralText* line = hint.Get())
        line->SetText(observe ? "Tap to watch the race go on" : "Tap to return to the main menu");

    std::vector<Pair> pairs;
    // With lists of unequal length the surplus is dropped: three players and two entries give at
    // most two flags.
    const size_t count = std::min(players.size(), entries.size());
    if (players.size() != entries.size())
        Log::Warning("ClassicGameEndMenu: " + std::to_string(players.size()) + " players with " +
                     std::to_string(entries.size()) + " course entries");
    for (size_t i = 0; i < count; ++i) {
        const Player* player = players[i];
        // A player listed twice keeps the first entry. Null players are not compared, so each null
        // gets its own flag, red and without a name.
        const bool shown = player && std::any_of(pairs.begin(), pairs.end(), [player](const Pair& pair) {
                               return pair.player == player;
                           });
        if (!shown) pairs.push_back({player, entries[i]});
    }
    std::string course = entries.empty() ? std::string() : entries.front().name;
    if (course.empty())
        if (const CommonGameData* game = GameManager::commonGameData()) course = game->boardConfigName;
    // The routine owns the pairs and the course name, but a pair holds a plain pointer, so the
    // players must live until the last flag is made.
    sequence = StartRoutine(ResultSequence(std::move(pairs), std::move(course)));

    // The automatic test mode does at once what a click would: an online game
    // that goes on is watched on to its end, when the screen shows again.
    if (GameManager::IsInAutoplayTestMode()) {
        if (observe)
            Deactivate();
        else
            GoToMainMenu();
    }
}

Routine ClassicGameEndMenu::ResultSequence(std::vector<Pair> pairs, std::string course) {
    if (std::unique_ptr<BoardConfig> layout = course.empty() ? nullptr : CreateLayout(course))
        CourseCard(*layout);
    // Players with equal placing keep their order in the list.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.entry.placement < b.entry.placement; });
    // The result has either one place per pair or none at all, so pairs[i] stays in range; with no
    // pair or more than six, no flag is made.
    const std::vector<FlagPlace> places = FlagPlaces(pairs.size());
    for (size_t i = 0; i < places.size(); ++i) co_await ShowFlag(pairs[i], places[i]);
    Log::Info("ClassicGameEndMenu: every place is shown");
}

SceneObject* ClassicGameEndMenu::CourseCard(const BoardConfig& layout) {
    SceneObject* parent = boardInfoParent ? boardInfoParent.Get() : &Object();
    SceneObject* card = WindowTemplates::CourseCard(Runtime(), *parent, layout);
    if (!card) return nullptr;
    artifacts.emplace_back(*card);
    if (RectTransform* rectangle = card->GetComponent<RectTransform>()) {
        // With anchor and pivot at the top centre, the offset of -50 hangs the card's upper edge
        // 50 units below the parent's.
        rectangle->anchorMin = rectangle->anchorMax = rectangle->pivot = {0.5f, 1.0f};
        rectangle->anchoredPosition = {0.0f, courseCardTop};
    }
    return card;
}

Routine ClassicGameEndMenu::ShowFlag(Pair pair, FlagPlace place) {
    SceneObject* parent = flagParent ? flagParent.Get() : &Object();
    SceneObject* flag = Runtime().Instantiate(WindowTemplates::INFO_FLAG, parent);
    if (!flag) co_return;
    artifacts.emplace_back(*flag);
    if (RectTransform* rectangle = flag->GetComponent<RectTransform>()) {
        rectangle->anchorMin = rectangle->anchorMax = {0.5f, 0.0f};
        rectangle->pivot = {0.5f, 0.5f};
        rectangle->anchoredPosition = place.position;
    }
    flag->SetLocalScale(glm::vec3(1.0f));
    if (CardSymbol* symbol = flag->GetComponent<CardSymbol>()) {
        symbol->EnableThinOutline(true);
        symbol->SetColor(pair.player ? pair.player->color : GeneralColors::red);
    }
    // Labels are children of the flag, so they grow with it, and their sizes and positions are in
    // units before its scale.
    auto label = [&](const char* name, glm::vec2 size, glm::vec2 position, const std::string& text,
                     int fontSize, bool outline) {
        SceneObject* copy = Runtime().Instantiate(WindowTemplates::COOL_TEXT, flag);
        if (!copy) return;
        copy->SetName(name);
        artifacts.emplace_back(*copy);
        if (RectTransform* rectangle = copy->GetComponent<RectTransform>()) {
            rectangle->anchorMin = rectangle->anchorMax = rectangle->pivot = {0.5f, 0.5f};
            rectangle->sizeDelta = size;
            rectangle->anchoredPosition = position;
        }
        if (GeneralRichText* rich = copy->GetComponent<GeneralRichText>()) {
            rich->SetAlignment(TextAnchor::MIDDLE_CENTER);
            rich->SetText(text, fontSize);
            rich->SetColor(GeneralColors::offWhite);
            rich->EnableOutline(outline);
            // A name runs on one line; one too long for its place is set smaller.
            if (Label* line = rich->text.Get()) {
                line->settings.wrap = false;
                // Measured after the text and font size are set and wrapping is off. A name 96
                // wide at size 12 in a place of 64 is set at 12 * 64 / 96 = 8; one 160 wide would
                // come to 4.8, is cut to 4 and raised to the minimum of 6.
                const float width = line->PreferredWidth();
                if (width > size.x)
                    rich->SetTextFontSize(std::max(minimumNameSize, int(float(fontSize) * size.x / width)));
            }
        }
    };
    label("playerPlacement", {100, 100}, {4, 5}, std::to_string(pair.entry.placement), 30, false);
    const std::string name = pair.player ? pair.player->name : std::string();
    label("playerName", {nameWidth, 100}, {5, -20}, name, 12, true);
    Log::Info("ClassicGameEndMenu: place " + std::to_string(pair.entry.placement) + " " + name);

    Handle<SceneObject> grown(*flag);
    co_await EndScreenMotion::WaitForScale(grown, glm::vec3(place.scale), flagGrowTime);
    // Compared with the size of the race, not the number of flags: the second of four gets the
    // normal sound even if its flag is the last shown, and a sole racer, first of one, gets the
    // last-place sound.
    const bool last = pair.entry.placement == pair.entry.nPlayers;
    ScreenSounds::Play(last ? ScreenSounds::Sound::UI_FINISH_LAST : ScreenSounds::Sound::UI_FINISH, 1.0f);
}

}  // namespace gs
