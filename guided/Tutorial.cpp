/*
 * Lays out the tutorial board as three text grids and attaches to the same object the lessons
 * played on it, then offers the layout to the class registry so that it can be made by name. The
 * lessons address tiles by fixed positions and play scripted cards across them, so a tile or wall
 * moved here can break a chapter without any compile error.
 */
#include "guided/Tutorial.h"

#include <mutex>

#include "guided/TutorialChapters.h"
#include "platform/core/ClassRegistry.h"

namespace gs {

// The grids are kept as the board pictures they are, one grid row per line.
// clang-format off

Tutorial::Tutorial() : BoardConfig("Tutorial", "Start small and think big", 6.0f, 2, "") {
    tiles = {
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "C2_", "___", "___", "K1_", "___", "C1_", "___"},
        {"___", "GL_", "___", "___", "___", "GR_", "___", "___"},
        {"___", "___", "p__", "1fS", "___", "___", "___", "___"},
        {"K2_", "2fS", "p__", "1lR", "1lS", "1fL", "p__", "___"},
        {"___", "2lR", "2fL", "___", "___", "1fS", "___", "___"},
        {"p__", "___", "2fS", "___", "___", "1fS", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "A__"},
        {"___", "___", "s1_", "___", "___", "s0_", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
    };
    verticalWalls = {
        {"___", "___", "___", "___", "___", "___", "___", "___", "___"},
        {"w__", "___", "___", "___", "___", "___", "___", "___", "w__"},
        {"___", "___", "___", "___", "___", "___", "___", "___", "___"},
        {"wpr", "___", "___", "___", "w__", "___", "___", "___", "w1l"},
        {"w__", "___", "___", "___", "___", "___", "___", "___", "w__"},
        {"___", "___", "___", "___", "___", "___", "___", "___", "___"},
        {"w__", "___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___", "w__"},
        {"w__", "___", "w__", "___", "w__", "___", "w__", "___", "w__"},
        {"___", "___", "___", "___", "___", "___", "___", "___", "___"},
    };
    // Eleven lines for ten rows, from the top edge of the board down to the bottom edge.
    horizontalWalls = {
        {"___", "w__", "___", "w__", "w__", "___", "w__", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "w__", "w__", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "___", "___", "___", "___", "___", "___", "___"},
        {"___", "w__", "___", "w__", "w__", "___", "w__", "___"},
    };
    // clang-format on
    chapters.push_back(std::make_unique<IntroChapter>("Intro", "Gameplay introduction"));
    chapters.push_back(std::make_unique<InstructionsChapter>("Actions", "Controlling your robot"));
    chapters.push_back(
        std::make_unique<ConveyorBeltChapter>("Belts and Gears", "Handling the board mechanics"));
    chapters.push_back(std::make_unique<PusherChapter>("Pushers", "Handling conditional activation"));
    chapters.push_back(std::make_unique<DamageChapter>("Damage", "The effects of damage"));
    chapters.push_back(std::make_unique<EquipmentChapter>("Equipment", "Handling power ups and weapons"));
    chapters.push_back(std::make_unique<OutroChapter>("Checkpoints", "Touching checkpoints and winning"));
}

void RegisterTutorial() {
    static std::once_flag once;
    // Callers on other threads wait until the first has finished. If Add throws, the flag stays
    // unset and the next call tries again.
    std::call_once(once, [] { ClassRegistry<BoardConfig>::Global().Add<Tutorial>("Tutorial"); });
}

}  // namespace gs
