/*
 * Finds the best logged result for a name and difficulty, and describes how log entries are
 * stored. Both queries share one linear scan and differ only in the list and the key compared.
 * They return copies, so a result stays valid when the lists change later. Each schema is built on
 * its first call and reused from then on, and the course schema also fills in numbers that older
 * entries lack.
 */
#include "model/ClassicStats.h"

namespace gs {

namespace {

// The first entry with the largest key among those matching name and difficulty.
template <class Entry, class Key>
std::optional<Entry> Best(const std::vector<Entry>& entries, const std::string& name, int difficulty,
                          Key key) {
    const Entry* best = nullptr;
    for (const Entry& entry : entries) {
        if (entry.name != name || entry.difficulty != difficulty) continue;
        // The first match is taken whatever its key, so an entry with 0 stars can still be the
        // answer. After that only a strictly larger key replaces it, so the earliest entry wins a
        // tie: stars 2, 3, 3 give the second entry.
        if (!best || key(entry) > key(*best)) best = &entry;
    }
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace

ClassicStats::ClassicStats() : BinaryFile(kFileName, kFileVersion) {}

std::optional<ClassicStats::CourseEntry> ClassicStats::CourseEntryWithMaxStars(const std::string& courseName,
                                                                               int difficulty) const {
    return Best(courses, courseName, difficulty, [](const CourseEntry& e) { return e.stars; });
}

std::optional<ClassicStats::CupEntry> ClassicStats::CupEntryWithMaxPlacement(const std::string& cupName,
                                                                             int difficulty) const {
    return Best(cups, cupName, difficulty, [](const CupEntry& e) { return e.placement; });
}

const serial::ClassSchema<ClassicStats::CupEntry>& ClassicStats::CupEntry::Schema() {
    static const auto schema = serial::ClassSchema<CupEntry>("ClassicStats+CupEntry")
                                   .Add("name", &CupEntry::name)
                                   .Add("placement", &CupEntry::placement)
                                   .Add("score", &CupEntry::score)
                                   .Add("difficulty", &CupEntry::difficulty);
    return schema;
}

const serial::ClassSchema<ClassicStats::CourseEntry>& ClassicStats::CourseEntry::Schema() {
    static const auto schema =
        serial::ClassSchema<CourseEntry>("ClassicStats+CourseEntry")
            .Add("name", &CourseEntry::name)
            .Add("stars", &CourseEntry::stars)
            .Add("rounds", &CourseEntry::rounds)
            .Add("placement", &CourseEntry::placement)
            .Add("damageTaken", &CourseEntry::damageTaken)
            .Add("damageGiven", &CourseEntry::damageGiven)
            .Add("traversedTiles", &CourseEntry::traversedTiles)
            .Add("kills", &CourseEntry::kills)
            .Add("deaths", &CourseEntry::deaths)
            .Add("difficulty", &CourseEntry::difficulty)
            .Add("timeUsed", &CourseEntry::timeUsed)
            .Add("nPlayers", &CourseEntry::nPlayers, serial::Optional)
            .Add("aiLevel", &CourseEntry::aiLevel, serial::Optional)
            .Add("timeSetting", &CourseEntry::timeSetting, serial::Optional)
            .Add("playerName", &CourseEntry::playerName, serial::Optional)
            // Entries of earlier versions: the game's shape follows from its difficulty.
            .AfterRead([](CourseEntry& e, const serial::MemberPresence& has) {
                // Each default is guarded by presence, not by value, so a stored 0 is kept. The
                // hook runs after the read because it needs the entry's difficulty: 0 and 1 give 4
                // players, 2 and above give 6.
                if (!has.Has("nPlayers")) e.nPlayers = e.difficulty <= 1 ? 4 : 6;
                if (!has.Has("aiLevel")) e.aiLevel = e.difficulty == 0 ? 0 : 1;
                // Difficulty 0 gives 0 seconds, 3 gives 15, and others such as 1 and 2 give 30.
                if (!has.Has("timeSetting"))
                    e.timeSetting = e.difficulty == 0 ? 0 : e.difficulty == 3 ? 15 : 30;
            });
    return schema;
}

const serial::ClassSchema<ClassicStats>& ClassicStats::Schema() {
    // The order of the Add calls is the file order, so cups come before courses; swapping them
    // would change the stored layout.
    static const auto schema = WithFileMembers(serial::ClassSchema<ClassicStats>("ClassicStats")
                                                   .Add("cups", &ClassicStats::cups)
                                                   .Add("courses", &ClassicStats::courses));
    return schema;
}

}  // namespace gs
