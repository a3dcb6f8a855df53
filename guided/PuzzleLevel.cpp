/*
 * Gives puzzle levels their shared behaviour: number and collection read from the class name,
 * limits written into the game settings, star rating and the course of a round. RunGuide shows the
 * intro steps one by one, each until the screen is pressed, then has the cards dealt and the laid
 * registers executed by the guided play manager. Round 1 deals cardNames and other rounds deal
 * what the player left unlaid, so the rounds build on each other. The play manager is fetched
 * once, at construction, and may be null; a level created just to read its identity does not need
 * one.
 */
#include "guided/PuzzleLevel.h"

#include <charconv>

#include "guided/GuidePlayManager.h"
#include "guided/InfoExtension.h"
#include "model/GameSettings.h"
#include "platform/core/Log.h"
#include "ui/GuideScreen.h"
#include "view/Controller.h"

namespace gs {

namespace {

// The number in `text`, or none.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" gives 12, while "12a" and an empty text give none, as
    // does a value too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

PuzzleLevel::Annotation PuzzleLevel::OnTile(int x, int z, std::string size, std::string height,
                                            std::string text) {
    // The leading true marks a tile annotation. The whole-number coordinates are stored as floats
    // and turned back into ints by ShowStep.
    return {true,
            static_cast<float>(x),
            static_cast<float>(z),
            std::move(size),
            std::move(height),
            std::move(text),
            true};
}

PuzzleLevel::Annotation PuzzleLevel::AtPoint(float x, float z, std::string size, std::string height,
                                             std::string text, bool pointer) {
    return {false, x, z, std::move(size), std::move(height), std::move(text), pointer};
}

PuzzleLevel::PuzzleLevel(std::string className, int levelVersion, float fovMax, bool hasGuide)
    : BoardConfig(std::move(className), "", -1.0f, -1, ""),
      playManager(GuidePlayManager::instance()),
      infoExtension(std::make_unique<InfoExtension>()),
      levelVersion(levelVersion),
      hasGuide(hasGuide),
      fovMax(fovMax) {
    // "C{collection}_Level{number}": the collection at position 1, the number from position 8.
    const std::string_view name = this->className;
    // "C0_Level12" gives collection 0 and level 12. The size test keeps substr(8) within the name
    // and leaves it at least one character. A collection takes one digit: in "C10_Level1" position
    // 8 is the letter l, so no level number is found and an error is logged.
    const std::optional<int> parsedCollection = name.size() > 8 ? Number(name.substr(1, 1)) : std::nullopt;
    const std::optional<int> parsedIndex = name.size() > 8 ? Number(name.substr(8)) : std::nullopt;
    if (!parsedCollection || !parsedIndex)
        Log::Error("PuzzleLevel: " + this->className + " is no puzzle level name");
    collection = parsedCollection.value_or(0);
    levelIndex = parsedIndex.value_or(0);
    // The member needs this-> because the local view called name hides it. Likewise the className
    // parameter has been moved from by now, so the body reads this->className.
    this->name = ConstructName(levelIndex);
}

// Destroying the unique_ptr needs InfoExtension as a complete type, which the include above
// provides.
PuzzleLevel::~PuzzleLevel() = default;

std::string PuzzleLevel::ConstructName(int levelIndex) {
    return "Level " + std::to_string(levelIndex);
}

CodeGrid PuzzleLevel::NoWalls(int rows, int columns) {
    // Negative counts are raised to 0, as they would otherwise become huge sizes. NoWalls(2, 3)
    // gives two rows of three "___" entries.
    return CodeGrid(static_cast<size_t>(std::max(rows, 0)),
                    std::vector<std::string>(static_cast<size_t>(std::max(columns, 0)), "___"));
}

void PuzzleLevel::SetLimits(int maxRounds, int maxHandSize, int lim3, int lim2, bool hideRounds) {
    Settings& settings = GameSettings::Get();
    // These settings are shared through GameSettings and not held by the level, so they stay in
    // force until something sets them again. Life starts at the same number as the hand size.
    settings.maxHandSize = maxHandSize;
    settings.startLife = maxHandSize;
    starLimits = {lim3, lim2};
    maxRoundCount = maxRounds;
    roundsHidden = hideRounds;
}

void PuzzleLevel::SetLimits(int lim3, int lim2) {
    // One round with a hand of 9, and so a life of 9, with the rounds hidden.
    SetLimits(1, 9, lim3, lim2, true);
}

int PuzzleLevel::GetStars(int phase, int round, int damage) const {
    // Lower is better: registers used plus damage, with each earlier round counted as a full set
    // of registers. With maxSlotSize 5, phase 3 of round 2 with 1 damage scores 3 + 1 + 5 = 9. The
    // limits are exclusive, so with limits 9 and 14 that earns 2 stars. The wide type keeps the
    // sum from overflowing.
    const long long score = static_cast<long long>(phase) + damage +
                            static_cast<long long>(GameSettings::Get().maxSlotSize) * (round - 1);
    if (score < starLimits[0]) return 3;
    if (score < starLimits[1]) return 2;
    return 1;
}

void PuzzleLevel::Clear() {
    infoExtension->ClearAnnotations();
}

Routine PuzzleLevel::Guide(int round, bool intro) {
    return RunGuide(round, intro);
}

void PuzzleLevel::ShowStep(const IntroStep& step) {
    for (const Annotation& annotation : step) {
        // The casts to int pick the overload that points at the tile and highlights it; the float
        // overload leaves the tile alone.
        if (annotation.onTile)
            infoExtension->CreateAnnotation(static_cast<int>(annotation.x), static_cast<int>(annotation.z),
                                            annotation.size, annotation.height, annotation.text);
        else
            infoExtension->CreateAnnotation(annotation.x, annotation.z, annotation.size, annotation.height,
                                            annotation.text, annotation.pointer);
    }
}

Routine PuzzleLevel::RunGuide(int round, bool intro) {
    if (intro && !introSteps.empty()) {
        for (size_t i = 0; i < introSteps.size(); ++i) {
            // Each later step replaces the one before it, while the first adds to whatever is
            // still shown. The last step is cleared after the loop, before the cards are dealt.
            if (i > 0) infoExtension->ClearAnnotations();
            ShowStep(introSteps[i]);
            co_await WaitForUserInteraction();
        }
        infoExtension->ClearAnnotations();
    }
    // A copy is moved on, so cardNames stays intact for another first round.
    std::vector<std::string> cards = cardNames;
    co_await WaitForPlayerCardSelection(round, std::move(cards));
}

Routine PuzzleLevel::WaitForUserInteraction() {
    if (!playManager) co_return;
    // The camera is held still so that the press goes to the guide and does not also move the
    // view; it is released once the press has come.
    Controller::AllowCameraMovement(false);
    co_await playManager->Screens().guide->WaitForScreenPress();
    Controller::AllowCameraMovement(true);
}

Routine PuzzleLevel::WaitForPlayerCardSelection(int round, std::vector<std::string> newInstructionNames) {
    if (!playManager) {
        Log::Error("PuzzleLevel: " + className + " has no guided play manager to deal its cards");
        co_return;
    }
    // Only round 1 uses the names passed in. Other rounds ignore them and deal again what was not
    // laid.
    if (round == 1)
        co_await playManager->WaitForPlayerCardSelection(true, std::move(newInstructionNames));
    else
        co_await WaitForPlayerCardSelection_Keep();
    // The registers run as soon as the cards are laid, so awaiting this routine covers the whole
    // round.
    co_await WaitForPlayerMove();
}

Routine PuzzleLevel::WaitForPlayerCardSelection_Keep() {
    if (playManager) co_await playManager->WaitForPlayerCardSelection_Keep();
}

Routine PuzzleLevel::WaitForPlayerMove() {
    if (playManager) co_await playManager->WaitForPlayerMove();
}

}  // namespace gs
