#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/BinaryFile.h"

namespace gs {

// The match log of finished classic games, kept in "data01": one course entry
// per player and finished game. The main menu shows the log and lights each
// course's stars from it.
class ClassicStats : public BinaryFile<ClassicStats> {
public:
    static constexpr const char* kFileName = "data01";
    static constexpr int32_t kFileVersion = 1;

    // The result of a cup; nothing records cups, the list stays empty.
    struct CupEntry {
        std::string name;
        int placement = 0;
        int score = 0;
        int difficulty = 0;

        bool operator==(const CupEntry&) const = default;
        // The stored members, in file order.
        static const serial::ClassSchema<CupEntry>& Schema();
    };

    // One player's result of one finished game.
    struct CourseEntry {
        // The layout's class name.
        std::string name;
        // 0 to 3; only the winner has more than 0.
        int stars = 0;
        int rounds = 0;
        // 1-based place.
        int placement = 0;
        int damageTaken = 0;
        int damageGiven = 0;
        int traversedTiles = 0;
        int kills = 0;
        int deaths = 0;
        int difficulty = 0;
        // Seconds the player spent programming.
        int timeUsed = 0;
        // The last four are missing from entries of earlier versions; the first
        // three then follow from the difficulty.
        int nPlayers = 0;
        int aiLevel = 0;
        // Seconds of the instruction time setting.
        int timeSetting = 0;
        std::optional<std::string> playerName;

        bool operator==(const CourseEntry&) const = default;
        // The stored members, in file order.
        static const serial::ClassSchema<CourseEntry>& Schema();
    };

    // A fresh, empty log bound to its file.
    ClassicStats();
    // A blank log for reading.
    explicit ClassicStats(serial::Blank blank) : BinaryFile(blank) {}

    // Among the entries of that course and difficulty, one with the most stars; none when there is none.
    std::optional<CourseEntry> CourseEntryWithMaxStars(const std::string& courseName, int difficulty) const;
    // Among the cup entries of that cup and difficulty, one with the highest placement value; none when there
    // is none.
    std::optional<CupEntry> CupEntryWithMaxPlacement(const std::string& cupName, int difficulty) const;

    std::vector<CupEntry> cups;
    std::vector<CourseEntry> courses;

    // The stored members, in file order.
    static const serial::ClassSchema<ClassicStats>& Schema();
};

}  // namespace gs
